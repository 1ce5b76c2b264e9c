// One frame of a representative scene through the whole engine (actions, per-frame updates,
// the scene-graph visit and the compositor), against compositing the same quads with bare
// pixman calls; and the same frame for windows of other sizes, against the design-size window.
// Everything runs in one process, repetitions of the benchmarks interleaved, so that the
// machine's noise cancels; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "bench/support/BenchSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "tests/game/RealScenes.h"

using namespace eng;

namespace {

constexpr int kW = 1024, kH = 768;
constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void addTexture(const std::string& name, int w, int h, uint32_t (*shade)(int, int, int, int)) {
    Director::get().textureCache().add(name, make<Texture>(name, bench::shadedImage(w, h, shade)));
}

using bench::premul;
uint32_t sky(int x, int y, int w, int h) { return bench::argb(255, 90 + x * 60 / w, 150 + y * 80 / h, 230); }
uint32_t hills(int x, int y, int w, int h) {
    int top = h / 2 + int(40 * std::sin(x * 0.01));
    return y < top ? 0 : premul(255, 60, 150 + x * 60 / w, 70);
}
uint32_t disc(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    return std::sqrt(dx * dx + dy * dy) < 0.5 ? premul(255, 220, 120 + (x * 5) % 100, 60) : 0;
}
uint32_t dot(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    double r = std::sqrt(dx * dx + dy * dy) * 2;
    return r >= 1 ? 0 : premul(uint32_t((1 - r) * 255), 255, 230, 140);
}
uint32_t bar(int x, int, int, int) { return bench::argb(255, 60, 180 + x % 50, 60); }

HarnessOptions windowOf(int w, int h) {
    HarnessOptions o;
    o.window = Size(float(w), float(h));
    return o;
}

// Two full-screen backgrounds, 60 sprites of 64 to 256 points (a few turning or scaled, some
// moving), two labels, a particle system of 100 particles and a progress bar, on a window of
// w x h pixels. `target` is the frame as the engine composes it: at the design size.
struct SceneFixture {
    Harness harness;
    Surface target{kW, kH};
    DrawList list;
    AffineTransform window = Compositor::designToPixels(Size(kW, kH), kW, kH);

    explicit SceneFixture(int w = kW, int h = kH) : harness(windowOf(w, h)) {
        harness.launch();
        addTexture("sky.png", kW, kH, sky);
        addTexture("hills.png", kW, kH, hills);
        for (int s = 64; s <= 256; s += 64) addTexture("disc" + std::to_string(s) + ".png", s, s, disc);
        addTexture("dot.png", 16, 16, dot);
        addTexture("bar.png", 512, 32, bar);

        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer.get());
        for (const char* bg : {"sky.png", "hills.png"}) {
            auto s = Sprite::create(bg);
            s->setPosition(kW / 2.0f, kH / 2.0f);
            layer->addChild(s.get());
        }
        Random& rng = Director::get().random();
        for (int i = 0; i < 60; ++i) {
            int size = 64 * (1 + int(rng.next32() % 4));
            auto s = Sprite::create("disc" + std::to_string(size) + ".png");
            s->setPosition(float(rng.next32() % kW), float(rng.next32() % kH));
            if (i % 10 == 0) s->runAction(RepeatForever::create(RotateBy::create(4, 360).get()).get());
            if (i % 10 == 5) s->setScale(1.3f);
            if (i % 3 == 0) {
                auto there = MoveBy::create(2, {40, 0});
                auto back = there->reverse();
                s->runAction(RepeatForever::create(
                                 Sequence::create({there.get(), static_cast<FiniteTimeAction*>(back.get())}).get())
                                 .get());
            }
            layer->addChild(s.get());
        }
        for (const char* text : {"LEVEL UP", "COLLECT REWARD"}) {
            auto l = Label::createWithTTF(text, kFont, 40);
            l->enableOutline({255, 255, 255, 255}, 4);
            l->setPosition(kW / 2.0f, text[0] == 'L' ? 600.0f : 520.0f);
            layer->addChild(l.get());
        }
        ParticleDefinition def;
        def.maxParticles = 100;
        def.duration = -1;
        def.lifespan = 2;
        def.speed = 80;
        def.speedVariance = 30;
        def.angle = 90;
        def.angleVariance = 40;
        def.startSize = 16;
        def.finishSize = 8;
        def.blend = BlendFunc::additive();
        def.textureFileName = "dot.png";
        auto particles = ParticleSystem::createWithDefinition(def);
        particles->setPosition(512, 200);
        layer->addChild(particles.get());
        auto progress = ProgressTimer::create(Sprite::create("bar.png").get());
        progress->setMidpoint({0, 0.5f});
        progress->setBarChangeRate({1, 0});
        progress->setPercentage(70);
        progress->setPosition(512, 720);
        layer->addChild(progress.get());

