#include "game/toolkit/ScaledStamp.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FrameScale.h"
#include "engine/render/Texture.h"

namespace {
// Far beyond any brush; a larger stamp is drawn the ordinary way.
constexpr float kLargest = 4096;
}  // namespace

bool ScaledStamp::fits(const eng::Sprite& brush) const {
    return stamp_ && source_.get() == brush.getTexture() && version_ == brush.getTexture()->version() &&
           rect_ == brush.getTextureRect() && scaleX_ == brush.getScaleX() && scaleY_ == brush.getScaleY();
}

bool ScaledStamp::rebuild(const eng::Sprite& brush) {
    const eng::Texture& tex = *brush.getTexture();
    const eng::Rect r = brush.getTextureRect();
    const int rx = static_cast<int>(std::lround(r.origin.x)), ry = static_cast<int>(std::lround(r.origin.y));
    const int rw = static_cast<int>(std::lround(r.size.width)), rh = static_cast<int>(std::lround(r.size.height));
    // The copy below reads raw pixel rows, so a part reaching outside the texture must be refused
    // here.
    if (rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || rx + rw > tex.width() || ry + rh > tex.height()) return false;
    // Rounded to whole pixels but never to nothing: 3 pixels at scale 0.1 give 0.3, which rounds
    // to 0 and becomes 1.
    const int w = std::max(1, static_cast<int>(std::lround(rw * brush.getScaleX())));
    const int h = std::max(1, static_cast<int>(std::lround(rh * brush.getScaleY())));
    eng::Image part;
    part.width = rw;
    part.height = rh;
    part.pixels.reserve(static_cast<size_t>(rw) * rh);
    for (int y = 0; y < rh; ++y) {
        const uint32_t* row = tex.image().pixels.data() + static_cast<size_t>(ry + y) * tex.width() + rx;
        part.pixels.insert(part.pixels.end(), row, row + rw);
    }
    eng::Image scaled = eng::scaledFrame(part, w, h);
    if (scaled.empty()) return false;
    stamp_ = eng::Sprite::createWithTexture(eng::make<eng::Texture>(tex.name() + " (scaled stamp)", std::move(scaled)));
    source_ = brush.getTexture();
    version_ = tex.version();
    rect_ = r;
    scaleX_ = brush.getScaleX();
    scaleY_ = brush.getScaleY();
    return true;
}

eng::Sprite* ScaledStamp::stampFor(eng::Sprite* brush) {
    if (!brush || !brush->getTexture() || brush->getTexture()->image().empty()) return brush;
    const float sx = brush->getScaleX(), sy = brush->getScaleY();
    if ((sx == 1 && sy == 1) || brush->getRotation() != 0 || !(sx > 0 && sy > 0)) return brush;
    const eng::Rect r = brush->getTextureRect();
    // Written as a negated "fits" test so that a NaN size also falls back to the brush.
    if (!(r.size.width * sx <= kLargest && r.size.height * sy <= kLargest)) return brush;
    if (!fits(*brush) && !rebuild(*brush)) {
        eng::log::once(eng::LogLevel::Warn, "scaled stamp: could not scale the brush " + brush->getFileName() +
                                                "; it is filtered at every stamp");
        // Without a stamp fits() fails, so the next call tries to scale again instead of showing
        // an outdated picture.
        stamp_ = nullptr;
        return brush;
    }
    eng::Sprite* s = stamp_.get();
    // Scale and rotation are not copied: the scale is already in the pixels, and turned brushes
    // returned earlier.
    s->setPosition(brush->getPosition());
    s->setAnchorPoint(brush->getAnchorPoint());
    s->setOpacity(brush->getOpacity());
    s->setColor(brush->getColor());
    s->setBlendFunc(brush->getBlendFunc());
    s->setFlipX(brush->isFlipX());
    s->setFlipY(brush->isFlipY());
    s->setVisible(brush->isVisible());
    return s;
}
