// The eight-wide row loop for a picture that is scaled but not turned. Every pixel of a row then
// samples the same two source rows with the same vertical weight, so the vertical pass is done
// once a source column (into `columns`) and each pixel reads its two neighbouring columns with
// one load. The arithmetic is the general loop's: the same sums, the same truncation.
#include <algorithm>

#include "engine/render/BilinearCompositeRow.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cstring>

#include "engine/render/BilinearCompositeAvx2.h"

namespace eng {
using namespace avx2;

namespace {
// Source columns [first, last] of the row pair, weighed top * (128 - dy) + bottom * dy, 16 bits
// a channel, into out[0 ..]; columns outside the picture and missing rows are transparent.
// Two zero columns follow, for lanes outside the picture to read.
PW_AVX2 void weighColumns(const uint32_t* top, const uint32_t* bottom, int width, int first, int last, int dy,
                          uint64_t* out) {
    const __m256i wy = _mm256_set1_epi16(static_cast<short>(dy));
    const __m256i wiy = _mm256_set1_epi16(static_cast<short>(128 - dy));
    int c = first;
    for (; c < 0 && c <= last; ++c) out[c - first] = 0;
    const int insideEnd = std::min(last + 1, width);
    for (; c + 4 <= insideEnd; c += 4) {
        const __m256i t = top ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c)))
                              : _mm256_setzero_si256();
        const __m256i b = bottom ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c)))
                                 : _mm256_setzero_si256();
        const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(t, wiy), _mm256_mullo_epi16(b, wy));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (c - first)), v);
    }
    for (; c < insideEnd; ++c) {
        uint64_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t t = top ? (top[c] >> (8 * k)) & 0xff : 0, b = bottom ? (bottom[c] >> (8 * k)) & 0xff : 0;
            v |= uint64_t(t * (128 - dy) + b * dy) << (16 * k);
        }
        out[c - first] = v;
    }
    for (; c <= last + 2; ++c) out[c - first] = 0;
}

PW_INLINE_AVX2 __m128i twoColumns(const uint64_t* columns, int at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + at));
}

PW_INLINE_AVX2 __m256i twoPixels(const uint64_t* columns, int p, int q) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(twoColumns(columns, p)), twoColumns(columns, q), 1);
}
}  // namespace

PW_AVX2 void bilinearRowScaledAvx2(const BilinearRow& row, std::vector<uint64_t>& columns) {
    const BilinearComposite& c = *row.c;
    const int32_t y1 = row.y - pixman_fixed_1 / 2;
    const int yi = y1 >> 16, dy = (y1 >> 9) & 0x7f;
    if (yi >= c.srcHeight || yi < -1 || row.width <= 0) return;  // nothing of the picture on this row
    const uint32_t* top = yi >= 0 ? c.src + static_cast<size_t>(yi) * c.srcStride : nullptr;
    const uint32_t* bottom = yi + 1 < c.srcHeight ? c.src + static_cast<size_t>(yi + 1) * c.srcStride : nullptr;

    // The columns the row reaches: the left texel of its first and last samples, and one more.
    auto leftColumn = [&](int i) {
        return static_cast<int32_t>(static_cast<int64_t>(row.x) + int64_t(i) * row.ux - pixman_fixed_1 / 2) >> 16;
    };
    const int a = leftColumn(0), b = leftColumn(row.width - 1);
    const int first = std::max(std::min(a, b), -1), last = std::min(std::max(a, b) + 1, c.srcWidth);
    if (first > last) return;
    columns.resize(static_cast<size_t>(last - first) + 3);
    weighColumns(top, bottom, c.srcWidth, first, last, dy, columns.data());
    const int zeroAt = last - first + 1;  // two zero columns from here

    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.ux));
    const __m256i half = _mm256_set1_epi32(pixman_fixed_1 / 2);
    const __m256i firstV = _mm256_set1_epi32(first), lastLeft = _mm256_set1_epi32(last - 1);
    const __m256i zeroV = _mm256_set1_epi32(zeroAt);
    const __m256i weightMask = _mm256_set1_epi32(0x7f), w128 = _mm256_set1_epi32(128);
    int64_t x = row.x;
    int i = 0;
    for (; i < row.width; i += 8, x += 8 * int64_t(row.ux)) {
        const int count = std::min(8, row.width - i);
        __m256i m;
        if (!maskAt(c, row.coverage, i, count, m)) continue;
        const __m256i x1 = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(x)), stepX), half);
        const __m256i xi = _mm256_srai_epi32(x1, 16);
        // A lane whose left column lies outside [first, last - 1] samples nothing of the picture
        // (its texels are all outside it) and reads the zero columns.
        // Lanes past the row's end read them too.
        const __m256i outside = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(firstV, xi), _mm256_cmpgt_epi32(xi, lastLeft)),
            _mm256_andnot_si256(firstLanes(count), _mm256_set1_epi32(-1)));
        const __m256i at = _mm256_blendv_epi8(_mm256_sub_epi32(xi, firstV), zeroV, outside);
        const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(x1, 9), weightMask);
        const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(w128, dx), _mm256_slli_epi32(dx, 16));
        const __m128i low = _mm256_castsi256_si128(at), high = _mm256_extracti128_si256(at, 1);
        const int p0 = _mm_cvtsi128_si32(low), p1 = _mm_extract_epi32(low, 1), p2 = _mm_extract_epi32(low, 2),
                  p3 = _mm_extract_epi32(low, 3), p4 = _mm_cvtsi128_si32(high), p5 = _mm_extract_epi32(high, 1),
                  p6 = _mm_extract_epi32(high, 2), p7 = _mm_extract_epi32(high, 3);
        const uint64_t* col = columns.data();
        const __m256i e0 = horizontal(twoPixels(col, p0, p2), _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), wx);
        const __m256i o0 = horizontal(twoPixels(col, p1, p3), _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3), wx);
        const __m256i e1 = horizontal(twoPixels(col, p4, p6), _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), wx);
        const __m256i o1 = horizontal(twoPixels(col, p5, p7), _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7), wx);
        __m256i sLo, sHi;
        regroup(e0, o0, e1, o1, sLo, sHi);
        finish(c, m, sLo, sHi, row.dst + i, count);
    }
}

}  // namespace eng

#else

namespace eng {
void bilinearRowScaledAvx2(const BilinearRow& row, std::vector<uint64_t>&) { bilinearRowScalar(row); }
}  // namespace eng

#endif
