// The eight-wide row loop. Each step follows the scalar loop's arithmetic exactly; only the
// order of independent work changes.
#include "engine/render/BilinearCompositeRow.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "engine/render/BilinearCompositeAvx2.h"

namespace eng {
namespace {
using namespace avx2;

// One pixel's (left, right) texels, 16 bits a channel, in each 128-bit lane of `top` and
// `bottom`: pixel p in the low lane, q in the high one. The vertical pass weighs them in 16
// bits, the horizontal one as (left, right) pairs times (128 - dx, dx) summed in 32.
PW_INLINE_AVX2 __m256i blendPairs(__m256i top, __m256i bottom, __m256i which, __m256i dyPair, __m256i wx) {
    const __m256i wy = _mm256_permutevar8x32_epi32(dyPair, which);
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(top, _mm256_sub_epi16(_mm256_set1_epi16(128), wy)),
                                       _mm256_mullo_epi16(bottom, wy));
    return horizontal(v, which, wx);
}

PW_INLINE_AVX2 __m128i loadPairs(const uint32_t* a, const uint32_t* b) {
    long long second;
    std::memcpy(&second, b, sizeof second);
    return _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), second, 1);
}

PW_INLINE_AVX2 __m256i loadPairs(const uint32_t* p0, const uint32_t* p1, const uint32_t* p2, const uint32_t* p3) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(loadPairs(p0, p1)), loadPairs(p2, p3), 1);
}

// The bilinear blend of eight lanes whose four texels all lie inside the picture: two plain
// loads of neighbouring texels a lane, far cheaper than gathers.
PW_INLINE_AVX2 void pairs(const uint32_t* src, int stride, __m256i index, __m256i dx, __m256i dy, __m256i& sLo,
                          __m256i& sHi) {
    // The indices go to general registers two by two: a vector stored and read back a lane at
    // a time stalls on store forwarding.
    const __m128i low = _mm256_castsi256_si128(index), high = _mm256_extracti128_si256(index, 1);
    const uint64_t i01 = uint64_t(_mm_cvtsi128_si64(low)), i23 = uint64_t(_mm_extract_epi64(low, 1));
    const uint64_t i45 = uint64_t(_mm_cvtsi128_si64(high)), i67 = uint64_t(_mm_extract_epi64(high, 1));
    auto lo = [](uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    auto hi = [](uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v >> 32)); };
    const uint32_t* p0 = src + lo(i01);
    const uint32_t* p1 = src + hi(i01);
    const uint32_t* p2 = src + lo(i23);
    const uint32_t* p3 = src + hi(i23);
    const uint32_t* p4 = src + lo(i45);
    const uint32_t* p5 = src + hi(i45);
    const uint32_t* p6 = src + lo(i67);
    const uint32_t* p7 = src + hi(i67);
    const __m256i top0 = loadPairs(p0, p1, p2, p3), top1 = loadPairs(p4, p5, p6, p7);
    const __m256i bottom0 = loadPairs(p0 + stride, p1 + stride, p2 + stride, p3 + stride);
    const __m256i bottom1 = loadPairs(p4 + stride, p5 + stride, p6 + stride, p7 + stride);

    const __m256i zero = _mm256_setzero_si256();
    const __m256i dyPair = _mm256_or_si256(dy, _mm256_slli_epi32(dy, 16));
    const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), dx), _mm256_slli_epi32(dx, 16));
    const __m256i e0 = blendPairs(_mm256_unpacklo_epi8(top0, zero), _mm256_unpacklo_epi8(bottom0, zero),
                                  _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), dyPair, wx);
    const __m256i o0 = blendPairs(_mm256_unpackhi_epi8(top0, zero), _mm256_unpackhi_epi8(bottom0, zero),
                                  _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3), dyPair, wx);
    const __m256i e1 = blendPairs(_mm256_unpacklo_epi8(top1, zero), _mm256_unpacklo_epi8(bottom1, zero),
                                  _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), dyPair, wx);
    const __m256i o1 = blendPairs(_mm256_unpackhi_epi8(top1, zero), _mm256_unpackhi_epi8(bottom1, zero),
                                  _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7), dyPair, wx);
    regroup(e0, o0, e1, o1, sLo, sHi);
}

