#pragma once
#include <cstdint>
#include <pixman.h>

#include "engine/render/TurnedComposite.h"

namespace eng {

// One row of a turned composite, for the row loops (TurnedCompositeScalar.cpp and
// TurnedCompositeAvx2.cpp). The sample position of the row's first pixel is (x, y) in 16.16
// fixed point and steps by (ux, uy) a pixel.
struct TurnedRow {
    const TurnedComposite* c = nullptr;
    pixman_fixed_t x = 0, y = 0, ux = 0, uy = 0;
    uint32_t* dst = nullptr;             // the row's first target pixel
    const uint8_t* coverage = nullptr;   // the row's first coverage byte (Mask::Coverage)
    int lx = 0;                          // composite column of the first pixel
    int width = 0;
};

void turnedRowScalar(const TurnedRow& row);
// Eight pixels at a time; only to be called where the processor has AVX2. Without it in the
// build (another architecture), the scalar loop.
void turnedRowAvx2(const TurnedRow& row);

// pixman's rounded 8-bit multiply, x * a / 255.
inline uint32_t mulUn8(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace eng
