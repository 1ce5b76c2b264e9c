#pragma once
// A canvas that a finger erases: a render texture holding pictures drawn into it, and a brush
// (a sprite with the eraser blend) stamped along the finger's path. Where a stamp is opaque
// the canvas turns transparent and whatever lies under it shows.
//
// A scene builds each canvas once, on the layer its pictures lie on, and draws the pictures
// it covers into it:
//
//   brush_ = EraseCanvas::makeBrush(this, "DC_MainBrush.png", -1, 3 * POSX(), 3 * POSY());
//   canvas_ = EraseCanvas::create(this, 0, {1024 * POSX(), 768 * POSY()}, layout::centre(),
//                                 EraseCanvas::Stroke::BothEnds);
//   canvas_->setBrush(brush_);
//   canvas_->drawThenHide({plainSlice1_.get(), plainSlice2_.get()});
//   ...
//   canvas_->stroke(touch, {0, -210});          // on each move; the offset in design points
//   if (marks_->countFirst(brush_->getBoundingBox()) >= 0) ...
//   canvas_->clearAll();                        // at the task's end
//
// Points are in the space of the canvas's parent; the brush is placed there and drawn with its
// own transform only, so a texel of the canvas is a point of the parent measured from the
// canvas's lower-left corner's origin (a canvas centred on the design area maps 1:1).
// Several canvases may share one brush. The brush stays where the last stamp fell (the
// finger plus the offset in the both-ends form), so what follows it (a glitter, a box test
// against the marks) is placed from brush()->getPosition() after the stroke.
#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/ScaledStamp.h"
#include "game/toolkit/TurnedStamp.h"

namespace eng {
class Touch;
}

class EraseCanvas : public eng::RenderTexture {
public:
    // How a move's stamps are laid out between the previous point p and the current one c,
    // d = |p - c| apart, each at c + offset + (p - c) * t.
    enum class Stroke {
        // ⌊d⌋ stamps, t = i / d for i = 0 .. ⌊d⌋ - 1: from the finger back towards where it
        // was. A move of under one point, a zero-length one included, draws nothing.
        WholePoints,
        // ⌊d⌋ + 1 stamps, t = i / d for i = ⌊d⌋ down to 0 (t = 0 when d = 0): from where the
        // finger was up to the finger, where the brush stays. A zero-length move stamps once
        // at the finger plus the offset.
        BothEnds,
    };

    // A canvas of `pixels` added to `parent` at `z`, centred at `position` (parent points).
    // Null (logged) without a parent.
    static eng::RefPtr<EraseCanvas> create(eng::Node* parent, int z, eng::Size pixels, eng::Vec2 position,
                                           Stroke stroke);
    // A brush sprite of `picture` with the eraser blend, parked off screen on `parent` at `z`
    // (below what it would hide: it is only ever drawn into canvases). Null without a parent.
    static eng::RefPtr<eng::Sprite> makeBrush(eng::Node* parent, const std::string& picture, int z, float scaleX,
                                              float scaleY);

    void setBrush(eng::RefPtr<eng::Sprite> brush) { brush_ = std::move(brush); }
    eng::Sprite* brush() const { return brush_.get(); }
    Stroke strokeForm() const { return stroke_; }

    // Stamps the brush from `previous` to `current` (parent points) shifted by `offset`
    // (design points, placed by the layout rule), inside one begin and end of drawing; the
    // canvas is not touched when no stamp falls. Returns the number of stamps.
    int stroke(eng::Vec2 current, eng::Vec2 previous, eng::Vec2 offset);
    // The same with the touch's current and previous locations taken into the parent's space.
    int stroke(const eng::Touch* touch, eng::Vec2 offset);

    // Draws `picture` into the canvas as it stands and hides it. A hidden picture is passed
    // over, so a second call draws nothing: false then.
    bool drawThenHide(eng::Node* picture);
    // Several pictures in that order, in one begin and end of drawing; the number drawn.
    int drawThenHide(std::initializer_list<eng::Node*> pictures);
    // Clears the whole canvas to transparent.
    void clearAll();

private:
    eng::RefPtr<eng::Sprite> brush_;
    // The brush scaled once for this canvas, so stamps land at whole pixels.
    ScaledStamp stamp_;
    // A turned brush drawn once, for the same reason.
    TurnedStamp turned_;
    // What one stamp draws: the scaled or turned picture, or the brush itself.
    eng::Sprite* stampNow();
    Stroke stroke_ = Stroke::WholePoints;
};
