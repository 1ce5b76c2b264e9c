// Stamping an eraser brush along a stroke through the game's canvas, at the layout factor of a
// 1136 x 640 screen (0.971) and at 1, against bare pixman stamping the unscaled brush at whole
// pixels. The brush is scaled once per canvas, so the factor must not change the cost. Subject
// and baseline alternate run by run; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Director.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/toolkit/EraseCanvas.h"

using namespace eng;

namespace {

constexpr int kW = 1024, kH = 768, kBrush = 64, kStamps = 500;

uint32_t softDot(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    double r = std::sqrt(dx * dx + dy * dy) * 2;
    int a = r >= 1 ? 0 : int((1 - r) * 255);
    return bench::premul(a, 255, 220, 120);
}

// The stroke: from (100.3, 300.6) to just over 500 points further right, where a finger
// moving fast across the canvas puts its stamps, one a point.
const Vec2 kFrom{100.3f, 300.6f}, kTo{100.3f + kStamps + 0.5f, 300.6f};

struct CanvasFixture {
    Harness harness{HarnessOptions{}};
    RefPtr<EraseCanvas> canvas;

    explicit CanvasFixture(float factor) {
        harness.launch();
        Director::get().textureCache().add("brush.png", make<Texture>("brush.png", bench::shadedImage(kBrush, kBrush, softDot)));
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer.get());
        Director::get().runWithScene(scene.get());
        harness.frame();
        canvas = EraseCanvas::create(layer.get(), 0, Size(kW, kH), {kW / 2.0f, kH / 2.0f}, EraseCanvas::Stroke::WholePoints);
        canvas->setBrush(EraseCanvas::makeBrush(layer.get(), "brush.png", -1, factor, factor));
        canvas->clear({255, 255, 255, 255});
    }
};

void BM_Stamp_Canvas(benchmark::State& state) {
    CanvasFixture f(float(state.range(0)) / 1000.0f);
    int stamps = 0;
    for (auto _ : state) {
        stamps = f.canvas->stroke(kTo, kFrom, {0, 0});
        benchmark::DoNotOptimize(f.canvas->getTexture()->image().pixels.data());
    }
    state.counters["stamps"] = stamps;
}
BENCHMARK(BM_Stamp_Canvas)->Arg(971)->Arg(1000)->Unit(benchmark::kMicrosecond);

// For comparison: the brush at 0.971 filtered at every stamp, as the compositor draws a
// scaled sprite.
void BM_Stamp_Filtered(benchmark::State& state) {
    CanvasFixture f(0.971f);
    Sprite* brush = f.canvas->brush();
    for (auto _ : state) {
        f.canvas->begin();
        for (int i = 0; i < kStamps; ++i) {
            brush->setPosition(kTo + (kFrom - kTo) * (float(i) / kFrom.distance(kTo)));
            f.canvas->visit(brush);
        }
        f.canvas->end();
        benchmark::DoNotOptimize(f.canvas->getTexture()->image().pixels.data());
    }
}
BENCHMARK(BM_Stamp_Filtered)->Unit(benchmark::kMicrosecond);

// Bare pixman: the unscaled brush laid at whole pixels along the same stroke.
void BM_Stamp_Pixman(benchmark::State& state) {
    Image brush = bench::shadedImage(kBrush, kBrush, softDot);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kBrush, kBrush, brush.pixels.data(), kBrush * 4);
    Surface canvas(kW, kH);
    canvas.clear({255, 255, 255, 255});
    const float d = kFrom.distance(kTo);
    for (auto _ : state) {
        for (int i = 0; i < kStamps; ++i) {
            const Vec2 p = kTo + (kFrom - kTo) * (float(i) / d);
            const int x = int(std::lround(p.x - kBrush / 2.0f)), y = kH - int(std::lround(p.y - kBrush / 2.0f)) - kBrush;
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, nullptr, canvas.pixmanImage(), 0, 0, 0, 0, x, y, kBrush,
                                     kBrush);
        }
        benchmark::DoNotOptimize(canvas.image().pixels.data());
    }
    pixman_image_unref(src);
}
BENCHMARK(BM_Stamp_Pixman)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "stamping at 0.971", "BM_Stamp_Canvas/971", "BM_Stamp_Pixman");
    bench::printRatio(reporter, "stamping at 1", "BM_Stamp_Canvas/1000", "BM_Stamp_Pixman");
    bench::printRatio(reporter, "filtered at 0.971", "BM_Stamp_Filtered", "BM_Stamp_Pixman", 0);
    benchmark::Shutdown();
    return 0;
}
