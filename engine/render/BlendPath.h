#pragma once
#include <cstdint>
#include <pixman.h>

#include "engine/base/Color.h"

namespace eng {

// How a blend pair is carried out on our premultiplied pixels.
//
// Textures and targets are premultiplied. A source factor of SrcAlpha is how a straight-alpha
// pipeline writes "weight the colour by its alpha"; our colour already carries that weight, so
// SrcAlpha in the source slot is read as One. Every other factor, in either slot, multiplies
// the premultiplied values literally, and the same factors apply to the alpha channel (so the
// eraser pair lowers destination alpha). Hence:
//   (One, 1-SrcAlpha) and (SrcAlpha, 1-SrcAlpha)  -> Over
//   (SrcAlpha, One) and (One, One)                 -> Add
//   (Zero, 1-SrcAlpha)                             -> OutReverse: dst' = dst * (1 - srcA)
//   anything else                                  -> Generic, the per-pixel formula below
enum class BlendPath : uint8_t { Over, Add, OutReverse, Generic };

BlendPath classifyBlend(BlendFunc f);
pixman_op_t pixmanOperator(BlendPath p);

// True when a fully transparent source leaves the destination untouched, so that invisible
// draws can be skipped and clipping by the source's own transparency is enough.
bool transparentSourceIsNoop(BlendPath p);

// The reference formula: out = src * Fs + dst * Fd per channel, clamped to [0, 1], colour
// kept at or below alpha so the result is a valid premultiplied pixel.
uint32_t blendPixel(BlendFunc f, uint32_t src, uint32_t dst);

// Applies blendPixel over a block, weighted by an optional a8 coverage (null: full cover).
void blendBlock(BlendFunc f, const uint32_t* src, int srcStride, const uint8_t* coverage, int coverageStride,
                uint32_t* dst, int dstStride, int width, int height);

}  // namespace eng
