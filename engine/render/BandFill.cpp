#include "engine/render/BandFill.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Texel coordinates in 16.16 fixed point; a map steeper than this many texels per pixel, or a
// start farther out than kFar texels, is sampled point by point through the clamped path.
constexpr double kSteep = 4096;
constexpr double kFar = 1 << 20;

uint32_t texel(const Image& img, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
    return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)];
}

// a + (b - a) * w / 128 on all four channels, two at a time.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 128 - w;
    const uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w + 0x400040u) >> 7) & 0xff00ffu;
    const uint32_t ag = ((((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w + 0x400040u) >> 7) & 0xff00ffu;
    return rb | ag << 8;
}

// The picture at (fx, fy), texel-centre coordinates (u - 0.5, v - 0.5) in 16.16.
[[gnu::always_inline]] inline uint32_t bilinear(const Image& img, int64_t fx, int64_t fy) {
    const int64_t x = fx >> 16, y = fy >> 16;
    const uint32_t wx = static_cast<uint32_t>((fx >> 9) & 127), wy = static_cast<uint32_t>((fy >> 9) & 127);
    uint32_t p00, p10, p01, p11;
    if (static_cast<uint64_t>(x) < static_cast<uint64_t>(img.width - 1) &&
        static_cast<uint64_t>(y) < static_cast<uint64_t>(img.height - 1)) {
        const uint32_t* row = img.pixels.data() + static_cast<size_t>(y) * img.width + static_cast<size_t>(x);
        p00 = row[0];
        p10 = row[1];
        p01 = row[img.width];
        p11 = row[img.width + 1];
    } else {
        p00 = texel(img, x, y);
        p10 = texel(img, x + 1, y);
        p01 = texel(img, x, y + 1);
        p11 = texel(img, x + 1, y + 1);
    }
    return lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
}

int64_t fixed(double v) { return static_cast<int64_t>(std::llround(v * 65536.0)); }

// x * f / 255 for bytes, rounded.
inline uint32_t scale(uint32_t x, uint32_t f) {
    const uint32_t t = x * f + 128;
    return (t + (t >> 8)) >> 8;
}

// The x extent of the triangle within the horizontal slab y0..y1; false if it misses it.
bool slabSpan(const CompositePoint* p, double y0, double y1, double& xmin, double& xmax) {
    xmin = INFINITY;
    xmax = -INFINITY;
    for (int i = 0; i < 3; ++i) {
        CompositePoint a = p[i], b = p[(i + 1) % 3];
        if (a.y > b.y) std::swap(a, b);
        if (b.y < y0 || a.y > y1) continue;
        const double dy = b.y - a.y;
        auto xAt = [&](double y) { return dy > 0 ? a.x + (b.x - a.x) * (y - a.y) / dy : a.x; };
        const double xa = xAt(std::max(a.y, y0)), xb = xAt(std::min(b.y, y1));
        xmin = std::min({xmin, xa, xb});
        xmax = std::max({xmax, xa, xb});
    }
    return xmin <= xmax;
}

}  // namespace

uint32_t sampleBilinear(const Image& img, double u, double v) {
    if (img.empty() || !std::isfinite(u) || !std::isfinite(v)) return 0;
    // Beyond a texel of the edge everything is transparent, so far points can be pulled in.
    const double x = std::clamp(u - 0.5, -4.0, double(img.width) + 4), y = std::clamp(v - 0.5, -4.0, double(img.height) + 4);
    return bilinear(img, fixed(x), fixed(y));
}

void fillBandTriangle(const CompositePoint pts[3], const CompositeAffine& toTexel, Color4B color, const Image& texture,
                      uint32_t* block, int stride, int w, int h) {
    if (texture.empty()) return;
    const double top = std::min({pts[0].y, pts[1].y, pts[2].y}), bottom = std::max({pts[0].y, pts[1].y, pts[2].y});
    if (!(bottom > 0 && top < h)) return;
    const int rowFrom = std::max(0, static_cast<int>(std::floor(top)));
    const int rowTo = std::min(h, static_cast<int>(std::ceil(bottom)));
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const uint32_t fa = color.a, fr = scale(color.r, fa), fg = scale(color.g, fa), fb = scale(color.b, fa);
    const bool steep = !(std::fabs(toTexel.a) < kSteep && std::fabs(toTexel.b) < kSteep);

    for (int y = rowFrom; y < rowTo; ++y) {
        double xmin, xmax;
        if (!slabSpan(pts, y, y + 1, xmin, xmax)) continue;
        const int from = std::max(0, static_cast<int>(std::floor(xmin)));
        const int to = std::min(w, static_cast<int>(std::ceil(xmax)));
        if (from >= to) continue;
        // Pixels whose centre the row's centre line finds inside: [inFrom, inTo].
        double inMin, inMax;
        int inFrom = 1, inTo = 0;
        if (slabSpan(pts, y + 0.5, y + 0.5, inMin, inMax)) {
            inFrom = static_cast<int>(std::ceil(std::max(inMin - 0.5, -1.0)));
            inTo = static_cast<int>(std::floor(std::min(inMax - 0.5, double(w))));
        }
        const double cy = y + 0.5;
        const CompositePoint start = toTexel.apply({from + 0.5, cy});
        const bool far = !(std::fabs(start.x) < kFar && std::fabs(start.y) < kFar);
        int64_t tx = 0, ty = 0, dx = 0, dy = 0;
        if (!steep && !far) {
            tx = fixed(start.x - 0.5);
            ty = fixed(start.y - 0.5);
            dx = fixed(toTexel.a);
            dy = fixed(toTexel.b);
        }
        uint32_t* row = block + static_cast<size_t>(y) * stride;
        for (int x = from; x < to; ++x, tx += dx, ty += dy) {
            // A rim pixel keeps what a neighbour wrote there.
            if ((x < inFrom || x > inTo) && row[x] != 0) continue;
            uint32_t p;
            if (steep || far) {
                const CompositePoint t = toTexel.apply({x + 0.5, cy});
                p = sampleBilinear(texture, t.x, t.y);
            } else {
                p = bilinear(texture, tx, ty);
            }
            if (!plain && p != 0) {
                const uint32_t a = scale(p >> 24, fa);
                const uint32_t r = std::min(scale(p >> 16 & 255, fr), a), g = std::min(scale(p >> 8 & 255, fg), a);
                const uint32_t b = std::min(scale(p & 255, fb), a);
                p = a << 24 | r << 16 | g << 8 | b;
            }
            row[x] = p;
        }
    }
}

}  // namespace eng
