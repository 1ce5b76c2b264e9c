#pragma once
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/CompositeAffine.h"
#include "engine/render/Texture.h"

namespace eng {

// One triangle of a band (a trail drawn as a strip of triangles), written into the band's
// colour block and its coverage mask; every triangle of the band goes into the same two, and
// the band is composited once through the mask.
//
// Coverage: the band's outline is smoothed, its inside is not cut up. An edge on the outline
// (`outline[e]` for the edge from pts[e] to pts[e + 1]) fades over about a pixel across it; an
// edge shared with another triangle of the band is a hard boundary decided at the pixel centre,
// a centre on it belonging to both sides, so that neighbours leave neither a seam nor a gap.
// Coverage adds up, saturating, where the band folds over itself.
//
// Colour: the texture sampled at the pixel centre through `toTexel` (block pixel -> texel),
// bilinearly, transparent beyond the texture's edge, as a mapped draw samples it; then tinted
// and faded by `color`. A pixel whose centre lies inside the triangle takes its colour; a pixel
// on its rim keeps what a neighbour already wrote.
//
// `pts` are block pixels; w x h is the size of both blocks, strides in pixels.
void fillBandTriangle(const CompositePoint pts[3], const bool outline[3], const CompositeAffine& toTexel,
                      Color4B color, const Image& texture, uint32_t* colour, int colourStride, uint8_t* coverage,
                      int coverageStride, int w, int h);

// The texture's premultiplied colour at (u, v) in texels from the top-left, bilinear between
// texel centres, transparent outside the picture.
uint32_t sampleBilinear(const Image& texture, double u, double v);

}  // namespace eng
