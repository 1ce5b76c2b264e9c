#pragma once
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Surface;
}

namespace pwhost {

// The SDL window and the texture frames stream into. The game draws at a fixed frame size
// (the size it was launched with, which is how it classified the screen); the window may be
// resized freely and the frame is stretched over it.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False (logged) when no window can be made.
    bool open(int width, int height, const std::string& title);
    // Shows a frame of the open size; its pixels are premultiplied ARGB on opaque black.
    void present(const eng::Surface& frame);
    void setTitle(const std::string& title);
    // Window pixels (which may be resized) to frame pixels.
    eng::Vec2 toFrame(float x, float y) const;
    bool vsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool vsync_ = false;
    std::string title_;
};

}  // namespace pwhost
