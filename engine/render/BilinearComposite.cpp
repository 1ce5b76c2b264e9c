#include "engine/render/BilinearComposite.h"

#include <cstdlib>
#include <vector>

#include "engine/render/BilinearCompositeRow.h"

namespace eng {
namespace {
// Sample positions stay this far inside int32 fixed point, so that stepping along a row, taking
// half a texel off and adding one texel to the index never wraps.
constexpr int64_t kFixedSafe = int64_t(1) << 30;

bool withinFixed(int64_t v) { return v > -kFixedSafe && v < kFixedSafe; }

bool cpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
#else
    return false;
#endif
}

// The sample position of composite pixel (x, y): pixman maps the pixel's centre, and is exactly
// linear in x along a row (its rounding is of the constant part only), so a row may start
// anywhere and step by the first column of the matrix.
bool rowStart(const pixman_transform_t& m, int x, int y, pixman_fixed_t& sx, pixman_fixed_t& sy) {
    pixman_vector_t v;
    v.vector[0] = pixman_int_to_fixed(x) + pixman_fixed_1 / 2;
    v.vector[1] = pixman_int_to_fixed(y) + pixman_fixed_1 / 2;
    v.vector[2] = pixman_fixed_1;
    if (!pixman_transform_point_3d(&m, &v)) return false;
    sx = v.vector[0];
    sy = v.vector[1];
    return true;
}

// Every sample position of `part` well inside fixed point: checked at the corners in 64 bits,
// which bounds the whole box since the map is affine.
bool samplesFit(const BilinearComposite& c, const CompositeBox& part) {
    const pixman_transform_t& m = c.toSource;
    if (m.matrix[2][0] != 0 || m.matrix[2][1] != 0 || m.matrix[2][2] != pixman_fixed_1) return false;
    const int xs[2] = {part.x0 - c.dstX, part.x1 - 1 - c.dstX};
    const int ys[2] = {part.y0 - c.dstY, part.y1 - 1 - c.dstY};
    for (int x : xs)
        for (int y : ys)
            for (int r = 0; r < 2; ++r) {
                const int64_t v = int64_t(m.matrix[r][0]) * x + int64_t(m.matrix[r][1]) * y +
                                  (int64_t(m.matrix[r][0]) + m.matrix[r][1]) / 2 + m.matrix[r][2];
                if (!withinFixed(v)) return false;
            }
    return true;
}

bool composite(const BilinearComposite& c, const CompositeBox& part, bool wide) {
    if (part.empty()) return true;
    if (!bilinearCompositeFits(c, part)) return false;
    if (c.mask == BilinearComposite::Mask::Solid && c.maskAlpha == 0) return true;
    const bool scaledOnly = c.toSource.matrix[0][1] == 0 && c.toSource.matrix[1][0] == 0;
    std::vector<uint64_t> own;
    std::vector<uint64_t>& columns = c.columns ? *c.columns : own;
    BilinearRow row;
    row.c = &c;
    row.ux = c.toSource.matrix[0][0];
    row.uy = c.toSource.matrix[1][0];
    CompositeBox span = part;
    if (c.mask == BilinearComposite::Mask::Coverage) {
        // The mask reads as transparent outside itself, as an a8 image without repeat does.
        span = span.intersect({c.dstX, c.dstY, c.dstX + c.coverageWidth, c.dstY + c.coverageHeight});
        if (span.empty()) return true;
    }
    for (int y = span.y0; y < span.y1; ++y) {
        const int ly = y - c.dstY;
        row.lx = span.x0 - c.dstX;
        if (c.mask == BilinearComposite::Mask::Coverage)
            row.coverage = c.coverage + static_cast<size_t>(ly) * c.coverageStride + row.lx;
        if (!rowStart(c.toSource, row.lx, ly, row.x, row.y)) return false;
        row.dst = c.dst + static_cast<size_t>(y) * c.dstStride + span.x0;
        row.width = span.width();
        if (wide && scaledOnly)
            bilinearRowScaledAvx2(row, columns);
        else if (wide)
            bilinearRowAvx2(row);
        else
            bilinearRowScalar(row);
    }
    return true;
}
}  // namespace

bool bilinearCompositeFits(const BilinearComposite& c, const CompositeBox& part) {
    if (!c.src || !c.dst || c.srcWidth <= 0 || c.srcHeight <= 0) return false;
    if (c.mask == BilinearComposite::Mask::Coverage && !c.coverage) return false;
    return part.empty() || samplesFit(c, part);
}

bool bilinearCompositeApplies(pixman_op_t op, const pixman_transform_t& m) {
    if (op != PIXMAN_OP_OVER && op != PIXMAN_OP_ADD) return false;
    return m.matrix[2][0] == 0 && m.matrix[2][1] == 0 && m.matrix[2][2] == pixman_fixed_1;
}

bool compositeBilinear(const BilinearComposite& c, const CompositeBox& part) {
    return composite(c, part, cpuHasAvx2());
}

bool bilinearCompositeIsFast() { return cpuHasAvx2(); }

bool compositeBilinearScalar(const BilinearComposite& c, const CompositeBox& part) { return composite(c, part, false); }

}  // namespace eng
