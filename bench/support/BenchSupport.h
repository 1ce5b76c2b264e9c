#pragma once
// Shared by the benchmarks: shaded test pictures, a draw list replayed as bare pixman calls (the
// baseline that every engine-side figure is compared with), and a reporter that prints ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <algorithm>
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
// everything precomputed would issue each frame.
class PixmanBaseline {
public:
    PixmanBaseline(const DrawList& list, const AffineTransform& designToTarget, int w, int h) : kW(w), kH(h) {
        for (const DrawCommand& c : list.commands()) add(c.quad, designToTarget);
    }
    ~PixmanBaseline() {
        for (Call& c : calls_) {
            pixman_image_unref(c.src);
            if (c.mask) pixman_image_unref(c.mask);
        }
    }
    PixmanBaseline(const PixmanBaseline&) = delete;
    PixmanBaseline& operator=(const PixmanBaseline&) = delete;

    void run(pixman_image_t* dst) const {
        for (const Call& c : calls_)
            pixman_image_composite32(c.op, c.src, c.mask, dst, c.sx, c.sy, 0, 0, c.x, c.y, c.w, c.h);
    }

private:
    struct Call {
        pixman_op_t op;
        pixman_image_t* src;
        pixman_image_t* mask;
        int sx, sy, x, y, w, h;
    };

    void add(const DrawQuad& q, const AffineTransform& d) {
        const Texture& t = *q.texture;
        const int rw = int(q.rect.size.width), rh = int(q.rect.size.height);
        const uint32_t* base = t.image().pixels.data();
        if (!(q.color == Color3B{})) {
            tinted_.emplace_back(t.image().pixels.begin(), t.image().pixels.end());
            for (uint32_t& p : tinted_.back()) {
                uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                p = argb(a, r * q.color.r / 255, g * q.color.g / 255, b * q.color.b / 255);
            }
            base = tinted_.back().data();
        }
        Call c{};
        c.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh, const_cast<uint32_t*>(base), t.width() * 4);
        const pixman_color_t alpha{0, 0, 0, uint16_t(q.opacity * 257)};
        c.mask = q.opacity == 255 ? nullptr : pixman_image_create_solid_fill(&alpha);
        c.op = q.blend == BlendFunc::additive() ? PIXMAN_OP_ADD
               : q.blend == BlendFunc::eraser() ? PIXMAN_OP_OUT_REVERSE
                                                : PIXMAN_OP_OVER;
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
