/*
 * Turns colours and distance functions into antialiased pixels. A Canvas owns one premultiplied
 * ARGB32 image that starts fully transparent; fill and glow work out a coverage per pixel and pass
 * it with a straight colour to blend, which premultiplies and composites it. over skips blend
 * because its source is already premultiplied. Later calls paint on top of earlier ones, so the
 * drawing order decides what is visible, and take moves the image out, which ends the canvas's
 * use.
 */
#include "assets/generator/Canvas.h"
#include "assets/generator/Files.h"

#include <algorithm>
#include <cmath>

namespace pw::assets {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Standard sector conversion: the hue is cut into six 60-degree sectors, c is the strongest
// channel, x the middle one, and m lifts all three to the wanted value. It expects h to be 0 or
// more; colourForName passes 0 to 359.9.
Rgba fromHsv(float h, float s, float v) {
    float c = v * s;
    float hp = std::fmod(h, 360.0f) / 60.0f;
    float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    float m = v - c;
    auto to8 = [&](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f + m, 0.0f, 1.0f) * 255)); };
    return {to8(r), to8(g), to8(b), 255};
}

}  // namespace

bool parseColour(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha is preset to opaque because the seven-character form fills only three of the four
    // slots. "#f2c9a0" gives 242, 201, 160, 255.
    int v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (text.size() - 1) / 2; ++k) {
        int hi = hexDigit(text[1 + 2 * k]), lo = hexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = hi * 16 + lo;
    }
    // Written only after every digit has been accepted, so out keeps its old value on failure.
    out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
           static_cast<uint8_t>(v[3])};
    return true;
}

Rgba colourForName(const std::string& name) {
    uint64_t h = hash64(name);
    // Saturation and value stay in a friendly band; the hash alone picks the hue.
    float hue = static_cast<float>(h % 3600) / 10.0f;
    // Saturation and value use other bits of the hash than the low ones, giving 0.45 to 0.74 and
    // 0.78 to 0.95.
    float sat = 0.45f + static_cast<float>((h >> 16) % 30) / 100.0f;
    float val = 0.78f + static_cast<float>((h >> 32) % 18) / 100.0f;
    return fromHsv(hue, sat, val);
}

Rgba shade(Rgba c, float f) {
    auto s = [&](uint8_t v) {
        // Below 1 the channel is scaled towards black, otherwise it moves towards white by the
        // part above 1. A channel of 200 becomes 120 at 0.6 and 211 at 1.2. Alpha is kept.
        float out = f < 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

float luminance(Rgba c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

Canvas::Canvas(int width, int height) {
    // Negative sizes become 0, which leaves an empty image that the drawing loops simply pass
    // over.
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, 0u);
}

// Source-over with a straight source and a premultiplied target. A red of 200 at coverage 0.5 on a
// transparent pixel stores alpha 128 and red 100. The source alpha passes through mix as 255, so
// it is scaled by a like the colours.
void Canvas::blend(uint32_t& dst, Rgba c, float coverage) {
    float a = coverage * c.a / 255.0f;
    if (a <= 0) return;
    float inv = 1 - a;
    float da = (dst >> 24) & 255, dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
    auto mix = [&](float src, float d) { return static_cast<uint32_t>(std::lround(std::min(255.0f, src * a + d * inv))); };
    dst = (mix(255, da) << 24) | (mix(c.r, dr) << 16) | (mix(c.g, dg) << 8) | mix(c.b, db);
}

void Canvas::fill(const Distance& shape, Rgba fill, float border) {
    this->fill(shape, fill, border, 0, 0, image_.width, image_.height);
}

void Canvas::fill(const Distance& shape, Rgba fill, float border, int x0, int y0, int x1, int y1) {
    // Clamping lets callers pass a box that hangs over the edge; a box wholly outside becomes
    // empty.
    x0 = std::clamp(x0, 0, image_.width);
    x1 = std::clamp(x1, 0, image_.width);
    y0 = std::clamp(y0, 0, image_.height);
    y1 = std::clamp(y1, 0, image_.height);
    Rgba edge = shade(fill, 0.6f);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = image_.pixels.data() + static_cast<size_t>(y) * image_.width;
        for (int x = x0; x < x1; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            // Coverage falls from 1 to 0 over the one pixel centred on the edge: a distance of 0
            // gives 0.5, and 0.5 or more paints nothing.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // The same ramp moved inwards by the border width. With a border of 2.5, a distance of
            // -2 gives 0 (border only), -2.5 gives 0.5 and -3 gives 1 (fill only). In between, the
            // border colour goes down first and the fill over it, so no background shows through
            // the seam.
            float inner = border > 0 ? std::clamp(-d - border + 0.5f, 0.0f, 1.0f) : 1.0f;
            if (inner < 1) blend(row[x], edge, cover);
            if (inner > 0) blend(row[x], fill, cover * inner);
        }
    }
}

void Canvas::glow(Rgba colour) {
    float cx = image_.width / 2.0f, cy = image_.height / 2.0f;
    float r = std::min(cx, cy);
    for (int y = 0; y < image_.height; ++y) {
        for (int x = 0; x < image_.width; ++x) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float t = 1 - std::sqrt(dx * dx + dy * dy);
            if (t <= 0) continue;
            // Squaring makes the spot fade faster near the centre: halfway out, a quarter of the
            // strength is left. The radius is half the shorter side, so the spot stays round in an
            // oblong picture.
            blend(image_.pixels[static_cast<size_t>(y) * image_.width + x], colour, t * t);
        }
    }
}

void Canvas::over(const eng::Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= image_.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= image_.width) continue;
            uint32_t s = src.at(sx, sy);
            uint32_t sa = s >> 24;
            if (sa == 0) continue;
            uint32_t& d = image_.pixels[static_cast<size_t>(dy) * image_.width + dx];
            uint32_t inv = 255 - sa;
            auto ch = [&](int shift) {
                // Adding 127 rounds the division to the nearest value. A source alpha of 128 over
                // an opaque pixel gives 128 + 127 = 255, so opaque stays opaque. The cap keeps a
                // channel from spilling into its neighbour.
                uint32_t v = ((s >> shift) & 255) + (((d >> shift) & 255) * inv + 127) / 255;
                return std::min(v, 255u) << shift;
            };
            d = ch(24) | ch(16) | ch(8) | ch(0);
        }
    }
}

}  // namespace pw::assets
