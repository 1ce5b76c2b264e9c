/*
 * Caches a turned brush as an already turned sprite. stampFor() is the way in: it returns the
 * brush itself when a stamp is not needed or cannot be made, and otherwise has fits() compare the
 * brush with the stored state and rebuild() redraw on a difference. The returned sprite is owned
 * here and reused by later calls.
 */
#include "game/toolkit/TurnedStamp.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"

namespace {
// Far beyond any brush; a larger one is drawn the ordinary way.
constexpr float kLargest = 2048;
}  // namespace

// Needs a brush with a texture, which stampFor() has checked. Position, opacity, colour and
// blending are left out because they are copied at every call.
bool TurnedStamp::fits(const eng::Sprite& brush) const {
    return stamp_ && source_.get() == brush.getTexture() && version_ == brush.getTexture()->version() &&
           rect_ == brush.getTextureRect() && scaleX_ == brush.getScaleX() && scaleY_ == brush.getScaleY() &&
           rotation_ == brush.getRotation() && anchor_ == brush.getAnchorPoint() && flipX_ == brush.isFlipX() &&
           flipY_ == brush.isFlipY();
}

bool TurnedStamp::rebuild(const eng::Sprite& brush) {
    eng::Texture* tex = brush.getTexture();
    // Drawing a copy leaves the caller's brush where it is.
    eng::RefPtr<eng::Sprite> probe = eng::Sprite::createWithTexture(tex, brush.getTextureRect());
    if (!probe) return false;
    probe->setScale(brush.getScaleX(), brush.getScaleY());
    probe->setRotation(brush.getRotation());
    probe->setAnchorPoint(brush.getAnchorPoint());
    probe->setFlipX(brush.isFlipX());
    probe->setFlipY(brush.isFlipY());
    // At the origin, the box's edges are distances from the anchor.
    probe->setPosition({0, 0});
    const eng::Rect box = probe->getBoundingBox();
    // Written as a negation so that NaN sizes are refused too.
    if (!(box.size.width > 0 && box.size.height > 0 && box.size.width <= kLargest && box.size.height <= kLargest))
        return false;
    // The brush's anchor goes to a whole pixel corner with a pixel of room on every side, so
    // the filter's fringe is kept and the anchor stays exact.
    const int ox = static_cast<int>(std::ceil(-box.origin.x)) + 1;
    const int oy = static_cast<int>(std::ceil(-box.origin.y)) + 1;
    // For a box from -10.3 to 10.3, ox is 11 + 1 = 12 and w is 12 + 11 + 1 = 24, so the brush
    // covers 1.7 to 22.3.
    const int w = ox + static_cast<int>(std::ceil(box.origin.x + box.size.width)) + 1;
    const int h = oy + static_cast<int>(std::ceil(box.origin.y + box.size.height)) + 1;
    eng::RefPtr<eng::RenderTexture> canvas = eng::RenderTexture::create(w, h);
    if (!canvas) return false;
    probe->setPosition({static_cast<float>(ox), static_cast<float>(oy)});
    // Over a transparent canvas the normal blend leaves the filtered brush's own pixels.
    canvas->draw(probe.get());
    stamp_ = eng::Sprite::createWithTexture(eng::make<eng::Texture>(tex->name() + " (turned stamp)", canvas->newImage()));
    if (!stamp_) return false;
    // The same point as a fraction, 12 / 24 = 0.5 in that example, so the brush's position can be
    // used unchanged.
    stamp_->setAnchorPoint({static_cast<float>(ox) / w, static_cast<float>(oy) / h});
    source_ = tex;
    version_ = tex->version();
    rect_ = brush.getTextureRect();
    anchor_ = brush.getAnchorPoint();
    scaleX_ = brush.getScaleX();
    scaleY_ = brush.getScaleY();
    rotation_ = brush.getRotation();
    flipX_ = brush.isFlipX();
    flipY_ = brush.isFlipY();
    return true;
}

eng::Sprite* TurnedStamp::stampFor(eng::Sprite* brush) {
    if (!brush || !brush->getTexture() || brush->getTexture()->image().empty()) return brush;
    // A NaN turn would never equal itself in fits() and would force a redraw at every call.
    if (brush->getRotation() == 0 || !std::isfinite(brush->getRotation())) return brush;
    if (!fits(*brush) && !rebuild(*brush)) {
        eng::log::once(eng::LogLevel::Warn, "turned stamp: could not draw the brush " + brush->getFileName() +
                                                " once; it is filtered at every stamp");
        // With no stamp, fits() fails and the next call tries again.
        stamp_ = nullptr;
        return brush;
    }
    eng::Sprite* s = stamp_.get();
    // Scale, turn and flips are not copied: they are already in the pixels.
    s->setPosition(brush->getPosition());
    s->setOpacity(brush->getOpacity());
    s->setColor(brush->getColor());
    s->setBlendFunc(brush->getBlendFunc());
    s->setVisible(brush->isVisible());
    return s;
}