        Director::get().runWithScene(scene.get());
        // Let the particle system fill up to its steady state.
        harness.advance(3);
    }

    void frame() {
        Director& d = Director::get();
        d.mainLoop(float(Harness::kFrame));
        list.clear();
        d.drawScene(list);
        d.compositor().draw(list, target, window);
    }
};

// What a host does each frame whatever its window: step the game and compose the frame at the
// design size (the window shows it scaled, on the host's side).
void BM_Frame_Window(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SceneFixture f(w, h);
    Director& d = Director::get();
    Surface frame(d.framePixelsWide(), d.framePixelsHigh());
    for (auto _ : state) {
        d.mainLoop(float(Harness::kFrame));
        d.drawFrame(frame);
        benchmark::DoNotOptimize(frame.image().pixels.data());
    }
    state.counters["frame_px"] = double(frame.width()) * frame.height();
}
// Windows of the design size, a tall phone and a large tablet.
BENCHMARK(BM_Frame_Window)->Args({1024, 768})->Args({1136, 640})->Args({2048, 1536})->Unit(benchmark::kMicrosecond);

// For comparison: the same frame composed straight at the window's size, which filters every
// picture whenever the window is not the design size.
void BM_Frame_AtWindowSize(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SceneFixture f(w, h);
    Director& d = Director::get();
    Surface frame(w, h);
    for (auto _ : state) {
        d.mainLoop(float(Harness::kFrame));
        d.drawFrame(frame);
        benchmark::DoNotOptimize(frame.image().pixels.data());
    }
}
BENCHMARK(BM_Frame_AtWindowSize)->Args({1136, 640})->Args({2048, 1536})->Unit(benchmark::kMicrosecond);

