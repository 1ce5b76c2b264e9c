/*
 * Draws one row of a bilinearly sampled picture in plain integer arithmetic. For each target pixel
 * the loop picks a mask value, samples the four texels around the position, scales the sample by
 * the mask, and then adds it to the target or lays it over. A pixel with a zero mask, or whose
 * four texels all lie outside the picture, keeps its old value.
 */
#include <algorithm>

#include "engine/render/BilinearCompositeRow.h"

namespace eng {
namespace {
uint32_t texel(const BilinearComposite& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.srcWidth || y >= c.srcHeight) return 0;
    return c.src[static_cast<size_t>(y) * c.srcStride + x];
}

// Bilinear weights of 7 bits. pixman doubles them to 8 and divides the four-term sum by 65536;
// with the weights halved the same sum is over 16384, so the vertical pass fits 16 bits.
uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int dx, int dy) {
    // For one channel with left texels of 200, right texels of 100 and dx = 64, dy = 0: left is
    // 25600, right is 12800, and the weighted sum 2457600 >> 14 gives 150.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t left = ((tl >> shift) & 0xff) * (128 - dy) + ((bl >> shift) & 0xff) * dy;
        const uint32_t right = ((tr >> shift) & 0xff) * (128 - dy) + ((br >> shift) & 0xff) * dy;
        out |= ((left * (128 - dx) + right * dx) >> 14) << shift;
    }
    return out;
}

uint32_t mulPixel(uint32_t p, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= mulUn8((p >> shift) & 0xff, a) << shift;
    return out;
}

// Channels are summed apart so that one passing 255 stops there and does not carry into its
// neighbour.
uint32_t addSaturated(uint32_t d, uint32_t s) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(((d >> shift) & 0xff) + ((s >> shift) & 0xff), 255) << shift;
    return out;
}
}  // namespace

void bilinearRowScalar(const BilinearRow& row) {
    const BilinearComposite& c = *row.c;
    // In 64 bits: past the row's last pixel the position may leave fixed point.
    int64_t x = row.x, y = row.y;
    for (int i = 0; i < row.width; ++i, x += row.ux, y += row.uy) {
        uint32_t m = 255;
        if (c.mask == BilinearComposite::Mask::Solid) m = c.maskAlpha;
        else if (c.mask == BilinearComposite::Mask::Coverage) m = row.coverage[i];
        if (m == 0) continue;
        // Texel centres lie at half positions, hence the shift: position 0.5 gives texel 0 with dx
        // = 0, position 1.0 gives texel 0 with dx = 64.
        const int32_t x1 = static_cast<int32_t>(x - pixman_fixed_1 / 2), y1 = static_cast<int32_t>(y - pixman_fixed_1 / 2);
        const int xi = x1 >> 16, yi = y1 >> 16;
        // A left column of -1 still counts, since its right neighbour is column 0; texel()
        // supplies transparency for the missing side.
        if (xi >= c.srcWidth || xi + 1 < 0 || yi >= c.srcHeight || yi + 1 < 0) continue;
        const int dx = (x1 >> 9) & 0x7f, dy = (y1 >> 9) & 0x7f;
        uint32_t s = bilinear(texel(c, xi, yi), texel(c, xi + 1, yi), texel(c, xi, yi + 1), texel(c, xi + 1, yi + 1),
                              dx, dy);
        if (m != 255) s = mulPixel(s, m);
        uint32_t& d = row.dst[i];
        if (c.op == PIXMAN_OP_ADD) {
            d = addSaturated(d, s);
            continue;
        }
        const uint32_t a = s >> 24;
        if (a == 255) d = s;
        else if (s) d = addSaturated(mulPixel(d, 255 - a), s);
    }
}

}  // namespace eng
