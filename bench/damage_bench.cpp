// What a frame costs to draw with damage tracking (only what changed since the last frame is
// cleared and composed again) against a full redraw, on the idle title screen and in the
// Hospital's doctor's room with the girl breathing and blinking. Each iteration plays one frame
// (not timed) and times drawing it. The repetitions of the four benchmarks are interleaved, so
// subject and baseline alternate run by run and the machine's drift cancels; the ratios are
// printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Director.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/NodeTargets.h"
#include "game/shell/GameHooks.h"

using namespace eng;

namespace {

enum class Place { Title, HospitalRoom };

void tapPicture(Harness& h, const std::string& picture) {
    const PictureChoice c = choosePicture(h.spritesShowing(picture), Director::get().getWinSize());
    if (!c.sprite) return;
    h.tap(pointInBox(c.box, {0.5f, 0.5f}, {0, 0}, Director::get().getWinSize()));
}

// The game launched and walked to `place`, as the scenarios walk there; then left to settle.
std::unique_ptr<Harness> at(Place place) {
    HarnessOptions o;
    o.assetsDir = PW_ASSETS;
    o.hooks = pemblewickHooks();
    auto h = std::make_unique<Harness>(o);
    h->launch();
    h->advance(5);
    if (place == Place::HospitalRoom) {
        tapPicture(*h, "Mainscreen_Play.png");
        h->advance(2.2);
        tapPicture(*h, "LevelScreen_Level4.png");
        h->advance(3.8);
        tapPicture(*h, "Indication2.png");
        h->advance(3);
    }
    return h;
}

const char* sceneOf(Place place) { return place == Place::Title ? "MainScreen" : "P2_Docter_view"; }

void drawFrames(benchmark::State& state, Place place, bool tracked) {
    auto h = at(place);
    if (h->sceneName() != sceneOf(place)) {
        state.SkipWithError(("the walk ended in " + h->sceneName() + ", not " + sceneOf(place)).c_str());
        return;
    }
    Director& d = Director::get();
    Surface frame(d.framePixelsWide(), d.framePixelsHigh());
    DamageTracker damage;
    d.drawFrame(frame, damage);
    int64_t damaged = 0, boxes = 0, pieces = 0;
    for (auto _ : state) {
        h->frame();
        const auto start = std::chrono::steady_clock::now();
        if (tracked) d.drawFrame(frame, damage);
        else d.drawFrame(frame);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame.image().pixels.data());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (tracked) {
            damaged += damage.damage().area();
            boxes += int64_t(damage.damage().boxes().size());
            pieces += int64_t(damage.damage().disjoint().size());
        }
    }
    if (tracked && state.iterations() > 0) {
        const double n = double(state.iterations());
        state.counters["damaged_share"] = double(damaged) / n / (double(frame.width()) * frame.height());
        // Boxes as merged (what the window uploads) and as drawn (disjoint bands of them).
        state.counters["boxes"] = double(boxes) / n;
        state.counters["drawn_boxes"] = double(pieces) / n;
    }
}

void BM_Damage_Title(benchmark::State& s) { drawFrames(s, Place::Title, true); }
void BM_Full_Title(benchmark::State& s) { drawFrames(s, Place::Title, false); }
void BM_Damage_Hospital(benchmark::State& s) { drawFrames(s, Place::HospitalRoom, true); }
void BM_Full_Hospital(benchmark::State& s) { drawFrames(s, Place::HospitalRoom, false); }
BENCHMARK(BM_Damage_Title)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Full_Title)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Damage_Hospital)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Full_Hospital)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    // `--shot PLACE FILE` (title or hospital) writes the frame measured as PNG instead.
    if (argc == 4 && std::string(argv[1]) == "--shot") {
        auto h = at(std::string(argv[2]) == "hospital" ? Place::HospitalRoom : Place::Title);
        Surface frame(Director::get().framePixelsWide(), Director::get().framePixelsHigh());
        Director::get().drawFrame(frame);
        return savePng(frame.image(), argv[3]) ? 0 : 1;
    }
    // Interleaved repetitions, five unless the command line says otherwise (its flags win).
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "idle title, damage / full", "BM_Damage_Title", "BM_Full_Title", 0.25);
    bench::printRatio(reporter, "Hospital room, damage / full", "BM_Damage_Hospital", "BM_Full_Hospital", 0);
    benchmark::Shutdown();
    return 0;
}
