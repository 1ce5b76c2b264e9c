/*
 * Draws the part of a sprite's picture that a percentage uncovers. visibleRect works out the span
 * in points, and draw cuts that span from the texture. The sprite supplies picture and blend,
 * while opacity and colour come from the timer.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/DrawList.h"

namespace eng {

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite) {
    auto p = make<ProgressTimer>();
    p->sprite_ = sprite;
    // Copied once; later size changes of the sprite are not followed.
    if (sprite) p->setContentSize(sprite->getContentSize());
    return p;
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::visibleRect() const {
    Size s = getContentSize();
    // A rate of 0 keeps the axis full. With rate 1, midpoint 0.5, width 200 and 25 percent, fx is
    // 0.25 and the span starts at 75, 50 wide.
    float fx = (1 - rate_.x) + rate_.x * percentage_ / 100.0f;
    float fy = (1 - rate_.y) + rate_.y * percentage_ / 100.0f;
    float x0 = mid_.x * (1 - fx), y0 = mid_.y * (1 - fy);
    return Rect(x0 * s.width, y0 * s.height, fx * s.width, fy * s.height);
}

void ProgressTimer::draw(DrawList& out, const AffineTransform& toTarget) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect v = visibleRect();
    if (v.size.width <= 0 || v.size.height <= 0) return;
    Rect tex = sprite_->getTextureRect();
    Size s = getContentSize();
    DrawQuad q;
    q.texture = sprite_->getTexture();
    // Texture rows run top-down; the visible span is measured bottom-up.
    q.rect = Rect(tex.origin.x + v.origin.x, tex.origin.y + (s.height - v.maxY()), v.size.width, v.size.height);
    // Keeps the cut piece where it sits in the whole picture.
    q.transform = toTarget * AffineTransform::translation(v.origin.x, v.origin.y);
    q.opacity = getOpacity();
    q.color = getColor();
    q.blend = sprite_->getBlendFunc();
    out.addQuad(q);
}

}  // namespace eng
