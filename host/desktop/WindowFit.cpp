#include "host/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace pwhost {

namespace {

bool positive(eng::Size s) { return s.width > 0 && s.height > 0 && std::isfinite(s.width) && std::isfinite(s.height); }

}  // namespace

WindowFit::WindowFit(eng::Size view, eng::Size window, eng::Size drawable)
    : view_(view), window_(window), drawable_(drawable) {
    if (!positive(view) || !positive(window) || !positive(drawable)) return;
    const double scale = std::min(double(drawable.width) / view.width, double(drawable.height) / view.height);
    // Rounded to whole pixels, a picture within a pixel of the drawable's shape fills it: no
    // one-pixel bar flickers at a size that is meant to fit.
    const int dw = static_cast<int>(drawable.width), dh = static_cast<int>(drawable.height);
    picture_.width = std::clamp(static_cast<int>(std::lround(view.width * scale)), 1, dw);
    picture_.height = std::clamp(static_cast<int>(std::lround(view.height * scale)), 1, dh);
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
