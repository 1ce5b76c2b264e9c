// How much faster than real time the whole-level scenarios play headless, without their
// screenshots: game seconds played over wall seconds taken, the median of several runs of each.
// Every scenario must play at least 200 times faster than real time.
//
//   build/bench/scenario_bench [--rounds N] [NAME ...]    (names like hospital_level, whole_game)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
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
        std::vector<double> speed;
    };
    std::vector<Figure> figures;
    std::vector<std::string> texts;
    for (const fs::path& f : files) {
        figures.push_back({f.stem().string(), 0, {}});
        texts.push_back(withoutShots(f));
    }
    int status = 0;
    // Scenario after scenario within a round, so that each meets the machine's slow spells alike.
    for (int r = 0; r <= rounds; ++r) {
        for (size_t i = 0; i < files.size(); ++i) {
            eng::HarnessOptions options;
            options.assetsDir = PW_ASSETS;
            options.hooks = pemblewickHooks();
            eng::ScenarioRunner runner(options);
            int rc = 0;
            const double ms = bench::timeOnceMs([&] { rc = runner.runText(texts[i], files[i].string()); });
            if (rc != 0) {
                std::fprintf(stderr, "scenario_bench: %s failed\n", figures[i].name.c_str());
                status = 1;
            }
            figures[i].played = runner.playedSeconds();
            if (r > 0) figures[i].speed.push_back(runner.playedSeconds() / (ms / 1000.0));  // round 0 warms up
        }
    }
    std::printf("\n%-18s %10s %12s %12s\n", "scenario", "game s", "wall ms", "x real time");
    bool allFast = true;
    for (Figure& f : figures) {
        std::sort(f.speed.begin(), f.speed.end());
        const double median = f.speed[f.speed.size() / 2];
        allFast = allFast && median >= 200;
        std::printf("%-18s %10.1f %12.1f %12.0f  (target >= 200)\n", f.name.c_str(), f.played,
                    f.played / median * 1000.0, median);
    }
    std::printf("%s\n", allFast ? "every scenario at least 200x real time" : "SLOWER THAN 200x REAL TIME");
    return status;
}
