#pragma once
#include <cstdint>
#include <pixman.h>
#include <vector>

#include "engine/render/BilinearComposite.h"

namespace eng {

// One row of a turned composite, for the row loops (BilinearCompositeScalar.cpp and
// BilinearCompositeAvx2.cpp). The sample position of the row's first pixel is (x, y) in 16.16
// fixed point and steps by (ux, uy) a pixel.
struct BilinearRow {
    const BilinearComposite* c = nullptr;
    pixman_fixed_t x = 0, y = 0, ux = 0, uy = 0;
    uint32_t* dst = nullptr;             // the row's first target pixel
    const uint8_t* coverage = nullptr;   // the row's first coverage byte (Mask::Coverage)
    int lx = 0;                          // composite column of the first pixel
    int width = 0;
};

void bilinearRowScalar(const BilinearRow& row);
// Eight pixels at a time; only to be called where the processor has AVX2. Without it in the
// build (another architecture), the scalar loop.
void bilinearRowAvx2(const BilinearRow& row);
// The same for a source that is scaled only (no turn): `columns` holds the row's vertically
// weighed source columns.
void bilinearRowScaledAvx2(const BilinearRow& row, std::vector<uint64_t>& columns);

// pixman's rounded 8-bit multiply, x * a / 255.
inline uint32_t mulUn8(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace eng
