#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"

namespace pwhost {

namespace {

SDL_Rect pictureRect(const WindowFit& fit) {
    const WindowFit::Box& b = fit.picture();
    return SDL_Rect{b.x, b.y, b.width, b.height};
}

}  // namespace

DesktopWindow::~DesktopWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool DesktopWindow::open(int width, int height, int frameWidth, int frameHeight, const std::string& title) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        eng::log::error(std::string("window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    title_ = title;
    // Stretching the design frame over the window should be smooth, not blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        eng::log::error(std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The compositor's premultiplied a8r8g8b8 words are this format's layout: no conversion.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
    if (!texture_) {
        eng::log::error(std::string("window: no frame texture: ") + SDL_GetError());
        return false;
    }
    width_ = width;
    height_ = height;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    return true;
}

bool DesktopWindow::fits(const eng::Surface& frame) const {
    if (!texture_) return false;
    if (frame.width() != frameWidth_ || frame.height() != frameHeight_) {
        eng::log::once(eng::LogLevel::Error, "window: a frame of " + std::to_string(frame.width()) + " x " +
                                                 std::to_string(frame.height()) + " is not the " +
                                                 std::to_string(frameWidth_) + " x " + std::to_string(frameHeight_) +
                                                 " the window shows; not shown");
        return false;
    }
    return true;
}

void DesktopWindow::show() {
    showAgain_ = false;
    const SDL_Rect to = pictureRect(fit());
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
}

void DesktopWindow::present(const eng::Surface& frame) {
    if (!fits(frame)) return;
    SDL_UpdateTexture(texture_, nullptr, frame.image().pixels.data(), frameWidth_ * 4);
    show();
}

bool DesktopWindow::present(const eng::Surface& frame, const eng::DamageRegion& changed) {
    if (!fits(frame)) return false;
    const uint32_t* pixels = frame.image().pixels.data();
    for (const eng::CompositeBox& b : changed.boxes()) {
        const eng::CompositeBox in = b.intersect({0, 0, frameWidth_, frameHeight_});
        if (in.empty()) continue;
        const SDL_Rect r{in.x0, in.y0, in.width(), in.height()};
        SDL_UpdateTexture(texture_, &r, pixels + static_cast<size_t>(in.y0) * frameWidth_ + in.x0, frameWidth_ * 4);
    }
    // The window still shows the last frame presented; presenting it again would only wait
    // for the display.
    if (changed.empty() && !showAgain_) return false;
    show();
    return true;
}

eng::Image DesktopWindow::readBack() const {
    eng::Image out;
    if (!renderer_ || !texture_) return out;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return out;
    // What a present shows, drawn again: after SDL_RenderPresent the back buffer is undefined.
    const SDL_Rect to = pictureRect(fit());
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) != 0) {
        eng::log::warn(std::string("window: cannot read the window back: ") + SDL_GetError());
        return eng::Image{};
    }
    return out;
}

void DesktopWindow::setTitle(const std::string& title) {
    if (!window_ || title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

WindowFit DesktopWindow::fit() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) dw = dh = 0;
    return WindowFit(eng::Size(float(width_), float(height_)), eng::Size(float(ww), float(wh)), eng::Size(float(dw), float(dh)));
}

bool DesktopWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopWindow::toggleFullscreen() {
    if (!window_) return;
    const bool to = !fullscreen();
    if (to) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        eng::log::warn(std::string("window: cannot ") + (to ? "go full screen: " : "leave full screen: ") + SDL_GetError());
        return;
    }
    // Back in a window, the size it had: without a window manager to restore it SDL would
    // keep drawing at the screen's size into the smaller window.
    if (!to && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    eng::log::info(to ? "window: full screen" : "window: in a window again");
}

}  // namespace pwhost
