/*
 * Sorts blend factor pairs into those a single pixman operator can carry out and the rest, and
 * computes a pair per pixel in float. classifyBlend chooses the path and pixmanOperator translates
 * it. blendBlock does the work without pixman: it runs blendPixel on each pixel with coverage and
 * mixes the result back by that coverage. Nothing is kept between calls.
 */
#include "engine/render/BlendPath.h"

#include <algorithm>

namespace eng {
namespace {
using F = BlendFactor;

struct Px {
    float a, r, g, b;
};

Px unpack(uint32_t p) {
    return {float(p >> 24) / 255.f, float((p >> 16) & 255) / 255.f, float((p >> 8) & 255) / 255.f,
            float(p & 255) / 255.f};
}

// Clamping comes first because factors such as One and One can sum past 1; adding 0.5 then rounds
// to nearest, so 0.5 becomes 128.
uint32_t toByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The factor for one channel; `s` and `d` are that channel of source and destination (for
// the alpha channel they are the alphas themselves).
float factor(F f, float s, float sa, float d, float da) {
    switch (f) {
        case F::Zero: return 0;
        case F::One: return 1;
        case F::SrcColor: return s;
        case F::OneMinusSrcColor: return 1 - s;
        case F::SrcAlpha: return sa;
        case F::OneMinusSrcAlpha: return 1 - sa;
        case F::DstAlpha: return da;
        case F::OneMinusDstAlpha: return 1 - da;
        case F::DstColor: return d;
        case F::OneMinusDstColor: return 1 - d;
    }
    return 0;
}
}  // namespace

// A pair that matches none of the three tests, such as (DstColor, Zero), ends as Generic.
BlendPath classifyBlend(BlendFunc f) {
    bool srcWhole = f.src == F::One || f.src == F::SrcAlpha;
    if (srcWhole && f.dst == F::OneMinusSrcAlpha) return BlendPath::Over;
    if (srcWhole && f.dst == F::One) return BlendPath::Add;
    if (f.src == F::Zero && f.dst == F::OneMinusSrcAlpha) return BlendPath::OutReverse;
    return BlendPath::Generic;
}

// Generic has no operator of its own and falls through to OVER, which does not compute its
// formula, so rule Generic out before relying on the result.
pixman_op_t pixmanOperator(BlendPath p) {
    switch (p) {
        case BlendPath::Over: return PIXMAN_OP_OVER;
        case BlendPath::Add: return PIXMAN_OP_ADD;
        case BlendPath::OutReverse: return PIXMAN_OP_OUT_REVERSE;
        case BlendPath::Generic: break;
    }
    return PIXMAN_OP_OVER;
}

// The three named paths keep the destination whole when the source is 0. A Generic pair may not:
// (DstColor, Zero) turns the destination to 0, so its transparent pixels still have to be drawn.
bool transparentSourceIsNoop(BlendPath p) { return p != BlendPath::Generic; }

uint32_t blendPixel(BlendFunc f, uint32_t src, uint32_t dst) {
    // Straight-alpha source weighting is already inside premultiplied colour (see the header).
    F fs = f.src == F::SrcAlpha ? F::One : f.src;
    // The destination slot is not remapped: SrcAlpha here really multiplies by the source alpha.
    F fd = f.dst;
    Px s = unpack(src), d = unpack(dst);
    // For (SrcAlpha, OneMinusSrcAlpha), source 0x80800000 over 0xff0000ff gives alpha 255, red 128
    // and blue 127, that is 0xff80007f.
    float a = s.a * factor(fs, s.a, s.a, d.a, d.a) + d.a * factor(fd, s.a, s.a, d.a, d.a);
    float r = s.r * factor(fs, s.r, s.a, d.r, d.a) + d.r * factor(fd, s.r, s.a, d.r, d.a);
    float g = s.g * factor(fs, s.g, s.a, d.g, d.a) + d.g * factor(fd, s.g, s.a, d.g, d.a);
    float b = s.b * factor(fs, s.b, s.a, d.b, d.a) + d.b * factor(fd, s.b, s.a, d.b, d.a);
    uint32_t A = toByte(a);
    uint32_t R = std::min(toByte(r), A), G = std::min(toByte(g), A), B = std::min(toByte(b), A);
    return (A << 24) | (R << 16) | (G << 8) | B;
}

void blendBlock(BlendFunc f, const uint32_t* src, int srcStride, const uint8_t* coverage, int coverageStride,
                uint32_t* dst, int dstStride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        const uint8_t* m = coverage ? coverage + static_cast<size_t>(y) * coverageStride : nullptr;
        uint32_t* o = dst + static_cast<size_t>(y) * dstStride;
        for (int x = 0; x < width; ++x) {
            uint32_t cov = m ? m[x] : 255;
            // Uncovered pixels are skipped whatever the factors, so even a pair that clears the
            // destination leaves them alone.
            if (cov == 0) continue;
            uint32_t out = blendPixel(f, s[x], o[x]);
            if (cov != 255) {
                // Partial coverage mixes the blended result with what was there.
                uint32_t ch[4];
                for (int i = 0; i < 4; ++i) {
                    int sh = 24 - 8 * i;
                    int before = int((o[x] >> sh) & 255), after = int((out >> sh) & 255);
                    // Integer division truncates toward zero, so the rounding bias takes the sign
                    // of the change. From 200 to 100 at coverage 128: (-12800 - 127) / 255 = -50,
                    // giving 150; a bias of +127 would give 151.
                    int v = before + ((after - before) * int(cov) + (after >= before ? 127 : -127)) / 255;
                    ch[i] = uint32_t(std::clamp(v, 0, 255));
                }
                // ch[0] is alpha; capping the colours by it keeps the mixed pixel premultiplied.
                out = (ch[0] << 24) | (std::min(ch[1], ch[0]) << 16) | (std::min(ch[2], ch[0]) << 8) |
                      std::min(ch[3], ch[0]);
            }
            o[x] = out;
        }
    }
}

}  // namespace eng
