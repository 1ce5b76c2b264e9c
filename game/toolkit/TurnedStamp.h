#pragma once
// A turned brush (scaled or not) drawn once into a picture of its own, so that a canvas
// stamping it many times lays that picture at whole pixels instead of filtering the turned
// brush again at every stamp. A stamp then lands within half a pixel of where the filtered
// brush would, with the same pixels as the filtered brush at that whole-pixel place.
//
//   eng::Sprite* s = turned_.stampFor(brush);   // after placing the brush
//   canvas->visit(s);
//
// The picture is drawn again only when the brush's picture, part, scale, turn or flips change.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

class TurnedStamp {
public:
    // What to draw for `brush` as it stands: the turned picture placed, tinted and blended as
    // the brush is, or the brush itself when it is not turned, has no picture, or is too large.
    eng::Sprite* stampFor(eng::Sprite* brush);

private:
    bool fits(const eng::Sprite& brush) const;
    bool rebuild(const eng::Sprite& brush);

    eng::RefPtr<eng::Sprite> stamp_;
    // Kept alive, so that another picture can never take its address and pass for it.
    eng::RefPtr<eng::Texture> source_;
    uint64_t version_ = 0;
    eng::Rect rect_;
    eng::Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool flipX_ = false, flipY_ = false;
};
