#pragma once
// A brush's picture scaled once to the brush's scale and shown by a sprite drawn unscaled, for
// a canvas that stamps the brush many times: each stamp then lands at whole pixels through the
// compositor's plain copy-and-blend path instead of filtering the brush again at every stamp,
// so stamping on a screen whose layout factor is not 1 costs what it costs at 1.
//
//   eng::Sprite* s = stamp_.stampFor(brush);   // after placing the brush
//   canvas->visit(s);
//
// The scaled picture is made again only when the brush's picture, part or scale changes.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

class ScaledStamp {
public:
    // What to draw for `brush` as it stands: the scaled stamp placed, tinted and blended as the
    // brush is, or the brush itself where there is nothing to gain (drawn at scale 1 already,
    // turned, mirrored by a negative scale, or without a picture).
    eng::Sprite* stampFor(eng::Sprite* brush);

private:
    bool fits(const eng::Sprite& brush) const;
    bool rebuild(const eng::Sprite& brush);

    eng::RefPtr<eng::Sprite> stamp_;
    // Kept alive, so that another picture can never take its address and pass for it.
    eng::RefPtr<eng::Texture> source_;
    uint64_t version_ = 0;
    eng::Rect rect_;
    float scaleX_ = 1, scaleY_ = 1;
};
