#include "host/soak/SoakRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/ScenarioRunner.h"
#include "host/soak/LogWatch.h"
#include "host/soak/MemoryCheck.h"
#include "host/soak/Monkey.h"
#include "host/soak/SoakGuide.h"

namespace pwhost {

namespace fs = std::filesystem;

SoakPlan SoakPlan::forSeconds(double gameSeconds) {
    SoakPlan p;
    p.gameSeconds = gameSeconds;
    // An hour makes rounds of about ten minutes; a short run still makes three rounds.
    p.visitSeconds = std::clamp(gameSeconds / 100, 3.0, 40.0);
    return p;
}

namespace {

// The scenario that plays each map choice as a child would, from the title screen.
const std::map<int, const char*>& guidedScenarios() {
    static const std::map<int, const char*> kFiles = {{1, "hospital_level.scn"},
                                                       {2, "kitchen_level.scn"},
                                                       {3, "desk_level.scn"},
                                                       {4, "sticker_book.scn"},
                                                       {5, "tea_level.scn"}};
    return kFiles;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Seeds next to each other must not give the monkey overlapping runs of numbers.
uint64_t mixed(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

size_t countNodes(eng::Node* n) {
    size_t c = 1;
    for (const auto& k : n->getChildren()) c += countNodes(k.get());
    return c;
}

class Soak {
public:
    Soak(const CommandLine& cl, const std::string& scenarioDir, eng::GameHooks hooks)
        : cl_(cl), plan_(SoakPlan::forSeconds(cl.soakSeconds.value_or(600))), seed_(cl.seed.value_or(1)) {
        eng::HarnessOptions o;
        o.assetsDir = cl.assetsDir;
        o.dataDir = cl.dataDir;
        if (cl.window) o.window = *cl.window;
        if (cl.language) o.language = *cl.language;
        o.seed = seed_;
        o.hooks = std::move(hooks);
        harness_ = std::make_unique<eng::Harness>(o);
        monkey_ = std::make_unique<Monkey>(*harness_, mixed(seed_));
        guide_ = std::make_unique<SoakGuide>(*harness_, *monkey_);
        for (const auto& [choice, file] : guidedScenarios()) {
            const fs::path p = fs::path(scenarioDir) / file;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) guided_[choice] = {p.string(), readText(p)};
        }
    }

    int run();

private:
    void where(const std::string& what) {
        watch_.setContext("seed " + std::to_string(seed_) + ", round " + std::to_string(round_) + ", " + what +
                          ", game time " + std::to_string(static_cast<long>(monkey_->frameCount() / 60)) +
                          " s, last action " + monkey_->lastAction());
    }
    void sample() {
        peak_ = std::max(peak_, residentKiB());
        peakHeap_ = std::max(peakHeap_, heapInUseKiB());
    }
    void photoWatch() {
        const bool open = harness_->hasOverlay("CameraView");
        if (open && !cameraOpen_) ++photos_;
        cameraOpen_ = open;
    }
    void shot(const std::string& name) {
        if (cl_.shotsDir.empty()) return;
        harness_->shot((fs::path(cl_.shotsDir) / name).string());
    }
    void visit(int choice);
    void playGuided(int choice);
    MemorySample measure();

    const CommandLine& cl_;
    SoakPlan plan_;
    uint64_t seed_;
    LogWatch watch_;  // before the harness: the launch's own lines count too
    std::unique_ptr<eng::Harness> harness_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<SoakGuide> guide_;
    std::map<int, std::pair<std::string, std::string>> guided_;
    int round_ = 0;
    size_t peak_ = 0, peakHeap_ = 0;
    int photos_ = 0;
    bool cameraOpen_ = false;
    int levelsEntered_ = 0, walks_ = 0, missedLevels_ = 0, guidedRuns_ = 0;
    std::map<std::string, int> scenesSeen_;
};

void Soak::playGuided(int choice) {
    auto it = guided_.find(choice);
    if (it == guided_.end() || !guide_->toTitle()) return;
    ++guidedRuns_;
    where("level " + std::to_string(choice) + " as its scenario plays it");
    eng::ScenarioRunner runner(harness_->options());
    const uint64_t framesBefore = eng::Director::get().frames();
    const long monkeyBefore = monkey_->frameCount();
    long line = 0;
    // Most runs keep to the child's path under interruptions, so that the later scenes and
    // the photos come; some have the monkey grab the screen now and then.
    const bool rough = monkey_->fraction() < 0.4;
    runner.playInputs(*harness_, it->second.second, it->second.first, [&] {
        photoWatch();
        if (++line % 8 == 0) {
            sample();
            ++scenesSeen_[harness_->sceneName()];
        }
        const double r = monkey_->fraction();
        if (r < 0.03) monkey_->interrupt();
        else if (rough && r < 0.03 + 0.01) monkey_->act();
    });
    // Where the path ends at a camera, more photos: each one adds to the overlay's strip.
    for (int i = monkey_->between(2, 6); i > 0 && guide_->tapPicture("Camera.png"); --i) {
        monkey_->frames(monkey_->between(60, 150));
        photoWatch();
        guide_->tapPicture(SoakGuide::kPrevPicture);
        monkey_->frames(30);
        photoWatch();
        if (monkey_->fraction() < 0.5) monkey_->interrupt();
    }
    // The monkey counted its own cuts already; the scenario's frames are the rest.
    monkey_->countFrames(static_cast<long>(eng::Director::get().frames() - framesBefore) - (monkey_->frameCount() - monkeyBefore));
}

void Soak::visit(int choice) {
    const std::string name = "round " + std::to_string(round_) + " level " + std::to_string(choice);
    if ((round_ + choice) % 2 == 0) playGuided(choice);
    where(name + " from the map");
    if (!guide_->toLevelMap() || !guide_->openLevel(choice)) {
        ++missedLevels_;
        std::fprintf(stderr, "soak: %s: could not open the level from the map\n", name.c_str());
        return;
    }
    ++levelsEntered_;
    shot("r" + std::to_string(round_) + "_level" + std::to_string(choice) + ".png");
    monkey_->play(plan_.visitSeconds);
    // The neighbours through the panel, when the monkey left the level standing.
    for (bool next : {true, false}) {
        where(name + (next ? ", next level" : ", previous level"));
        if (guide_->walk(next)) {
            ++walks_;
            monkey_->play(plan_.visitSeconds / 2);
        }
    }
    shot("r" + std::to_string(round_) + "_level" + std::to_string(choice) + "_after.png");
}

MemorySample Soak::measure() {
    where("end of the round, on the map");
    // A level chosen on the map just before may still open while the map settles: settled
    // means still on the map three seconds later.
    for (int tries = 0; tries < 4; ++tries) {
        guide_->toLevelMap();
        monkey_->frames(180);
        if (guide_->settledScene() == SoakGuide::kMapScene) break;
    }
    eng::Director& d = eng::Director::get();
    // The harness writes down every sound and host call for scenarios to check; the soak
    // checks none, and the lists are the harness's memory, not the game's.
    if (eng::RecordingAudioEngine* audio = harness_->audio()) audio->clear();
    harness_->native().clearCalls();
    // What only the cache still holds is not the game's: a level walk drops it as well.
    d.textureCache().removeUnused();
    MemorySample m;
    m.rssKiB = residentKiB();
    m.peakRssKiB = std::max(peak_, m.rssKiB);
    m.heapKiB = heapInUseKiB();
    m.peakHeapKiB = std::max(peakHeap_, m.heapKiB);
    m.textures = d.textureCache().size();
    m.textureKiB = d.textureCache().pixelBytes() / 1024;
    if (eng::Scene* s = harness_->runningScene()) m.nodes = countNodes(s);
    return m;
}

int Soak::run() {
    if (!cl_.shotsDir.empty()) {
        std::error_code ec;
        fs::create_directories(cl_.shotsDir, ec);
    }
    if (!harness_->launch()) {
        std::fprintf(stderr, "soak: the game did not launch\n");
        return 1;
    }
    monkey_->setTicker(600, [this] {
        sample();
        photoWatch();
        ++scenesSeen_[harness_->sceneName()];
    });
    std::printf("soak: seed %llu, %.0f s of game time, visits of %.1f s, %zu level scenarios to follow\n",
                static_cast<unsigned long long>(seed_), plan_.gameSeconds, plan_.visitSeconds, guided_.size());
    std::printf("%-6s %9s %9s %9s %9s %8s %11s %6s %6s %7s  %s\n", "round", "heap KiB", "peak", "rss KiB", "peak",
                "textures", "texture KiB", "nodes", "photos", "game s", "scene");
    std::vector<MemorySample> rounds;
    const long totalFrames = std::lround(plan_.gameSeconds / eng::Harness::kFrame);
    while (monkey_->frameCount() < totalFrames || round_ < plan_.minRounds) {
        ++round_;
        peak_ = peakHeap_ = 0;
        where("the title");
        if (guide_->toTitle()) monkey_->play(plan_.visitSeconds / 2);
        for (int choice = 1; choice <= 5; ++choice) visit(choice);
        rounds.push_back(measure());
        const MemorySample& m = rounds.back();
        std::printf("%-6d %9zu %9zu %9zu %9zu %8zu %11zu %6zu %6d %7ld  %s\n", round_, m.heapKiB, m.peakHeapKiB,
                    m.rssKiB, m.peakRssKiB, m.textures, m.textureKiB, m.nodes, photos_, monkey_->frameCount() / 60,
                    harness_->sceneName().c_str());
        std::fflush(stdout);
    }
    const Monkey::Counts& c = monkey_->counts();
    std::printf("soak: %d rounds, %ld s of game time; %d levels entered from the map, %d missed, %d panel walks, "
                "%d played as their scenarios, %d photos, %d restarts\n",
                round_, monkey_->frameCount() / 60, levelsEntered_, missedLevels_, walks_, guidedRuns_, photos_,
                guide_->restarts());
    std::printf("soak: %zu taps, %zu drags, %zu rubs, %zu pinches, %zu back keys, %zu trips to the background, "
                "%zu host calls, %zu waits, %zu frames drawn\n",
                c.taps, c.drags, c.rubs, c.pinches, c.backs, c.backgrounds, c.hostCalls, c.waits, c.drawn);
    std::string scenes;
    for (const auto& [scene, n] : scenesSeen_) scenes += " " + (scene.empty() ? std::string("(none)") : scene);
    std::printf("soak: scenes seen:%s\n", scenes.c_str());
    for (const auto& [prefix, n] : watch_.allowedSeen()) std::printf("soak: allowed %zux: %s...\n", n, prefix.c_str());

    int status = 0;
    // Under AddressSanitizer the resident set keeps what the sanitizer holds back; it is
    // shown, and the heap's own count is judged.
    const MemoryVerdict v = judgeRounds(rounds, residentSetIsFair());
    if (!v.ok) {
        std::fprintf(stderr, "soak: FAIL: memory grew: %s\n", v.why.c_str());
        status = 1;
    }
    if (!watch_.unexpected().empty()) {
        std::fprintf(stderr, "soak: FAIL: %zu unexpected log lines (above)\n", watch_.unexpected().size());
        status = 1;
    }
    if (levelsEntered_ == 0) {
        std::fprintf(stderr, "soak: FAIL: no level could be opened from the map\n");
        status = 1;
    }
    if (status == 0) std::printf("soak: ok\n");
    // The harness goes before the watch: the game's last lines are still watched.
    harness_.reset();
    return status;
}

}  // namespace

int runSoak(const CommandLine& cl, const std::string& scenarioDir, eng::GameHooks hooks) {
    Soak soak(cl, scenarioDir, std::move(hooks));
    return soak.run();
}

}  // namespace pwhost
