#pragma once
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/CompositeAffine.h"
#include "engine/render/Texture.h"

namespace eng {

// The colour of one triangle of a band (a trail drawn as a strip of triangles), written into a
// premultiplied block before the whole band goes through one coverage mask.
//
// Every pixel whose square the triangle touches gets the texture sampled at the pixel's centre
// through `toTexel` (block pixel -> texel), bilinearly, transparent beyond the texture's edge,
// as a mapped draw samples it; then tinted and faded by `color`. Pixels whose centre lies inside
// the triangle always take its colour; pixels on its rim keep what a neighbour already wrote,
// so a shared edge is coloured by one side only. The mask decides how much of each pixel shows.
//
// `pts` are block pixels; w x h is the block's size, `stride` its row length in pixels.
void fillBandTriangle(const CompositePoint pts[3], const CompositeAffine& toTexel, Color4B color, const Image& texture,
                      uint32_t* block, int stride, int w, int h);

// The texture's premultiplied colour at (u, v) in texels from the top-left, bilinear between
// texel centres, transparent outside the picture.
uint32_t sampleBilinear(const Image& texture, double u, double v);

}  // namespace eng
