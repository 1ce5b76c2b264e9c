// Compositor::draw against the same work written as bare pixman calls, side by side in one
// run so that the machine's noise cancels. The figure that matters is the ratio, printed at
// the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Compositor.h"
#include "engine/render/Surface.h"
#include "bench/support/BenchSupport.h"

using namespace eng;
using bench::PixmanBaseline;
using bench::RatioReporter;
using bench::argb;
using bench::premul;
using bench::printRatio;

namespace {

// Times Compositor::draw on a full scene, an eraser stroke and a textured trail, each beside a
// second benchmark that does the same job another way. The scene and the stroke are set against
// pixman calls, the trail against itself drawn without the band flag. Both sides of a pair build
// their input from the same helpers, outside the timed loop. Targets are not cleared between
// iterations, so each one draws over the last. main runs everything through one RatioReporter and
// then looks the results up by benchmark name.
constexpr int kW = 1024, kH = 768;

RefPtr<Texture> texture(const std::string& name, int w, int h, uint32_t (*shade)(int, int, int, int)) {
    return make<Texture>(name, bench::shadedImage(w, h, shade));
}

uint32_t opaqueGradient(int x, int y, int w, int h) { return argb(255, x * 255 / w, y * 255 / h, 90); }
// At the scene's height of 768, rows 0 to 255 are opaque, then alpha drops by 3 a row and reaches
// 0 at row 341. The quad still spans the whole screen, so it shows what clear rows cost.
uint32_t partlyClear(int x, int y, int w, int h) {
    // Scenery over the top third, a soft ramp below, clear at the bottom.
    int a = y < h / 3 ? 255 : std::max(0, 255 - (y - h / 3) * 3);
    return premul(a, 40, 120 + x * 100 / w, 60);
}
uint32_t disc(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    double r = std::sqrt(dx * dx + dy * dy) * 2;
    // Opaque out to r = 0.9, then a thin soft rim: r = 0.95 gives 0.05 * 10 * 255, cut to 127.
    int a = r >= 1 ? 0 : r > 0.9 ? int((1 - r) * 10 * 255) : 255;
    return premul(a, 200, 90 + (x * 7) % 100, 50);
}
uint32_t softDot(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    double r = std::sqrt(dx * dx + dy * dy) * 2;
    // Unlike disc, this has no flat middle: alpha falls evenly from the centre, to 127 halfway
    // out, so nearly every visible pixel needs blending.
    int a = r >= 1 ? 0 : int((1 - r) * 255);
    return premul(a, 255, 220, 120);
}
uint32_t glyphs(int x, int y, int, int h) {
    // Of every 18 columns the first 6 are blank and the next 12 inked. In the 48-row label, ink
    // fills rows 10 to 37.
    bool ink = (x / 6) % 3 != 0 && y > h / 5 && y < h * 4 / 5;
    return ink ? argb(255, 255, 255, 255) : 0;
}
uint32_t barFill(int x, int, int, int) { return argb(255, 60, 180 + x % 50, 60); }

// The quads in list hold plain pointers, and textures keeps what they point to alive, so the two
// must stay together until the last draw.
struct Scene {
    std::vector<RefPtr<Texture>> textures;
    DrawList list;
};

// Two full-screen backgrounds, 60 sprites of 64 to 256 points (some turned or scaled), two
// labels (one tinted), 100 small additive particles (half of them scaled), a bar.
Scene makeScene() {
    Scene s;
    Random rng(7);
    // The pointer handed back is to the texture itself, not to its slot, so it stays good when the
    // vector grows.
    auto keep = [&](RefPtr<Texture> t) { s.textures.push_back(t); return t.get(); };
    auto quad = [](const Texture* t, AffineTransform m) {
        DrawQuad q;
        q.texture = t;
        q.rect = Rect(0, 0, float(t->width()), float(t->height()));
        q.transform = m;
        return q;
    };
    const Texture* bg1 = keep(texture("bg1", kW, kH, opaqueGradient));
    const Texture* bg2 = keep(texture("bg2", kW, kH, partlyClear));
    s.list.addQuad(quad(bg1, AffineTransform::identity()));
    s.list.addQuad(quad(bg2, AffineTransform::identity()));

    const int sizes[] = {64, 96, 128, 160, 192, 256};
    std::vector<const Texture*> sprites;
    for (int size : sizes) sprites.push_back(keep(texture("sprite" + std::to_string(size), size, size, disc)));
    for (int i = 0; i < 60; ++i) {
        const Texture* t = sprites[i % 6];
        // Whole coordinates, so sprites that are neither turned nor scaled sit on the pixel grid
        // and lie wholly on the screen.
        float x = float(int(rng.fraction() * (kW - t->width())));
        float y = float(int(rng.fraction() * (kH - t->height())));
        AffineTransform m = AffineTransform::translation(x, y);
        // The rotation argument runs from 18 (i = 3) to 68 (i = 53), the scale below from 0.87 (i
        // = 7) to 1.37 (i = 57).
        if (i % 10 == 3) m = m * AffineTransform::rotationCW(float(15 + i));                 // 6 turned
        else if (i % 10 == 7) m = m * AffineTransform::scaling(0.8f + 0.01f * i, 0.8f + 0.01f * i);  // 6 scaled
        DrawQuad q = quad(t, m);
        // Four sprites are faded (i = 1, 16, 31, 46) and three flipped (i = 5, 25, 45). None of
        // them is also turned or scaled, so each feature is met by itself.
        if (i % 15 == 1) q.opacity = 150;
        if (i % 20 == 5) q.flipX = true;
        s.list.addQuad(q);
    }

    const Texture* label = keep(texture("label", 320, 48, glyphs));
    DrawQuad l1 = quad(label, AffineTransform::translation(352, 700));
    l1.color = {250, 200, 40};
    s.list.addQuad(l1);
    s.list.addQuad(quad(label, AffineTransform::translation(40, 20)));

    const Texture* dot = keep(texture("particle", 24, 24, softDot));
    for (int i = 0; i < 100; ++i) {
        float x = float(300 + int(rng.fraction() * 400)), y = float(200 + int(rng.fraction() * 300));
        AffineTransform m = AffineTransform::translation(x, y);
        // Odd particles get separate factors from 0.5 to 1.5 for width and height, so most are
        // stretched unevenly.
        if (i % 2) m = m * AffineTransform::scaling(0.5f + float(rng.fraction()), 0.5f + float(rng.fraction()));
        DrawQuad q = quad(dot, m);
        q.blend = BlendFunc::additive();
        // Runs from 120 to 219, which stays within uint8_t.
        q.opacity = uint8_t(120 + i);
        s.list.addQuad(q);
    }

    const Texture* bar = keep(texture("bar", 512, 32, barFill));
    DrawQuad b = quad(bar, AffineTransform::translation(256, 60));
    b.rect = Rect(0, 0, 358, 32);  // 70 % filled
    // This makes 2 + 60 + 2 + 100 + 1 = 165 quads, the number in main's label; change both
    // together.
    s.list.addQuad(b);
    return s;
}

// Design size and pixel size are equal, so one point is one pixel and the window adds no scaling
// of its own.
const AffineTransform kWindow = Compositor::designToPixels(Size(kW, kH), kW, kH);

void BM_Scene_Compositor(benchmark::State& state) {
    Scene scene = makeScene();
    Surface target(kW, kH);
    Compositor compositor;
    for (auto _ : state) {
        compositor.draw(scene.list, target, kWindow);
        // Marks the pixels as used, so that the compiler can't drop the drawing as work without
        // effect.
        benchmark::DoNotOptimize(target.image().pixels.data());
    }
}
BENCHMARK(BM_Scene_Compositor)->Unit(benchmark::kMicrosecond);

void BM_Scene_Pixman(benchmark::State& state) {
    Scene scene = makeScene();
    Surface target(kW, kH);
    // The list is handed over before the loop, so only run() is timed, while the compositor takes
    // the list inside its timing.
    PixmanBaseline baseline(scene.list, kWindow, kW, kH);
    for (auto _ : state) {
        baseline.run(target.pixmanImage());
        benchmark::DoNotOptimize(target.image().pixels.data());
    }
}
BENCHMARK(BM_Scene_Pixman)->Unit(benchmark::kMicrosecond);

// A 500-point stroke, one 64-point eraser stamp per point, at fractional positions as a
// finger gives them.
std::vector<Vec2> strokePoints() {
    std::vector<Vec2> pts;
    // x runs from 80.3 to 940.3 in steps of about 1.7 and y stays between 134.7 and 634.7.
    // Neighbouring stamps overlap heavily, and no stamp reaches the canvas edge.
    for (int i = 0; i < 500; ++i) {
        float t = float(i) / 499.f;
        pts.push_back({80.3f + t * 860.f, 384.7f + 250.f * std::sin(t * 9.f)});
    }
    return pts;
}

void BM_Erase_Compositor(benchmark::State& state) {
    RefPtr<Texture> brush = texture("brush", 64, 64, softDot);
    std::vector<Vec2> pts = strokePoints();
    DrawList list;
    for (Vec2 p : pts) {
        DrawQuad q;
        q.texture = brush.get();
        q.rect = Rect(0, 0, 64, 64);
        // Taking off half the brush puts its middle on the point.
        q.transform = AffineTransform::translation(p.x - 32, p.y - 32);
        q.blend = BlendFunc::eraser();
        list.addQuad(q);
    }
    Surface canvas(kW, kH);
    // Whitened once: later iterations erase along a path that is already worn.
    canvas.clear({255, 255, 255, 255});
    Compositor compositor;
    for (auto _ : state) {
        compositor.draw(list, canvas, kWindow);
        benchmark::DoNotOptimize(canvas.image().pixels.data());
    }
}
BENCHMARK(BM_Erase_Compositor)->Unit(benchmark::kMicrosecond);

void BM_Erase_Pixman(benchmark::State& state) {
    RefPtr<Texture> brush = texture("brush", 64, 64, softDot);
    // Wraps the brush's own pixels without copying, so brush must outlive src. The const_cast is
    // only for pixman's signature; a source image is read, not written.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64,
                                                   const_cast<uint32_t*>(brush->image().pixels.data()), 64 * 4);
    std::vector<Vec2> pts = strokePoints();
    Surface canvas(kW, kH);
    canvas.clear({255, 255, 255, 255});
    for (auto _ : state) {
        for (Vec2 p : pts) {
            // Rounds to the nearest pixel and turns y over, as points count up from the bottom and
            // rows down from the top. The first point (80.3, 384.7) gives x = 48 and y = 768 - 353
            // - 64 = 351.
            int x = int(std::floor(p.x - 32 + 0.5f)), y = kH - int(std::floor(p.y - 32 + 0.5f)) - 64;
            // OUT_REVERSE scales the canvas by one minus the brush's alpha, so the brush's colour
            // plays no part.
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, nullptr, canvas.pixmanImage(), 0, 0, 0, 0, x, y, 64, 64);
        }
        benchmark::DoNotOptimize(canvas.image().pixels.data());
    }
    pixman_image_unref(src);
}
BENCHMARK(BM_Erase_Pixman)->Unit(benchmark::kMicrosecond);

