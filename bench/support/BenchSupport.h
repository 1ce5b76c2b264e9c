#pragma once
// Shared by the benchmarks: shaded test pictures, a draw list replayed as bare pixman calls (the
// baseline that every engine-side figure is compared with), and a reporter that prints ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace bench {

using namespace eng;

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
// Premultiplied, truncating: the scenes only need plausible pixels.
inline uint32_t premul(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return argb(a, r * a / 255, g * a / 255, b * a / 255);
}

// A w x h picture whose every pixel is shade(x, y, w, h).
inline Image shadedImage(int w, int h, uint32_t (*shade)(int, int, int, int)) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = shade(x, y, w, h);
    return img;
}

// The same draw list turned, once, into ready pixman calls: what a hand-written renderer with
// everything precomputed would issue each frame. A quad is one composite; two triangles that
// make a parallelogram (a skeleton's region attachment) are one transformed composite of their
// picture, as such a renderer would draw them; other triangles go through pixman's own
// triangle call.
class PixmanBaseline {
public:
    PixmanBaseline(const DrawList& list, const AffineTransform& designToTarget, int w, int h) : kW(w), kH(h) {
        for (const DrawCommand& c : list.commands()) {
            if (c.kind == DrawCommand::Kind::Quad)
                add(c.quad, designToTarget);
            else
                add(c.triangles, designToTarget);
        }
    }
    ~PixmanBaseline() {
        for (Call& c : calls_) {
            pixman_image_unref(c.src);
            if (c.mask) pixman_image_unref(c.mask);
        }
    }
    size_t calls() const { return calls_.size(); }
    PixmanBaseline(const PixmanBaseline&) = delete;
    PixmanBaseline& operator=(const PixmanBaseline&) = delete;

    void run(pixman_image_t* dst) const {
        for (const Call& c : calls_) {
            if (c.tris.empty())
                pixman_image_composite32(c.op, c.src, c.mask, dst, c.sx, c.sy, 0, 0, c.x, c.y, c.w, c.h);
            else
                pixman_composite_triangles(c.op, c.src, dst, PIXMAN_a8, 0, 0, 0, 0, int(c.tris.size()),
                                           c.tris.data());
        }
    }

private:
    struct Call {
        pixman_op_t op;
        pixman_image_t* src;
        pixman_image_t* mask;
        int sx, sy, x, y, w, h;
        std::vector<pixman_triangle_t> tris;  // when not empty, drawn as triangles
    };

    static pixman_op_t opOf(BlendFunc b) {
        return b == BlendFunc::additive() ? PIXMAN_OP_ADD : b == BlendFunc::eraser() ? PIXMAN_OP_OUT_REVERSE : PIXMAN_OP_OVER;
    }

    // The texture's pixels, multiplied by the colour when it is not white.
    const uint32_t* pixelsOf(const Texture& t, uint8_t r, uint8_t g, uint8_t b) {
        if (r == 255 && g == 255 && b == 255) return t.image().pixels.data();
        tinted_.emplace_back(t.image().pixels.begin(), t.image().pixels.end());
        for (uint32_t& p : tinted_.back()) {
            uint32_t pa = p >> 24, pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
            p = argb(pa, pr * r / 255, pg * g / 255, pb * b / 255);
        }
        return tinted_.back().data();
    }

    // Target pixel -> texel for the triangle v[0..2] in target pixels; false when it has no area.
    static bool texelMap(const double (*p)[2], const DrawVertex* v, double m[6]) {
        const double e1x = p[1][0] - p[0][0], e1y = p[1][1] - p[0][1];
        const double e2x = p[2][0] - p[0][0], e2y = p[2][1] - p[0][1];
        const double det = e1x * e2y - e2x * e1y;
        if (std::fabs(det) < 1e-9) return false;
        const double u1x = v[1].uv.x - v[0].uv.x, u1y = v[1].uv.y - v[0].uv.y;
        const double u2x = v[2].uv.x - v[0].uv.x, u2y = v[2].uv.y - v[0].uv.y;
        m[0] = (u1x * e2y - u2x * e1y) / det;  // a
        m[2] = (u2x * e1x - u1x * e2x) / det;  // c
        m[1] = (u1y * e2y - u2y * e1y) / det;  // b
        m[3] = (u2y * e1x - u1y * e2x) / det;  // d
        m[4] = v[0].uv.x - (m[0] * p[0][0] + m[2] * p[0][1]);
        m[5] = v[0].uv.y - (m[1] * p[0][0] + m[3] * p[0][1]);
        return true;
    }

