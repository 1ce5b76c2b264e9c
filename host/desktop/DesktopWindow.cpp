#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include <cstring>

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

// The window's size in the screen's pixels, which a high-DPI screen makes larger than its
// size. False where SDL cannot tell without a renderer (older than 2.26).
bool pixelSize(SDL_Window* window, int& w, int& h) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window, &w, &h);
    return true;
#else
    SDL_GetWindowSize(window, &w, &h);
    return false;
#endif
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    dropRenderer();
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
    width_ = width;
    height_ = height;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // Stretching the design frame over the window should be smooth, not blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window's pixels must be the video driver's own: SDL would otherwise back them with a
    // renderer of its own, which presents the whole window at every update and takes the place
    // of the one the window needs once it is resized.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ok = false;
    choosePath(ok);
    return ok;
}

void DesktopWindow::dropRenderer() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

bool DesktopWindow::useRenderer() {
    surface_ = nullptr;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        eng::log::once(eng::LogLevel::Error, std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The compositor's premultiplied a8r8g8b8 words are this format's layout: no conversion.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameWidth_, frameHeight_);
    if (!texture_) {
        eng::log::once(eng::LogLevel::Error, std::string("window: no frame texture: ") + SDL_GetError());
        dropRenderer();
        return false;
    }
    return true;
}

bool DesktopWindow::useDirect() {
    dropRenderer();
    bool fresh = false;
    SDL_Surface* s = windowPixels(fresh);
    if (!s || s->w != frameWidth_ || s->h != frameHeight_) {
        directRefused_ = true;
        eng::log::info(std::string("window: the video driver gives no pixels of the window's own (") +
                       (s ? "another size" : SDL_GetError()) + "); frames go through the renderer");
        return false;
    }
    surface_ = s;
    return true;
}

SDL_Surface* DesktopWindow::windowPixels(bool& fresh) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return nullptr;
    // SDL makes the window's pixels anew when the window is resized, possibly at the same
    // address; a surface it made has no user data, so this mark tells ours from a new one.
    fresh = s->userdata != this;
    s->userdata = this;
    return s;
}

bool DesktopWindow::oneToOne() const {
    if (!window_ || fullscreen()) return false;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (!pixelSize(window_, pw, ph)) return false;
    if (ww != frameWidth_ || wh != frameHeight_ || pw != ww || ph != wh) return false;
    // Launched at another shape, the window at the frame's size still shows the picture
    // between bars.
    const WindowFit f(eng::Size(static_cast<float>(width_), static_cast<float>(height_)),
                      eng::Size(static_cast<float>(ww), static_cast<float>(wh)),
                      eng::Size(static_cast<float>(pw), static_cast<float>(ph)));
    return f.picture() == WindowFit::Box{0, 0, frameWidth_, frameHeight_};
}

bool DesktopWindow::choosePath(bool& ok) {
    ok = true;
    const bool direct = !directRefused_ && oneToOne();
    if (direct ? surface_ != nullptr : renderer_ != nullptr) return false;
    if (direct && useDirect()) {
        eng::log::info("window: frames go straight into the window");
        return true;
    }
    ok = useRenderer();
    if (ok) eng::log::info("window: frames go through the renderer");
    return true;
}

bool DesktopWindow::fits(const eng::Surface& frame) const {
    if (!window_) return false;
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

void DesktopWindow::showWhole(const eng::Surface& frame) {
    SDL_UpdateTexture(texture_, nullptr, frame.image().pixels.data(), frameWidth_ * 4);
    show();
}

void DesktopWindow::copyIn(const eng::Surface& frame, int x, int y, int w, int h) {
    SDL_Surface* s = surface_;
    const uint32_t* from = frame.image().pixels.data() + static_cast<size_t>(y) * frameWidth_ + x;
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    uint8_t* to = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                  static_cast<size_t>(x) * s->format->BytesPerPixel;
    const uint32_t f = s->format->format;
    // The frame is opaque: where the window keeps no alpha (an X server's 24-bit visual) its
    // words are the same pixels.
    if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) {
        for (int row = 0; row < h; ++row)
            std::memcpy(to + static_cast<size_t>(row) * s->pitch, from + static_cast<size_t>(row) * frameWidth_,
                        static_cast<size_t>(w) * 4);
    } else if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, from, frameWidth_ * 4, f, to, s->pitch) != 0) {
        eng::log::once(eng::LogLevel::Warn, std::string("window: cannot convert the frame to the window's pixels: ") +
                                                SDL_GetError());
    }
    if (locked) SDL_UnlockSurface(s);
}

bool DesktopWindow::presentDirect(const eng::Surface& frame, bool whole, const eng::DamageRegion* changed) {
    bool fresh = false;
    SDL_Surface* s = windowPixels(fresh);
    if (!s || s->w != frameWidth_ || s->h != frameHeight_) {
        // Pixels lost along the way: the renderer shows the window from now on.
        directRefused_ = true;
        eng::log::info("window: the window's pixels are gone; frames go through the renderer");
        if (!useRenderer()) return false;
        showWhole(frame);
        return true;
    }
    surface_ = s;
    rects_.clear();
    if (whole || fresh || !changed) {
        copyIn(frame, 0, 0, frameWidth_, frameHeight_);
    } else {
        for (const eng::CompositeBox& b : changed->boxes()) {
            const eng::CompositeBox in = b.intersect({0, 0, frameWidth_, frameHeight_});
            if (in.empty()) continue;
            copyIn(frame, in.x0, in.y0, in.width(), in.height());
            rects_.push_back(SDL_Rect{in.x0, in.y0, in.width(), in.height()});
        }
        if (rects_.empty() && !showAgain_) return false;
    }
    // Shown again, the window's pixels are all put back: the screen may have lost them.
    const bool all = whole || fresh || !changed || showAgain_;
    showAgain_ = false;
    const int failed = all ? SDL_UpdateWindowSurface(window_)
                           : SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    if (failed != 0)
        eng::log::once(eng::LogLevel::Warn, std::string("window: cannot show the frame: ") + SDL_GetError());
    return true;
}

void DesktopWindow::present(const eng::Surface& frame) {
    if (!fits(frame)) return;
    bool ok = true;
    choosePath(ok);
    if (!ok) return;
    if (surface_) presentDirect(frame, true, nullptr);
    else showWhole(frame);
}

bool DesktopWindow::present(const eng::Surface& frame, const eng::DamageRegion& changed) {
    if (!fits(frame)) return false;
    bool ok = true;
    const bool whole = choosePath(ok);
    if (!ok) return false;
    if (surface_) return presentDirect(frame, whole, &changed);
    if (whole) {
        showWhole(frame);
        return true;
    }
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
    if (surface_) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return out;
        out.width = s->w;
        out.height = s->h;
        out.pixels.assign(static_cast<size_t>(s->w) * s->h, 0);
        if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                              out.pixels.data(), s->w * 4) != 0) {
            eng::log::warn(std::string("window: cannot read the window back: ") + SDL_GetError());
            return eng::Image{};
        }
        return out;
    }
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
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) dw = dh = 0;
    } else if (window_) {
        pixelSize(window_, dw, dh);
    }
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
