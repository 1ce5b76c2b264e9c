#pragma once
#include <cstdint>
#include <pixman.h>

#include "engine/render/CompositeBox.h"

namespace eng {

// A turned picture laid over the target: what pixman composites through its general path
// (an affine source, bilinear filter, REPEAT_NONE, fetched into a scanline, then combined) when
// the source, the target and an optional mask are a8r8g8b8 / a8, done here in one pass and,
// where the processor has AVX2, eight pixels at a time. Every pixel comes out exactly as pixman
// makes it: the same fixed-point sample positions, the same 7-bit weights truncated the same way,
// the same rounded multiplies in the mask and the operator. Turned drawing is where pixman is
// slowest (about 10 ns a pixel against 1.5 for scaled pictures), and the title screen's rocking
// button and turning sun pay it on every frame.
struct TurnedComposite {
    enum class Mask : uint8_t { None, Solid, Coverage };

    pixman_op_t op = PIXMAN_OP_OVER;  // OVER or ADD
    // The source: premultiplied pixels outside of which everything reads as transparent.
    const uint32_t* src = nullptr;
    int srcWidth = 0, srcHeight = 0, srcStride = 0;  // stride in pixels
    // Composite pixels -> source, as set on the source image (row 2 must be 0 0 1).
    pixman_transform_t toSource{};
    Mask mask = Mask::None;
    uint8_t maskAlpha = 255;          // Solid: the mask's alpha
    const uint8_t* coverage = nullptr;  // Coverage: an a8 mask whose (0, 0) sits at (dstX, dstY)
    int coverageWidth = 0, coverageHeight = 0, coverageStride = 0;
    uint32_t* dst = nullptr;
    int dstStride = 0;  // in pixels
    int dstX = 0, dstY = 0;  // where the composite's pixel (0, 0) lands on the target
};

// True when pixman would take its general path for this source map, which is the one the
// functions below reproduce: an affine map that turns (a fixed-point entry off the diagonal),
// so pixman's scaled-only paths do not apply, and an operator reproduced here.
bool turnedCompositeApplies(pixman_op_t op, const pixman_transform_t& toSource);

// Every sample position of `part` well inside 16.16 fixed point, and the source and target
// given. A draw that fits may be composited in any parts of that box.
bool turnedCompositeFits(const TurnedComposite& c, const CompositeBox& part);

// Composites the target pixels in `part` (target coordinates, which must lie inside the
// target). False, with nothing written, when the sample positions would come near the end of
// 16.16 fixed point: the caller then leaves the draw to pixman, whose arithmetic there is not
// worth copying.
bool compositeTurned(const TurnedComposite& c, const CompositeBox& part);
// True where the eight-wide loop runs. Without it the one-pixel loop is slower than pixman, so
// the compositor leaves turned drawing to pixman there.
bool turnedCompositeIsFast();
// The same through the one-pixel-at-a-time loop only, whatever the processor offers: the
// reference the eight-wide loop is tested against, and the path where AVX2 is missing.
bool compositeTurnedScalar(const TurnedComposite& c, const CompositeBox& part);

}  // namespace eng
