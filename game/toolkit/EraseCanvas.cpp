/*
 * Rubs out or fills in a render texture by visiting sprites between begin() and end(). Each brush
 * stroke becomes a row of stamps one point apart, walked along the segment between two finger
 * positions; pictures go in through drawThenHide() instead. Both paths open the texture only once
 * something will be drawn. A brush must be set before the first stroke, and since the brush is
 * moved for each stamp, canvases sharing one also share its position.
 */
#include "game/toolkit/EraseCanvas.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "game/toolkit/Layout.h"

namespace {

constexpr eng::Vec2 kPark{10000, 10000};
// A stroke longer than this is a jump (a second finger, a host glitch), not a rub: it is
// drawn as one stamp at the finger instead of thousands.
constexpr float kLongestStroke = 4096;

}  // namespace

eng::RefPtr<EraseCanvas> EraseCanvas::create(eng::Node* parent, int z, eng::Size pixels, eng::Vec2 position,
                                             Stroke stroke) {
    if (!parent) {
        eng::log::error("EraseCanvas: no parent");
        return nullptr;
    }
    eng::RefPtr<EraseCanvas> canvas = eng::make<EraseCanvas>();
    // The casts drop any fraction, so a scaled size of 1023.7 gives a texture 1023 pixels wide.
    canvas->initCanvas(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    canvas->stroke_ = stroke;
    canvas->setPosition(position);
    parent->addChild(canvas.get(), z);
    return canvas;
}

eng::RefPtr<eng::Sprite> EraseCanvas::makeBrush(eng::Node* parent, const std::string& picture, int z, float scaleX,
                                                float scaleY) {
    if (!parent) {
        eng::log::error("EraseCanvas brush \"" + picture + "\": no parent");
        return nullptr;
    }
    eng::RefPtr<eng::Sprite> brush = eng::Sprite::create(picture);
    brush->setScale(scaleX, scaleY);
    brush->setPosition(kPark);
    brush->setBlendFunc(eng::BlendFunc::eraser());
    parent->addChild(brush.get(), z);
    return brush;
}

int EraseCanvas::stroke(eng::Vec2 current, eng::Vec2 previous, eng::Vec2 offset) {
    if (!brush_) {
        eng::log::error("EraseCanvas: a stroke without a brush");
        return 0;
    }
    const eng::Vec2 shift = layout::point(offset.x, offset.y);
    float d = current.distance(previous);
    // The finite check also catches a broken previous point. Setting d to 0 folds the stroke onto
    // the finger, where BothEnds stamps once and WholePoints not at all.
    if (!std::isfinite(d) || d > kLongestStroke) {
        if (!std::isfinite(current.x) || !std::isfinite(current.y)) return 0;
        previous = current;
        d = 0;
    }
    // For d = 3.6, WholePoints makes 3 stamps, 0, 1 and 2 points from the finger, and BothEnds
    // makes 4, starting 3 points away.
    const int whole = static_cast<int>(std::floor(d));
    const int stamps = stroke_ == Stroke::WholePoints ? whole : whole + 1;
    // No stamp, no drawing: the texture is left exactly as it was.
    if (stamps == 0) return 0;
    auto at = [&](int i) {
        // t = i / d, and 0 where d is 0: a zero-length move never divides by its length.
        const float t = d > 0 ? static_cast<float>(i) / d : 0.0f;
        return current + shift + (previous - current) * t;
    };
    begin();
    if (stroke_ == Stroke::WholePoints) {
        for (int i = 0; i < stamps; ++i) {
            brush_->setPosition(at(i));
            visit(stampNow());
        }
    } else {
        // Counting down makes i = 0 the last stamp, which leaves the brush at the finger plus the
        // shift.
        for (int i = whole; i >= 0; --i) {
            brush_->setPosition(at(i));
            visit(stampNow());
        }
    }
    end();
    return stamps;
}

// Getting the brush itself back from stamp_ means it has no scaled picture to offer, and only then
// is turned_ asked.
eng::Sprite* EraseCanvas::stampNow() {
    eng::Sprite* s = stamp_.stampFor(brush_.get());
    return s == brush_.get() ? turned_.stampFor(s) : s;
}

int EraseCanvas::stroke(const eng::Touch* touch, eng::Vec2 offset) {
    if (!touch) return 0;
    const eng::Node* space = getParent();
    if (!space) {
        eng::log::error("EraseCanvas: a stroke on a canvas outside the scene");
        return 0;
    }
    return stroke(space->convertToNodeSpace(touch->getLocation()), space->convertToNodeSpace(touch->getPreviousLocation()),
                  offset);
}

// The braces select the list overload; a plain argument would make this call itself for ever.
bool EraseCanvas::drawThenHide(eng::Node* picture) { return drawThenHide({picture}) == 1; }

int EraseCanvas::drawThenHide(std::initializer_list<eng::Node*> pictures) {
    int drawn = 0;
    for (eng::Node* picture : pictures) {
        // A picture listed twice is drawn once, because the first pass has already hidden it.
        if (!picture || !picture->isVisible()) continue;
        if (drawn == 0) begin();
        visit(picture);
        picture->setVisible(false);
        ++drawn;
    }
    if (drawn > 0) end();
    return drawn;
}

void EraseCanvas::clearAll() { clear({0, 0, 0, 0}); }
