#pragma once
#include "engine/render/Texture.h"

namespace eng {

// A frame composed at the design size, stretched once to width x height pixels (exact fit:
// each axis on its own) with bilinear filtering. Edge pixels repeat outward, so an opaque frame
// stays opaque to its border. Same size: a plain copy. An empty frame or a size out of range
// gives an empty image and a log line.
Image scaledFrame(const Image& frame, int width, int height);

}  // namespace eng
