// The Kitchen's first four scenes played headless on the manual clock, each in its busiest
// steady state: the boy and a bread carried round the toaster, slices falling past a plate
// that is slid along, the loaded knife rubbing the butter canvas, fruit thrown past a finger
// that draws the blade trail. The "x_real_time" counter is game seconds per wall second: the
// scenes must play at least 200 times faster than real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/shell/GameHooks.h"

namespace {

std::unique_ptr<eng::Harness> launched() {
    eng::HarnessOptions o;
    o.assetsDir = PW_ASSETS;
    o.hooks = pemblewickHooks();
    auto h = std::make_unique<eng::Harness>(o);
    h->launch();
    h->advance(3);
    return h;
}

template <class View>
void runScene(eng::Harness& h) {
    eng::RefPtr<eng::Scene> scene = View::scene();
    eng::Director::get().runWithScene(scene.get());
    h.frame();
}

// One second of play: the finger goes round a circle of radius r about `centre`.
void circleSecond(eng::Harness& h, eng::Vec2 centre, float r, double& angle) {
    for (int f = 0; f < 60; ++f) {
        angle += 0.15;
        h.move(centre + eng::Vec2(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle))));
        h.frame();
    }
}

void report(benchmark::State& state) {
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Toaster(benchmark::State& state) {
    auto h = launched();
    runScene<ToastBreadView>(*h);
    // Bread 2 held and carried round above the table, clear of its slot.
    h->down(ToastBreadView::kBreadRest[2]);
    h->frame();
    double angle = 0;
    for (auto _ : state) circleSecond(*h, {620, 450}, 80, angle);
    report(state);
}

void BM_BreadCollect(benchmark::State& state) {
    auto h = launched();
    runScene<Kitchen_View_BreadCollect>(*h);
    // The plate held and slid to and fro left of the table, where no slice is caught, so the
    // scene keeps making slices for as long as the benchmark runs.
    h->down(Kitchen_View_BreadCollect::kPlateAt);
    h->frame();
    double angle = 0;
    for (auto _ : state) circleSecond(*h, {-300, 184}, 150, angle);
    report(state);
}

void BM_ButterApply(benchmark::State& state) {
    auto h = launched();
    runScene<Kitchen_View_ButterApply>(*h);
    h->down(Kitchen_View_ButterApply::kKnifeRest);
    h->frame();
    h->move(Kitchen_View_ButterApply::kScoopAt + Kitchen_View_ButterApply::kButterBelowFinger);
    h->frame();
    // The loaded knife rubs the canvas above the slices, where no check point lies: every move
    // stamps a stroke and the task never ends.
    double angle = 0;
    for (auto _ : state) circleSecond(*h, {660, 640}, 60, angle);
    report(state);
}

void BM_FruitCollect(benchmark::State& state) {
    auto h = launched();
    runScene<Kitchen_View_FruitCollect>(*h);
    // A finger down and circling within ten points of where it came down: the trail is drawn
    // and every fruit tested, but nothing is cut and the throws go on.
    h->down({512, 400});
    h->frame();
    double angle = 0;
    for (auto _ : state) circleSecond(*h, {512, 400}, 4, angle);
    report(state);
}

}  // namespace

BENCHMARK(BM_Toaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreadCollect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButterApply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FruitCollect)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
