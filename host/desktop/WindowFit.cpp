#include "host/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace pwhost {

namespace {

// Positive and within what a screen can be (so that whole pixels fit in an int).
bool positive(eng::Size s) { return s.width > 0 && s.height > 0 && s.width <= 1e6f && s.height <= 1e6f; }

}  // namespace

WindowFit::WindowFit(eng::Size view, eng::Size window, eng::Size drawable)
    : view_(view), window_(window), drawable_(drawable) {
    if (!positive(view) || !positive(window) || !positive(drawable)) return;
    const double scale = std::min(double(drawable.width) / view.width, double(drawable.height) / view.height);
    const int dw = static_cast<int>(drawable.width), dh = static_cast<int>(drawable.height);
    if (dw < 1 || dh < 1) return;
    // In whole pixels; within a pixel of the drawable it takes the drawable's, so that no bar
    // one pixel wide flickers at the edge of a window sized to fit.
    auto whole = [](double size, int room) {
        const int n = std::clamp(static_cast<int>(std::lround(size)), 1, room);
        return room - n <= 1 ? room : n;
    };
    picture_.width = whole(view.width * scale, dw);
    picture_.height = whole(view.height * scale, dh);
    picture_.x = (dw - picture_.width) / 2;
    picture_.y = (dh - picture_.height) / 2;
}

WindowFit::Mapped WindowFit::toView(eng::Vec2 p) const {
    if (picture_.width <= 0 || picture_.height <= 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    const float px = p.x * drawable_.width / window_.width - static_cast<float>(picture_.x);
    const float py = p.y * drawable_.height / window_.height - static_cast<float>(picture_.y);
    const float w = static_cast<float>(picture_.width), h = static_cast<float>(picture_.height);
    Mapped m;
    m.inside = px >= 0 && py >= 0 && px < w && py < h;
    m.view = {std::clamp(px, 0.0f, w) * view_.width / w, std::clamp(py, 0.0f, h) * view_.height / h};
    return m;
}

}  // namespace pwhost
