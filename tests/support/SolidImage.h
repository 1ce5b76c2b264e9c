#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/Texture.h"

namespace testsupport {

// A picture of one premultiplied ARGB pixel value throughout.
inline eng::Image solid(int w, int h, uint32_t pixel) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, pixel);
    return img;
}

}  // namespace testsupport