void BM_Frame_Engine(benchmark::State& state) {
    SceneFixture f;
    for (auto _ : state) {
        f.frame();
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
    state.counters["quads"] = double(f.list.commands().size());
}
BENCHMARK(BM_Frame_Engine)->Unit(benchmark::kMicrosecond);

void BM_Frame_PartsUpdate(benchmark::State& state) {
    SceneFixture f;
    for (auto _ : state) Director::get().mainLoop(float(Harness::kFrame));
}
BENCHMARK(BM_Frame_PartsUpdate)->Unit(benchmark::kMicrosecond);

void BM_Frame_PartsVisit(benchmark::State& state) {
    SceneFixture f;
    for (auto _ : state) {
        f.list.clear();
        Director::get().drawScene(f.list);
    }
}
BENCHMARK(BM_Frame_PartsVisit)->Unit(benchmark::kMicrosecond);

void BM_Frame_PartsComposite(benchmark::State& state) {
    SceneFixture f;
    f.frame();
    for (auto _ : state) Director::get().compositor().draw(f.list, f.target, f.window);
}
BENCHMARK(BM_Frame_PartsComposite)->Unit(benchmark::kMicrosecond);

void BM_Frame_Pixman(benchmark::State& state) {
    SceneFixture f;
    f.frame();
    bench::PixmanBaseline baseline(f.list, f.window, kW, kH);
    for (auto _ : state) {
        baseline.run(f.target.pixmanImage());
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
}
BENCHMARK(BM_Frame_Pixman)->Unit(benchmark::kMicrosecond);

// Real scenes of the built pack, skeletons included: one frame through the engine (update,
// visit, clear and compositor) against the same frame's draw list, quads and triangles, as
// bare pixman calls over a cleared target.
constexpr realscenes::Which kScenes[] = {realscenes::Which::Title, realscenes::Which::HospitalRoom,
                                         realscenes::Which::Dressup};

struct RealSceneFixture {
    Harness harness{realscenes::options(PW_ASSETS)};
    Surface target{kW, kH};
    DrawList list;
    AffineTransform window = Compositor::designToPixels(Size(kW, kH), kW, kH);
    bool ok = false;

    explicit RealSceneFixture(realscenes::Which which) { ok = realscenes::bringOn(harness, which); }

    void frame() {
        Director& d = Director::get();
        d.mainLoop(float(Harness::kFrame));
        d.drawFrame(target);
    }
    // The draw list of the scene as it stands.
    void capture() {
        list.clear();
        Director::get().drawScene(list);
    }
};

void BM_Scene_Engine(benchmark::State& state) {
    RealSceneFixture f(kScenes[state.range(0)]);
    if (!f.ok) return state.SkipWithError("the scene did not build");
    for (auto _ : state) {
        f.frame();
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
    f.capture();
    state.counters["commands"] = double(f.list.commands().size());
}
BENCHMARK(BM_Scene_Engine)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same frame with the compositor's fast paths off: what they save.
void BM_Scene_General(benchmark::State& state) {
    RealSceneFixture f(kScenes[state.range(0)]);
    if (!f.ok) return state.SkipWithError("the scene did not build");
    Director::get().compositor().setFastPaths(false);
    for (auto _ : state) {
        f.frame();
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
    Director::get().compositor().setFastPaths(true);
}
BENCHMARK(BM_Scene_General)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The compositor alone on the captured list, for comparison.
void BM_Scene_Composite(benchmark::State& state) {
    RealSceneFixture f(kScenes[state.range(0)]);
    if (!f.ok) return state.SkipWithError("the scene did not build");
    f.capture();
    Compositor& c = Director::get().compositor();
    for (auto _ : state) {
        f.target.clear({0, 0, 0, 255});
        c.draw(f.list, f.target, f.window);
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
}
BENCHMARK(BM_Scene_Composite)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Scene_Pixman(benchmark::State& state) {
    RealSceneFixture f(kScenes[state.range(0)]);
    if (!f.ok) return state.SkipWithError("the scene did not build");
    f.capture();
    bench::PixmanBaseline baseline(f.list, f.window, kW, kH);
    for (auto _ : state) {
        f.target.clear({0, 0, 0, 255});
        baseline.run(f.target.pixmanImage());
        benchmark::DoNotOptimize(f.target.image().pixels.data());
    }
    state.counters["calls"] = double(baseline.calls());
}
BENCHMARK(BM_Scene_Pixman)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Each real scene's frame, as the engine draws it and as the baseline does, into DIR.
bool writeSceneShots(const std::string& dir) {
    bool ok = true;
    for (realscenes::Which w : kScenes) {
        RealSceneFixture f(w);
        if (!f.ok) return false;
        f.frame();
        ok = savePng(f.target.image(), dir + "/" + realscenes::nameOf(w) + "_engine.png") && ok;
        f.capture();
        bench::PixmanBaseline baseline(f.list, f.window, kW, kH);
        f.target.clear({0, 0, 0, 255});
        baseline.run(f.target.pixmanImage());
        ok = savePng(f.target.image(), dir + "/" + realscenes::nameOf(w) + "_pixman.png") && ok;
    }
    return ok;
}

// Microseconds per call of `draw`, over 50 calls.
template <class F>
double perCall(F draw) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) draw();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 50;
}

int profileScene(int which) {
    RealSceneFixture f(kScenes[which]);
    if (!f.ok) return 1;
    f.capture();
    Compositor& c = Director::get().compositor();
    std::printf("kind picture                                  general     fast   pixman\n");
    for (const DrawCommand& cmd : f.list.commands()) {
        DrawList one;
        if (cmd.kind == DrawCommand::Kind::Quad)
            one.addQuad(cmd.quad);
        else
            one.addTriangles(cmd.triangles);
        c.setFastPaths(false);
        const double general = perCall([&] { c.draw(one, f.target, f.window); });
        c.setFastPaths(true);
        const double fast = perCall([&] { c.draw(one, f.target, f.window); });
        bench::PixmanBaseline baseline(one, f.window, kW, kH);
        const double pixman = perCall([&] { baseline.run(f.target.pixmanImage()); });
        const bool quad = cmd.kind == DrawCommand::Kind::Quad;
        const Texture* tex = quad ? cmd.quad.texture : cmd.triangles.texture;
        const std::string name = tex ? tex->name().substr(tex->name().rfind('/') + 1) : "-";
        std::printf("%-4s %-40s %8.1f %8.1f %8.1f\n", quad ? "quad" : "tris", name.c_str(), general, fast, pixman);
    }
    return 0;
}

// The real scenes in strict alternation, run by run: for each scene the frame drawn by the
// engine (visit, clear and compositor), the same with the fast paths off, the game's update,
// and the captured draw list through bare pixman.
int alternateScenes(int rounds) {
    std::vector<std::pair<std::string, double>> goals;
    for (realscenes::Which which : kScenes) {
        RealSceneFixture f(which);
        if (!f.ok) return 1;
        f.capture();
        bench::PixmanBaseline baseline(f.list, f.window, kW, kH);
        Surface bare(kW, kH);
        Compositor& c = Director::get().compositor();
        const std::string n = realscenes::nameOf(which);
        std::vector<bench::Job> jobs;
        // The game steps once a round, in a job of its own, so that the frame drawn with and
        // without the fast paths in one round is the same frame: a scene's frames differ in
        // cost, and stepping in the drawing jobs would hand the costly ones to one of them.
        jobs.push_back({"engine " + n, [&] { Director::get().drawFrame(f.target); }, {}, [&] { c.setFastPaths(true); }});
        jobs.push_back({"no fast paths " + n, [&] { Director::get().drawFrame(f.target); }, {},
                        [&] { c.setFastPaths(false); }});
        jobs.push_back({"update " + n, [&] { Director::get().mainLoop(float(Harness::kFrame)); }, {},
                        [&] { c.setFastPaths(true); }});
        jobs.push_back({"pixman " + n, [&] {
                            bare.clear({0, 0, 0, 255});
                            baseline.run(bare.pixmanImage());
                        }});
        bench::alternate(jobs, rounds);
        c.setFastPaths(true);
        bench::printJobs(jobs);
        bench::printJobRatio(jobs, ("scene " + n).c_str(), "engine " + n, "pixman " + n, 1.25);
        bench::printJobRatio(jobs, ("scene " + n + ", no fast paths").c_str(), "no fast paths " + n, "pixman " + n, 0);
        bench::printJobRatio(jobs, ("scene " + n + ", the update").c_str(), "update " + n, "pixman " + n, 0);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // `--shot FILE` writes one frame of the scene as PNG instead of measuring, so the scene
    // the figures come from can be looked at.
    if (argc == 3 && std::string(argv[1]) == "--shot") {
        SceneFixture f;
        f.frame();
        return savePng(f.target.image(), argv[2]) ? 0 : 1;
    }
    // `--profile N`: each command of real scene N (0 title, 1 Hospital room, 2 dress-up)
    // drawn alone through the general paths, the fast paths and bare pixman, in microseconds.
    if (argc == 3 && std::string(argv[1]) == "--profile") return profileScene(std::atoi(argv[2]) % 3);
    // `--scenes [--rounds N]`: the real scenes alone, subject and baseline alternating run by run.
    if (argc >= 2 && std::string(argv[1]) == "--scenes") return alternateScenes(bench::roundsArg(argc, argv, 100));
    // `--frames N fast|general`: 300 frames of real scene N, for a profiler to look at.
    if (argc == 4 && std::string(argv[1]) == "--frames") {
        RealSceneFixture f(kScenes[std::atoi(argv[2]) % 3]);
        Director::get().compositor().setFastPaths(std::string(argv[3]) == "fast");
        for (int i = 0; i < 300; ++i) f.frame();
        return 0;
    }
    // `--scene-shots DIR`: the real scenes' frames, the engine's and the baseline's.
    if (argc == 3 && std::string(argv[1]) == "--scene-shots") return writeSceneShots(argv[2]) ? 0 : 1;
    // Subject and baseline alternate: repetitions of all the benchmarks are interleaved, so a
    // slow spell of the machine hits every size alike. Given on the command line, the flag wins.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "frame (update + draw)", "BM_Frame_Engine", "BM_Frame_Pixman");
    for (int i = 0; i < 3; ++i) {
        const std::string n = "/" + std::to_string(i), what = std::string("scene ") + realscenes::nameOf(kScenes[i]);
        bench::printRatio(reporter, what.c_str(), "BM_Scene_Engine" + n, "BM_Scene_Pixman" + n);
        bench::printRatio(reporter, (what + ", compositor").c_str(), "BM_Scene_Composite" + n, "BM_Scene_Pixman" + n, 0);
        bench::printRatio(reporter, (what + ", no fast paths").c_str(), "BM_Scene_General" + n, "BM_Scene_Pixman" + n, 0);
    }
    bench::printRatio(reporter, "frame, 1136 x 640 window", "BM_Frame_Window/1136/640", "BM_Frame_Window/1024/768", 1.1);
    bench::printRatio(reporter, "frame, 2048 x 1536 window", "BM_Frame_Window/2048/1536", "BM_Frame_Window/1024/768",
                      1.1);
    // What composing at the window's size would cost instead; no target.
    bench::printRatio(reporter, "composed at 1136 x 640", "BM_Frame_AtWindowSize/1136/640", "BM_Frame_Window/1136/640",
                      0);
    bench::printRatio(reporter, "composed at 2048 x 1536", "BM_Frame_AtWindowSize/2048/1536",
                      "BM_Frame_Window/2048/1536", 0);
    benchmark::Shutdown();
    return 0;
}