// A trail as a motion streak lays it: 30 points along a curve, 100 points wide, alpha
// falling towards the old end, the texture stretched along it.
DrawTriangles streakBand(const Texture* tex) {
    DrawTriangles t;
    t.texture = tex;
    std::vector<Vec2> pts;
    for (int i = 0; i < 30; ++i) pts.push_back({200.f + 18.f * i, 300.f + 150.f * std::sin(i * 0.15f)});
    const float half = 50, n = float(pts.size());
    DrawVertex l0, r0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point runs from its neighbour before to its neighbour after; the ends
        // use themselves for the missing one. x always grows by 18 a point, so the length is never
        // 0.
        const Vec2 d = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
        const Vec2 normal = Vec2(-d.y, d.x) * (1 / d.length());
        // Rises from 8 at the first point to 255 at the last, so the first point is the old end.
        const uint8_t a = uint8_t(255 * (i + 1) / pts.size());
        const float v = float(tex->height()) * float(i) / (n - 1);
        const DrawVertex l1{pts[i] + normal * half, {0, v}, {255, 255, 255, a}};
        const DrawVertex r1{pts[i] - normal * half, {float(tex->width()), v}, {255, 255, 255, a}};
        // Each step adds two triangles that share the edge r0-l1. The first point has no earlier
        // pair to join, so 30 points give 29 * 2 = 58 triangles.
        if (i > 0) t.vertices.insert(t.vertices.end(), {l0, r0, l1, r0, r1, l1});
        l0 = l1;
        r0 = r1;
    }
    return t;
}

