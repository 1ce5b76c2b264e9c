#include "engine/scene/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {

// A trail this long is a bug in its settings (an enormous fade); the oldest points go first.
constexpr size_t kMaxPoints = 1024;

}  // namespace

MotionStreak::MotionStreak() = default;

RefPtr<MotionStreak> MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                          const std::string& textureFile) {
    auto streak = make<MotionStreak>();
    streak->fade_ = std::isfinite(fadeSeconds) ? std::max(0.f, fadeSeconds) : 0.f;
    streak->minSegment_ = std::isfinite(minSegment) ? std::max(0.f, minSegment) : 0.f;
    streak->stroke_ = std::isfinite(strokeWidth) ? std::max(0.f, strokeWidth) : 0.f;
    streak->setColor(color);
    // A missing picture is reported by the cache; the streak then keeps its points but draws nothing.
    streak->texture_ = Director::get().textureCache().load(textureFile);
    streak->scheduleUpdate();
    return streak;
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) p.age += dt;
    // Points are laid in time order, so the faded ones are always a prefix.
    auto firstLive = std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age < fade_; });
    points_.erase(points_.begin(), firstLive);

    const Vec2 here = nodeToParentTransform().apply({0, 0});
    if (!std::isfinite(here.x) || !std::isfinite(here.y)) return;
    if (!points_.empty()) {
        const float d = here.distance(points_.back().pos);
        // Standing still lays nothing, even with a minimum segment of zero.
        if (d <= 0 || d < minSegment_) return;
    }
    if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({here, 0.f});
}

void MotionStreak::draw(DrawList& out, const AffineTransform& toTarget) {
    const size_t n = points_.size();
    if (n < 2 || !texture_ || texture_->width() <= 0 || texture_->height() <= 0 || stroke_ <= 0) return;
    // Points are in the parent's space; a collapsed streak (scale 0) has no way back to it.
    const AffineTransform fromParent = nodeToParentTransform().inverse();
    if (!std::isfinite(fromParent.tx) || !std::isfinite(fromParent.ty)) return;
    const AffineTransform parentToTarget = toTarget * fromParent;

    const float texW = static_cast<float>(texture_->width());
    const float texH = static_cast<float>(texture_->height());
    const float half = stroke_ * 0.5f;
    const Color3B tint = getColor();
    const float nodeAlpha = getOpacity() / 255.f;

    DrawTriangles tris;
    tris.texture = texture_.get();
    tris.blend = blend_;
    tris.band = true;
    tris.vertices.reserve(6 * (n - 1));
    // Each point becomes a pair across the stroke, turned to the trail's direction there; each
    // pair and the one before it make two triangles.
    Vec2 normal{0, 1};
    DrawVertex l0, r0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 before = points_[i == 0 ? 0 : i - 1].pos;
        const Vec2 after = points_[i + 1 < n ? i + 1 : n - 1].pos;
        const Vec2 dir = after - before;
        const float len = dir.length();
        if (len > 0) normal = {-dir.y / len, dir.x / len};
        const Vec2 p = points_[i].pos;
        const float alpha = fade_ > 0 ? std::clamp(1.f - points_[i].age / fade_, 0.f, 1.f) : 0.f;
        const Color4B colour{tint.r, tint.g, tint.b, static_cast<uint8_t>(std::lround(alpha * nodeAlpha * 255.f))};
        const float v = texH * static_cast<float>(i) / static_cast<float>(n - 1);
        const DrawVertex l1{parentToTarget.apply(p + normal * half), {0, v}, colour};
        const DrawVertex r1{parentToTarget.apply(p - normal * half), {texW, v}, colour};
        if (i > 0) tris.vertices.insert(tris.vertices.end(), {l0, r0, l1, r0, r1, l1});
        l0 = l1;
        r0 = r1;
    }
    out.addTriangles(std::move(tris));
}

}  // namespace eng
