#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// One rasterised glyph: an 8-bit coverage mask placed relative to the pen on the baseline
// (left = pixels right of the pen, top = pixels above the baseline), plus the pen advance.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float advance = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom

    uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
    size_t bytes() const { return sizeof(Glyph) + coverage.capacity(); }
};

}  // namespace eng
