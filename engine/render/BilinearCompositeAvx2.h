#pragma once
// What the eight-wide row loops share (BilinearCompositeAvx2.cpp, BilinearScaledAvx2.cpp):
// included only where AVX2 code is compiled.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "engine/render/BilinearComposite.h"

namespace eng {
namespace avx2 {
#define PW_INLINE_AVX2 __attribute__((target("avx2"), always_inline)) inline
#define PW_AVX2 __attribute__((target("avx2")))

// Per-pixel 32-bit lanes [p0..p3 | p4..p7] -> the value in all four 16-bit channels of each
// pixel, laid out as unpacking pixels {0,1 | 4,5} (lo) and {2,3 | 6,7} (hi) gives them.
PW_INLINE_AVX2 void spread(__m256i v, __m256i& lo, __m256i& hi) {
    const __m256i pair = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
    lo = _mm256_unpacklo_epi32(pair, pair);
    hi = _mm256_unpackhi_epi32(pair, pair);
}

// pixman's rounded multiply on 16-bit channels: (x * a + 0x80) * 257 >> 16.
PW_INLINE_AVX2 __m256i mul255(__m256i x, __m256i a) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101));
}

PW_INLINE_AVX2 __m256i alphaOf(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xff), 0xff);
}


// A pixel pair register's (left, right) texel values, weighed (128 - dx, dx) per channel and
// summed in 32 bits, then divided as pixman divides: pixel p in the low lane, q in the high.
PW_INLINE_AVX2 __m256i horizontal(__m256i v, __m256i which, __m256i wx) {
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3,
                                                10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i h = _mm256_madd_epi16(_mm256_shuffle_epi8(v, interleave), _mm256_permutevar8x32_epi32(wx, which));
    return _mm256_srli_epi32(h, 14);
}

// Pixels (0|2), (1|3), (4|6), (5|7) as 32 bits a channel -> 16 bits a channel, laid out as
// pixels {0,1 | 4,5} (lo) and {2,3 | 6,7} (hi).
PW_INLINE_AVX2 void regroup(__m256i e0, __m256i o0, __m256i e1, __m256i o1, __m256i& sLo, __m256i& sHi) {
    const __m256i first = _mm256_packs_epi32(e0, o0);   // pixels {0,1 | 2,3}
    const __m256i second = _mm256_packs_epi32(e1, o1);  // pixels {4,5 | 6,7}
    sLo = _mm256_permute2x128_si256(first, second, 0x20);
    sHi = _mm256_permute2x128_si256(first, second, 0x31);
}

// The mask and the operator for eight blended source pixels (16 bits a channel, in spread()'s
// layout) over eight target pixels, written back. A lane whose source is transparent leaves its
// target pixel as it was, which is what pixman's formulas give there.
// `count` of them (1 to 8): a row's last pixels are read and written through a lane mask.
PW_INLINE_AVX2 __m256i firstLanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

PW_INLINE_AVX2 void finish(const BilinearComposite& c, __m256i m, __m256i sLo, __m256i sHi, uint32_t* target,
                           int count) {
    if (c.mask != BilinearComposite::Mask::None) {
        __m256i mLo, mHi;
        spread(m, mLo, mHi);
        sLo = mul255(sLo, mLo);
        sHi = mul255(sHi, mHi);
    }
    __m256i* out = reinterpret_cast<__m256i*>(target);
    int* outLanes = reinterpret_cast<int*>(target);
    const __m256i lanes = firstLanes(count);
    const __m256i d = count == 8 ? _mm256_loadu_si256(out) : _mm256_maskload_epi32(outLanes, lanes);
    const __m256i s = _mm256_packus_epi16(sLo, sHi);
    __m256i result;
    if (c.op == PIXMAN_OP_ADD) {
        result = _mm256_adds_epu8(d, s);
    } else {
        // Over: s + d * (255 - alpha(s)); an opaque source gives s, a transparent one d.
        const __m256i zero = _mm256_setzero_si256(), inv = _mm256_set1_epi16(0x00ff);
        const __m256i dLo = mul255(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(alphaOf(sLo), inv));
        const __m256i dHi = mul255(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(alphaOf(sHi), inv));
        result = _mm256_adds_epu8(s, _mm256_packus_epi16(dLo, dHi));
    }
    if (count == 8)
        _mm256_storeu_si256(out, result);
    else
        _mm256_maskstore_epi32(outLanes, lanes, result);
}

// The row's mask for `count` pixels from `i` (32 bits a lane, 0 past them), and false when all
// of it is 0.
PW_INLINE_AVX2 bool maskAt(const BilinearComposite& c, const uint8_t* coverage, int i, int count, __m256i& m) {
    if (c.mask != BilinearComposite::Mask::Coverage) {
        m = _mm256_and_si256(_mm256_set1_epi32(c.mask == BilinearComposite::Mask::Solid ? c.maskAlpha : 255),
                             firstLanes(count));
        return c.mask != BilinearComposite::Mask::Solid || c.maskAlpha != 0;
    }
    uint64_t bytes = 0;
    std::memcpy(&bytes, coverage + i, static_cast<size_t>(count));
    m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
    return !_mm256_testz_si256(m, m);
}

}  // namespace avx2
}  // namespace eng