    void add(const DrawTriangles& t, const AffineTransform& d) {
        if (!t.texture || t.vertices.size() < 3) return;
        const Texture& tex = *t.texture;
        const size_t n = t.vertices.size() / 3 * 3;
        const DrawVertex* v = t.vertices.data();
        const Color4B col = v[0].color;
        const uint32_t* base = pixelsOf(tex, col.r, col.g, col.b);
        const pixman_color_t alpha{0, 0, 0, uint16_t(col.a * 257)};
        std::vector<std::array<double, 2>> px(n);
        for (size_t i = 0; i < n; ++i) {
            const Vec2 q = d.apply(v[i].pos);
            px[i] = {q.x, q.y};
        }
        double m[6];
        if (!texelMap(reinterpret_cast<const double(*)[2]>(px.data()), v, m)) return;

        Call c{};
        c.op = opOf(t.blend);
        c.mask = col.a == 255 ? nullptr : pixman_image_create_solid_fill(&alpha);
        // Two triangles on one map whose corners close a parallelogram: one transformed quad.
        const bool parallelogram =
            n == 6 && std::fabs(px[0][0] + px[2][0] - px[1][0] - px[5][0]) < 1e-3 &&
            std::fabs(px[0][1] + px[2][1] - px[1][1] - px[5][1]) < 1e-3 && px[3] == px[0] && px[4] == px[2];
        if (parallelogram) {
            // The picture's part: the UVs' box, whole texels.
            float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
            for (size_t i = 0; i < 6; ++i) {
                u0 = std::min(u0, v[i].uv.x); u1 = std::max(u1, v[i].uv.x);
                v0 = std::min(v0, v[i].uv.y); v1 = std::max(v1, v[i].uv.y);
            }
            const int ix = std::max(0, int(std::lround(u0))), iy = std::max(0, int(std::lround(v0)));
            const int iw = std::min(tex.width(), int(std::lround(u1))) - ix;
            const int ih = std::min(tex.height(), int(std::lround(v1))) - iy;
            if (iw <= 0 || ih <= 0) return;
            c.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, iw, ih,
                                             const_cast<uint32_t*>(base + size_t(iy) * tex.width() + ix), tex.width() * 4);
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (size_t i = 0; i < 6; ++i) {
                x0 = std::min(x0, px[i][0]); x1 = std::max(x1, px[i][0]);
                y0 = std::min(y0, px[i][1]); y1 = std::max(y1, px[i][1]);
            }
            c.x = std::max(0, int(std::floor(x0)));
            c.y = std::max(0, int(std::floor(y0)));
            c.w = std::min(kW, int(std::ceil(x1))) - c.x;
            c.h = std::min(kH, int(std::ceil(y1))) - c.y;
            if (c.w <= 0 || c.h <= 0) {
                pixman_image_unref(c.src);
                if (c.mask) pixman_image_unref(c.mask);
                return;
            }
            // Box-local target pixel -> region texel.
            const double tx = m[4] + m[0] * c.x + m[2] * c.y - ix, ty = m[5] + m[1] * c.x + m[3] * c.y - iy;
            const bool moved = std::fabs(m[0] - 1) < 1e-5 && std::fabs(m[3] - 1) < 1e-5 && std::fabs(m[1]) < 1e-5 &&
                               std::fabs(m[2]) < 1e-5;
            if (moved) {
                c.sx = int(std::lround(tx));
                c.sy = int(std::lround(ty));
            } else {
                pixman_transform_t pt{{{pixman_double_to_fixed(m[0]), pixman_double_to_fixed(m[2]), pixman_double_to_fixed(tx)},
                                       {pixman_double_to_fixed(m[1]), pixman_double_to_fixed(m[3]), pixman_double_to_fixed(ty)},
                                       {0, 0, pixman_fixed_1}}};
                pixman_image_set_transform(c.src, &pt);
                pixman_image_set_filter(c.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            }
            calls_.push_back(std::move(c));
            return;
        }
        c.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, tex.width(), tex.height(), const_cast<uint32_t*>(base),
                                         tex.width() * 4);
        pixman_transform_t pt{{{pixman_double_to_fixed(m[0]), pixman_double_to_fixed(m[2]), pixman_double_to_fixed(m[4])},
                               {pixman_double_to_fixed(m[1]), pixman_double_to_fixed(m[3]), pixman_double_to_fixed(m[5])},
                               {0, 0, pixman_fixed_1}}};
        pixman_image_set_transform(c.src, &pt);
        pixman_image_set_filter(c.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // A triangle list's opacity would need a mask per call; pixman's triangle call takes
        // none, so the list is drawn at the source's own alpha.
        if (c.mask) {
            pixman_image_unref(c.mask);
            c.mask = nullptr;
        }
        for (size_t i = 0; i + 2 < n; i += 3) {
            auto fx = [&](size_t k) {
                return pixman_point_fixed_t{pixman_double_to_fixed(std::clamp(px[k][0], -4096.0, 8192.0)),
                                            pixman_double_to_fixed(std::clamp(px[k][1], -4096.0, 8192.0))};
            };
            c.tris.push_back({fx(i), fx(i + 1), fx(i + 2)});
        }
        calls_.push_back(std::move(c));
    }

