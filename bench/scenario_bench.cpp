// How much faster than real time the whole-level scenarios play headless, without their
// screenshots: game seconds played over wall seconds taken, the median of several runs of each.
// Every scenario must play at least 200 times faster than real time. The same over the main
// thread's CPU time is printed beside it, the figure a busy machine disturbs least, and each
// run alternates with one whose texture cache keeps no pictures aside, to show what keeping
// decoded pictures across scenes saves.
//
//   build/bench/scenario_bench [--rounds N] [NAME ...]    (names like hospital_level, whole_game)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/shell/GameHooks.h"

namespace {

namespace fs = std::filesystem;

// The scenario as it stands, less its 'shot' lines.
std::string withoutShots(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line, out;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 5, "shot ") == 0) continue;
        out += line + "\n";
    }
    return out;
}

// The game's application, counting on its way out how many pictures its run decoded.
class Counting : public eng::Application {
public:
    Counting(std::unique_ptr<eng::Application> app, uint64_t& decodes) : app_(std::move(app)), decodes_(decodes) {}
    ~Counting() override {
        if (eng::Director::exists()) decodes_ += eng::Director::get().textureCache().decodeCount();
    }
    bool applicationDidFinishLaunching() override { return app_->applicationDidFinishLaunching(); }
    void applicationDidEnterBackground() override { app_->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { app_->applicationWillEnterForeground(); }

private:
    std::unique_ptr<eng::Application> app_;
    uint64_t& decodes_;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArg(argc, argv, 5);
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds") {
            ++i;
            continue;
        }
        wanted.push_back(argv[i]);
    }
    const fs::path dir = fs::path(PW_BENCH_DATA).parent_path() / "scenarios";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string stem = e.path().stem().string();
        const bool whole = e.path().extension() == ".scn" &&
                           (stem == "whole_game" || (stem.size() > 6 && stem.ends_with("_level")));
        if (whole && (wanted.empty() || std::find(wanted.begin(), wanted.end(), stem) != wanted.end()))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "scenario_bench: no scenarios in %s\n", dir.string().c_str());
        return 1;
    }

    struct Figure {
        std::string name;
        double played = 0;
        std::vector<double> wall, cpu, wallNoneKept, cpuNoneKept;
        uint64_t decodes = 0, decodesNoneKept = 0;
    };
    std::vector<Figure> figures;
    std::vector<std::string> texts;
    for (const fs::path& f : files) {
        figures.push_back({f.stem().string(), 0, {}, {}, {}, {}, 0, 0});
        texts.push_back(withoutShots(f));
    }
    int status = 0;
    auto play = [&](size_t i, bool keep, double& wallMs, double& cpuMs) {
        eng::HarnessOptions options;
        options.assetsDir = PW_ASSETS;
        options.hooks = pemblewickHooks();
        uint64_t& decodes = keep ? figures[i].decodes : figures[i].decodesNoneKept;
        decodes = 0;
        auto make = options.hooks.createApp;
        options.hooks.createApp = [make, keep, &decodes]() -> std::unique_ptr<eng::Application> {
            if (!keep) eng::Director::get().textureCache().setKeptBudget(0);
            return std::make_unique<Counting>(make(), decodes);
        };
        eng::ScenarioRunner runner(options);
        int rc = 0;
        const double cpu0 = threadCpuMs();
        wallMs = bench::timeOnceMs([&] { rc = runner.runText(texts[i], files[i].string()); });
        cpuMs = threadCpuMs() - cpu0;
        if (rc != 0) {
            std::fprintf(stderr, "scenario_bench: %s failed\n", figures[i].name.c_str());
            status = 1;
        }
        figures[i].played = runner.playedSeconds();
    };
    // Scenario after scenario within a round, so that each meets the machine's slow spells
    // alike; round 0 warms up.
    for (int r = 0; r <= rounds; ++r) {
        for (size_t i = 0; i < files.size(); ++i) {
            double wall = 0, cpu = 0, wallNone = 0, cpuNone = 0;
            if (r % 2 == 0) {
                play(i, true, wall, cpu);
                play(i, false, wallNone, cpuNone);
            } else {
                play(i, false, wallNone, cpuNone);
                play(i, true, wall, cpu);
            }
            if (r == 0) continue;
            figures[i].wall.push_back(wall);
            figures[i].cpu.push_back(cpu);
            figures[i].wallNoneKept.push_back(wallNone);
            figures[i].cpuNoneKept.push_back(cpuNone);
        }
    }
    std::printf("\n%-16s %7s %9s %7s %10s %8s %18s\n", "scenario", "game s", "wall ms", "x real", "x real CPU",
                "decodes", "none kept: decodes");
    bool allFast = true;
    for (Figure& f : figures) {
        const double wall = medianOf(f.wall), cpu = medianOf(f.cpu), none = medianOf(f.wallNoneKept),
                     noneCpu = medianOf(f.cpuNoneKept);
        const double speed = f.played / (wall / 1000.0);
        allFast = allFast && speed >= 200;
        std::printf("%-16s %7.1f %9.1f %7.0f %10.0f %8llu %18llu  (target >= 200; none kept: %.0fx, CPU %.0fx)\n",
                    f.name.c_str(), f.played, wall, speed, f.played / (cpu / 1000.0),
                    static_cast<unsigned long long>(f.decodes), static_cast<unsigned long long>(f.decodesNoneKept),
                    f.played / (none / 1000.0), f.played / (noneCpu / 1000.0));
    }
    std::printf("%s\n", allFast ? "every scenario at least 200x real time" : "SLOWER THAN 200x REAL TIME");
    return status;
}
