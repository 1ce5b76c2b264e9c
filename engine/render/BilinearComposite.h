#pragma once
#include <pixman.h>
#include <vector>
#include <cstdint>

#include "engine/render/CompositeBox.h"

namespace eng {

// A turned or scaled picture laid over the target, as pixman composites it (an affine source,
// bilinear filter, REPEAT_NONE; source and target a8r8g8b8, an optional a8 or solid mask), done
// here in one pass and, where the processor has AVX2, eight pixels at a time. Every pixel comes
// out exactly as pixman makes it: the same fixed-point sample positions, the same 7-bit weights
// truncated the same way, the same rounded multiplies in the mask and the operator (pixman's
// scaled-only paths give the same pixels as its general one). Turned drawing is where pixman is
// slowest: its general path fetches and combines about 7 ns a pixel, four times this, and the
// title screen's rocking button and turning sun pay it every frame. Scaled pictures gain less
// (pixman has fast paths for them): 0.75 of its time for the sky's fading glows, the same time
// for larger pictures.
struct BilinearComposite {
    enum class Mask : uint8_t { None, Solid, Coverage };

    pixman_op_t op = PIXMAN_OP_OVER;  // OVER or ADD
    // The source: premultiplied pixels outside of which everything reads as transparent.
    const uint32_t* src = nullptr;
    int srcWidth = 0, srcHeight = 0, srcStride = 0;  // stride in pixels
    // Composite pixels -> source, as set on the source image (row 2 must be 0 0 1).
    pixman_transform_t toSource{};
    Mask mask = Mask::None;
    uint8_t maskAlpha = 255;            // Solid: the mask's alpha
    const uint8_t* coverage = nullptr;  // Coverage: an a8 mask whose (0, 0) sits at (dstX, dstY)
    int coverageWidth = 0, coverageHeight = 0, coverageStride = 0;
    uint32_t* dst = nullptr;
    int dstStride = 0;       // in pixels
    int dstX = 0, dstY = 0;  // where the composite's pixel (0, 0) lands on the target
    // Working room for a scaled picture's weighed columns, kept by the caller so that a steady
    // frame allocates nothing; null: a buffer of the call's own.
    std::vector<uint64_t>* columns = nullptr;
};

// True for an affine map and an operator reproduced here (OVER, ADD).
bool bilinearCompositeApplies(pixman_op_t op, const pixman_transform_t& toSource);

// Every sample position of `part` well inside 16.16 fixed point, and the source and target
// given. A draw that fits may be composited in any parts of that box.
bool bilinearCompositeFits(const BilinearComposite& c, const CompositeBox& part);

// Composites the target pixels in `part` (target coordinates, which must lie inside the
// target). False, with nothing written, when the sample positions would come near the end of
// 16.16 fixed point: the caller then leaves the draw to pixman, whose arithmetic there is not
// worth copying.
bool compositeBilinear(const BilinearComposite& c, const CompositeBox& part);
// True where the eight-wide loops run. Without them the one-pixel loop is slower than pixman,
// so the compositor leaves this drawing to pixman there.
bool bilinearCompositeIsFast();
// The same through the one-pixel-at-a-time loop only, whatever the processor offers: the
// reference the eight-wide loop is tested against, and the path where AVX2 is missing.
bool compositeBilinearScalar(const BilinearComposite& c, const CompositeBox& part);

}  // namespace eng