void streakBench(benchmark::State& state, bool band) {
    RefPtr<Texture> tex = texture("streak", 64, 64, softDot);
    DrawTriangles t = streakBand(tex.get());
    // The only difference between the two trail benchmarks: the vertices are the same, so their
    // ratio shows what the flag changes.
    t.band = band;
    DrawList list;
    list.addTriangles(t);
    Surface target(kW, kH);
    target.clear({40, 60, 80, 255});
    Compositor compositor;
    for (auto _ : state) {
        compositor.draw(list, target, kWindow);
        benchmark::DoNotOptimize(target.image().pixels.data());
    }
}
void BM_Streak_Band(benchmark::State& state) { streakBench(state, true); }
BENCHMARK(BM_Streak_Band)->Unit(benchmark::kMicrosecond);
void BM_Streak_Triangles(benchmark::State& state) { streakBench(state, false); }
BENCHMARK(BM_Streak_Triangles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever is left for the next line to find is
    // a mistake.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, subject first and baseline second.
    printRatio(reporter, "scene (165 quads)", "BM_Scene_Compositor", "BM_Scene_Pixman");
    printRatio(reporter, "eraser stroke (500 stamps)", "BM_Erase_Compositor", "BM_Erase_Pixman");
    // The trail through one mask against one filtered pass per triangle; no target.
    printRatio(reporter, "streak (58 triangles)", "BM_Streak_Band", "BM_Streak_Triangles", 0);
    benchmark::Shutdown();
    return 0;
}