    void add(const DrawQuad& q, const AffineTransform& d) {
        if (!q.texture || q.texture->image().empty()) return;
        const Texture& t = *q.texture;
        // The quad's part of the picture, kept inside it.
        const int rx = std::clamp(int(std::lround(q.rect.origin.x)), 0, t.width());
        const int ry = std::clamp(int(std::lround(q.rect.origin.y)), 0, t.height());
        const int rw = std::min(int(q.rect.size.width), t.width() - rx), rh = std::min(int(q.rect.size.height), t.height() - ry);
        if (rw <= 0 || rh <= 0) return;
        const uint32_t* base = pixelsOf(t, q.color.r, q.color.g, q.color.b) + size_t(ry) * t.width() + rx;
        Call c{};
        c.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh, const_cast<uint32_t*>(base), t.width() * 4);
        const pixman_color_t alpha{0, 0, 0, uint16_t(q.opacity * 257)};
        c.mask = q.opacity == 255 ? nullptr : pixman_image_create_solid_fill(&alpha);
        c.op = opOf(q.blend);
        AffineTransform m = d * q.transform;
        Rect box = m.applyToRect(Rect(0, 0, float(rw), float(rh)));
        int x0 = std::max(0, int(std::floor(box.minX()))), y0 = std::max(0, int(std::floor(box.minY())));
        int x1 = std::min(kW, int(std::ceil(box.maxX()))), y1 = std::min(kH, int(std::ceil(box.maxY())));
        c.x = x0;
        c.y = y0;
        c.w = x1 - x0;
        c.h = y1 - y0;
        bool moved = m.a == 1 && m.b == 0 && m.c == 0 && m.d == -1 && !q.flipX && !q.flipY;
        if (moved) {
            c.sx = x0 - int(m.tx);
            c.sy = y0 - int(m.ty - rh);
        } else {
            // Target pixel -> texel: flip into texture rows, undo the quad's map.
            AffineTransform tex{q.flipX ? -1.f : 1.f, 0, 0, q.flipY ? 1.f : -1.f, q.flipX ? float(rw) : 0.f,
                                q.flipY ? 0.f : float(rh)};
            AffineTransform s = tex * m.inverse() * AffineTransform::translation(float(x0), float(y0));
            pixman_transform_t pt{{{pixman_double_to_fixed(s.a), pixman_double_to_fixed(s.c), pixman_double_to_fixed(s.tx)},
                                   {pixman_double_to_fixed(s.b), pixman_double_to_fixed(s.d), pixman_double_to_fixed(s.ty)},
                                   {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(c.src, &pt);
            bool mirrorOnly = std::fabs(std::fabs(s.a) - 1) < 1e-5 && std::fabs(s.b) < 1e-5 && std::fabs(s.c) < 1e-5;
            pixman_image_set_filter(c.src, mirrorOnly ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            c.sx = c.sy = 0;
        }
        calls_.push_back(c);
    }

    int kW, kH;
    std::vector<Call> calls_;
    std::vector<std::vector<uint32_t>> tinted_;
};

// Collects each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that redirected output stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Arguments are part of the name: one function measured at several sizes.
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            const double t = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median[name] = t;
            } else if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                auto it = fastest.find(name);
                if (it == fastest.end() || t < it->second) fastest[name] = t;
            }
        }
    }
    // The median over repetitions when there are some, else the single run.
    bool time(const std::string& name, double& out) const {
        auto m = median.find(name);
        if (m != median.end()) return out = m->second, true;
        auto f = fastest.find(name);
        if (f != fastest.end()) return out = f->second, true;
        return false;
    }

private:
    std::map<std::string, double> median, fastest;
};

// A target of 0 or less prints the ratio alone.
inline void printRatio(const RatioReporter& r, const char* what, const std::string& ours, const std::string& base,
                       double target = 1.25) {
    double a = 0, b = 0;
    if (!r.time(ours, a) || !r.time(base, b) || b <= 0) return;
    if (target > 0)
        std::printf("%-28s %s / %s = %.3f  (target <= %.2f)\n", what, ours.c_str(), base.c_str(), a / b, target);
    else
        std::printf("%-28s %s / %s = %.3f\n", what, ours.c_str(), base.c_str(), a / b);
}

}  // namespace bench
