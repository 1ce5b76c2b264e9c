/*
 * Covers a change of scene with a black veil that closes up to half time and clears after it, with
 * the old scene under it first and the new one later. create() fixes the length and the incoming
 * scene, begin() supplies the outgoing one, and advance() moves the clock that draw() reads
 * through progress(). The veil texture is kept between frames and repainted only when its size or
 * opening has changed enough.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace eng {

RefPtr<Transition> Transition::create(Kind kind, float seconds, RefPtr<Scene> incoming) {
    if (!incoming) return nullptr;
    auto t = make<Transition>();
    t->kind_ = kind;
    // A negative or NaN length becomes 0, since std::max returns its first argument when the
    // comparison fails; progress() is then 1 and the new scene shows at once.
    t->duration_ = std::max(0.0f, seconds);
    t->in_ = incoming;
    return t;
}

void Transition::begin(Scene* outgoing) { out_ = outgoing; }

void Transition::onEnter() {
    Node::onEnter();
    in_->onEnter();
}

bool Transition::advance(float dt) {
    elapsed_ += dt;
    // The small allowance ends the change on time when the summed steps round to just under the
    // duration.
    return elapsed_ + 1e-6 >= duration_;
}

void Transition::draw(DrawList& out, const AffineTransform& toTarget) {
    double p = std::clamp(progress(), 0.0, 1.0);
    Scene* shown = p < 0.5 ? out_.get() : in_.get();
    if (shown) shown->visit(out, toTarget);
    double dark = p < 0.5 ? p * 2 : (1 - p) * 2;
    if (dark <= 0) return;
    Size win = getContentSize();
    const int w = std::max(1, static_cast<int>(std::ceil(win.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(win.height)));
    uint8_t opacity = 255;
    // In an 800 by 600 window the corners are 500 from the centre, so a quarter of the way through
    // dark is 0.5 and the radius 250; a plain fade there draws its veil at opacity 128.
    if (kind_ == Kind::RoundFade) {
        // Fully open, the opening just reaches the corners.
        paintVeil(w, h, std::hypot(w / 2.0, h / 2.0) * (1 - dark));
    } else {
        paintVeil(w, h, 0);
        opacity = static_cast<uint8_t>(std::lround(dark * 255));
    }
    DrawQuad q;
    q.texture = veil_.get();
    q.rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    q.transform = toTarget;
    q.opacity = opacity;
    out.addQuad(q);
}

void Transition::paintVeil(int width, int height, double radius) {
    if (radius < 0.5) radius = 0;
    // veilRadius_ changes only on a repaint, so small moves add up: from 100, radii 100.1 and
    // 100.2 reuse the picture and 100.3 repaints it.
    if (veil_ && veil_->width() == width && veil_->height() == height && std::abs(radius - veilRadius_) < 0.25) return;
    if (!veil_ || veil_->width() != width || veil_->height() != height) {
        Image img;
        img.width = width;
        img.height = height;
        img.pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
        veil_ = make<Texture>("transition-veil", std::move(img));
        veilRadius_ = 0;
        if (radius == 0) return;
    }
    Image& img = veil_->mutableImage();
    const double cx = width / 2.0, cy = height / 2.0;
    for (int row = 0; row < height; ++row) {
        uint32_t* line = img.pixels.data() + static_cast<size_t>(row) * width;
        const double dy = row + 0.5 - cy;
        if (std::abs(dy) >= radius + 1) {
            std::fill(line, line + width, 0xFF000000u);
            continue;
        }
        // Opaque black outside the opening, clear inside, one pixel of soft rim between.
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        // Only the pixels within one of the rim are worked out; the rest is a plain fill.
        const int x0 = std::clamp(static_cast<int>(std::floor(cx - half)) - 1, 0, width);
        const int x1 = std::clamp(static_cast<int>(std::ceil(cx + half)) + 1, x0, width);
        std::fill(line, line + x0, 0xFF000000u);
        std::fill(line + x1, line + width, 0xFF000000u);
        // In a veil 10 pixels wide with half at 3.25, x0 to x1 spans 0 to 10 and pixels 2 to 7 are
        // cleared; the rim then gives pixel 1 an alpha of 0.75, stored as 191.
        const int in0 = std::clamp(static_cast<int>(std::ceil(cx - half)), x0, x1);
        const int in1 = std::clamp(static_cast<int>(std::floor(cx + half - 1)) + 1, in0, x1);
        std::fill(line + in0, line + in1, 0u);
        auto rim = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                double a = std::clamp(std::abs(x + 0.5 - cx) - half + 0.5, 0.0, 1.0);
                line[x] = static_cast<uint32_t>(std::lround(a * 255)) << 24;  // premultiplied black
            }
        };
        rim(x0, in0);
        rim(in1, x1);
    }
    veilRadius_ = radius;
}

}  // namespace eng
