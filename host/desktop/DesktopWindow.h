#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "host/desktop/WindowFit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class DamageRegion;
class Surface;
struct Image;
}

namespace pwhost {

// The SDL window and the texture frames stream into. The game composes every frame at the
// design size; SDL stretches that texture over the picture's place in the window (WindowFit):
// the whole window at the size it was launched at (which is how the game classified the
// screen), the launch aspect with black bars once resized or made full screen. The window asks
// for high-DPI drawing, so the picture is drawn in the screen's real pixels. Pointer positions
// are mapped back to the launch size, the view the game converts touches from.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // A window of width x height pixels showing frames of frameWidth x frameHeight. False
    // (logged) when no window can be made.
    bool open(int width, int height, int frameWidth, int frameHeight, const std::string& title);
    // Shows a frame of the frame size, stretched over the picture's place; its pixels are
    // premultiplied ARGB on opaque black. A frame of another size is refused with a log line.
    void present(const eng::Surface& frame);
    // The same when only `changed` differs from the frame last given: just those boxes are
    // uploaded (the texture keeps the rest). With nothing changed nothing is uploaded or
    // presented, unless the window must be shown again (see showAgain). True when it presented.
    bool present(const eng::Surface& frame, const eng::DamageRegion& changed);
    // What the window shows was lost or must be drawn again (it was exposed, resized or
    // restored): the next present shows the frame even when nothing in it changed.
    void showAgain() { showAgain_ = true; }
    // What the last present put in the window (bars included, in drawable pixels), as
    // premultiplied ARGB rows top to bottom; empty when the renderer cannot read back.
    eng::Image readBack() const;
    void setTitle(const std::string& title);
    // The window as it is now: where the picture lies and how pointers map to the launch size.
    WindowFit fit() const;
    // Desktop full screen (the screen's own mode, no mode switch) and back; the bars stay.
    void toggleFullscreen();
    bool fullscreen() const;
    bool vsync() const { return vsync_; }
    // The SDL window itself, to resize or move it as a window manager would.
    SDL_Window* handle() const { return window_; }

private:
    bool fits(const eng::Surface& frame) const;
    void show();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;             // the launch size
    int frameWidth_ = 0, frameHeight_ = 0;   // the texture's
    int windowedWidth_ = 0, windowedHeight_ = 0;  // before going full screen
    bool vsync_ = false;
    bool showAgain_ = false;
    std::string title_;
};

}  // namespace pwhost
