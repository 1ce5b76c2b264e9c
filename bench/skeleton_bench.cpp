// A skeleton's animation state with a long queue (the title screen queues a thousand idle
// passes at once) against the same skeleton with nothing queued: the queue must cost
// nothing noticeable per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

using namespace eng;

namespace {

RefPtr<SkeletonData> chain() {
    std::string dir = std::string(PW_BENCH_DATA) + "/skeleton/";
    return SkeletonData::load(dir + "chain.json", dir + "chain.atlas", 1.0f, [](const std::string& name) {
        Image img;
        img.width = img.height = 64;
        img.pixels.assign(64 * 64, 0xffffffffu);
        return make<Texture>(name, std::move(img));
    });
}

void BM_AnimationFrame(benchmark::State& state) {
    RefPtr<SkeletonData> data = chain();
    RefPtr<Skeleton> skeleton = make<Skeleton>(data);
    AnimationState anim(data);
    anim.setAnimation(0, "idle", false);
    const size_t queued = size_t(state.range(0));
    for (size_t i = 0; i < queued; ++i) anim.addAnimation(0, i % 2 ? "wave" : "idle", false, 0);
    for (auto _ : state) {
        // Entries fall due as time passes; keep the queue at its length, off the clock.
        if (anim.queuedCount(0) < queued) {
            state.PauseTiming();
            while (anim.queuedCount(0) < queued) anim.addAnimation(0, "wave", false, 0);
            state.ResumeTiming();
        }
        anim.update(1.0f / 60);
        anim.apply(*skeleton);
        skeleton->updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.get());
    }
}
BENCHMARK(BM_AnimationFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
