#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/desktop/WindowFit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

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
//
// While the picture fills the window pixel for pixel (the window at the frame's size, not full
// screen, no high-DPI scaling) frames skip the renderer: the changed boxes are copied into the
// window's own pixels and only those boxes are put on the screen. A renderer uploads into its
// texture and presents the whole window every time, which where it rasterizes in software (an
// X server without a GPU) costs a third of what drawing the frame does. Every other shape of
// window goes through the renderer, which stretches the texture; the window switches between
// the two as its size changes. SDL allows only one of them on a window at once, so one is
// destroyed before the other is made.
class DesktopWindow {
public:
    DesktopWindow();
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
    // uploaded (the texture or the window keeps the rest). With nothing changed nothing is
    // uploaded or presented, unless the window must be shown again (see showAgain), or it has
    // just changed how it presents and shows the whole frame. True when it presented.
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
    // Whether presenting waits for the display; never without the renderer.
    bool vsync() const { return renderer_ && vsync_; }
    // Whether frames go straight into the window's pixels, without the renderer.
    bool direct() const { return surface_ != nullptr; }
    // The SDL window itself, to resize or move it as a window manager would.
    SDL_Window* handle() const { return window_; }

private:
    bool fits(const eng::Surface& frame) const;
    void show();
    // Whether the picture would fill the window pixel for pixel.
    bool oneToOne() const;
    // Takes the way of presenting the window's shape asks for; true when the frame must then
    // be shown whole (the new way shows nothing of it yet). False in `ok` when neither works.
    bool choosePath(bool& ok);
    bool useRenderer();
    bool useDirect();
    void dropRenderer();
    // The window's pixels as they are now (SDL makes them anew when the window is resized);
    // `fresh` is set when they hold nothing shown yet.
    SDL_Surface* windowPixels(bool& fresh);
    void copyIn(const eng::Surface& frame, int x, int y, int w, int h);
    // Without `changed`, or `whole`, the whole frame.
    bool presentDirect(const eng::Surface& frame, bool whole, const eng::DamageRegion* changed);
    void showWhole(const eng::Surface& frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's pixels, while frames go straight there
    bool directRefused_ = false;       // SDL has no window pixels to give: the renderer always
    std::vector<SDL_Rect> rects_;       // the boxes put on the screen, kept to spare allocations
    int width_ = 0, height_ = 0;             // the launch size
    int frameWidth_ = 0, frameHeight_ = 0;   // the texture's
    int windowedWidth_ = 0, windowedHeight_ = 0;  // before going full screen
    bool vsync_ = false;
    bool showAgain_ = false;
    std::string title_;
};

}  // namespace pwhost