// The same for lanes at the picture's edge or outside it: a texel outside reads as zero.
PW_AVX2 inline void gathered(const BilinearComposite& c, __m256i index, __m256i xi, __m256i yi, __m256i dx, __m256i dy,
                             __m256i inside, __m256i& sLo, __m256i& sHi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i minus1 = _mm256_set1_epi32(-1);
    const __m256i lastX = _mm256_set1_epi32(c.srcWidth - 1), lastY = _mm256_set1_epi32(c.srcHeight - 1);
    const __m256i w128 = _mm256_set1_epi32(128);
    const int* tlBase = reinterpret_cast<const int*>(c.src);
    const int* trBase = tlBase + 1;
    const int* blBase = tlBase + c.srcStride;
    const int* brBase = blBase + 1;
    const __m256i left = _mm256_cmpgt_epi32(xi, minus1), right = _mm256_cmpgt_epi32(lastX, xi);
    const __m256i top = _mm256_and_si256(inside, _mm256_cmpgt_epi32(yi, minus1));
    const __m256i bottom = _mm256_and_si256(inside, _mm256_cmpgt_epi32(lastY, yi));
    const __m256i tl = _mm256_mask_i32gather_epi32(zero, tlBase, index, _mm256_and_si256(top, left), 4);
    const __m256i tr = _mm256_mask_i32gather_epi32(zero, trBase, index, _mm256_and_si256(top, right), 4);
    const __m256i bl = _mm256_mask_i32gather_epi32(zero, blBase, index, _mm256_and_si256(bottom, left), 4);
    const __m256i br = _mm256_mask_i32gather_epi32(zero, brBase, index, _mm256_and_si256(bottom, right), 4);

    // Vertical pass in 16 bits: top * (128 - dy) + bottom * dy <= 255 * 128.
    __m256i dyLo, dyHi, idyLo, idyHi;
    spread(dy, dyLo, dyHi);
    spread(_mm256_sub_epi32(w128, dy), idyLo, idyHi);
    auto vertical = [&](__m256i t, __m256i b, __m256i& lo, __m256i& hi) PW_AVX2 {
        lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), idyLo),
                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), dyLo));
        hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), idyHi),
                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), dyHi));
    };
    __m256i lLo, lHi, rLo, rHi;
    vertical(tl, bl, lLo, lHi);
    vertical(tr, br, rLo, rHi);

    // Horizontal pass as pairs (left, right) times (128 - dx, dx), summed in 32 bits.
    const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(w128, dx), _mm256_slli_epi32(dx, 16));
    const __m256i s0 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(lLo, rLo), _mm256_shuffle_epi32(wx, 0x00)), 14);
    const __m256i s1 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(lLo, rLo), _mm256_shuffle_epi32(wx, 0x55)), 14);
    const __m256i s2 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(lHi, rHi), _mm256_shuffle_epi32(wx, 0xaa)), 14);
    const __m256i s3 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(lHi, rHi), _mm256_shuffle_epi32(wx, 0xff)), 14);
    sLo = _mm256_packs_epi32(s0, s1);
    sHi = _mm256_packs_epi32(s2, s3);
}
}  // namespace

PW_AVX2 void bilinearRowAvx2(const BilinearRow& row) {
    const BilinearComposite& c = *row.c;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.ux));
    const __m256i stepY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.uy));
    const __m256i half = _mm256_set1_epi32(pixman_fixed_1 / 2);
    const __m256i weightMask = _mm256_set1_epi32(0x7f);
    const __m256i width = _mm256_set1_epi32(c.srcWidth), height = _mm256_set1_epi32(c.srcHeight);
    const __m256i lastX = _mm256_set1_epi32(c.srcWidth - 1), lastY = _mm256_set1_epi32(c.srcHeight - 1);
    const __m256i minus1 = _mm256_set1_epi32(-1), minus2 = _mm256_set1_epi32(-2);
    const __m256i stride = _mm256_set1_epi32(c.srcStride);

    // In 64 bits: past the row's last pixel the position may leave fixed point.
    int64_t x = row.x, y = row.y;
    int i = 0;
    for (; i < row.width; i += 8, x += 8 * int64_t(row.ux), y += 8 * int64_t(row.uy)) {
        const int count = std::min(8, row.width - i);
        __m256i m;
        if (!maskAt(c, row.coverage, i, count, m)) continue;
        const __m256i x1 = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(x)), stepX), half);
        const __m256i y1 = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(y)), stepY), half);
        const __m256i xi = _mm256_srai_epi32(x1, 16), yi = _mm256_srai_epi32(y1, 16);
        __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(width, xi), _mm256_cmpgt_epi32(xi, minus2));
        inside = _mm256_and_si256(inside, _mm256_and_si256(_mm256_cmpgt_epi32(height, yi), _mm256_cmpgt_epi32(yi, minus2)));
        inside = _mm256_andnot_si256(_mm256_cmpeq_epi32(m, zero), inside);
        if (_mm256_testz_si256(inside, inside)) continue;

        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(yi, stride), xi);
        const __m256i dy = _mm256_and_si256(_mm256_srli_epi32(y1, 9), weightMask);
        const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(x1, 9), weightMask);
        // All four texels of every lane inside the picture: two plain loads of neighbour pairs
        // a lane, far cheaper than gathers. Lanes at an edge or outside take the gathers.
        const __m256i interior = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(xi, minus1), _mm256_cmpgt_epi32(lastX, xi)),
            _mm256_and_si256(_mm256_cmpgt_epi32(yi, minus1), _mm256_cmpgt_epi32(lastY, yi)));
        __m256i sLo, sHi;  // 16 bits a channel: pixels {0,1 | 4,5} and {2,3 | 6,7}
        // Lanes past the row's end are not inside (their mask is 0), so a short chunk gathers.
        if (count == 8 && _mm256_movemask_ps(_mm256_castsi256_ps(interior)) == 0xff)
            pairs(c.src, c.srcStride, index, dx, dy, sLo, sHi);
        else
            gathered(c, index, xi, yi, dx, dy, inside, sLo, sHi);

        finish(c, m, sLo, sHi, row.dst + i, count);
    }
}

}  // namespace eng

#else

namespace eng {
void bilinearRowAvx2(const BilinearRow& row) { bilinearRowScalar(row); }
}  // namespace eng

#endif
