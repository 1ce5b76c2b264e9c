// The game binary. With --headless it plays a scenario file on the manual clock (frames are
// written only by the scenario's `shot` lines); otherwise it opens the desktop window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "engine/base/Log.h"
#include "game/shell/GameHooks.h"
#include "host/AssetSearch.h"
#include "host/CommandLine.h"
#include "host/StartChecks.h"
#include "host/headless/HeadlessRun.h"
#include "host/soak/SoakRun.h"
#include "host/tour/TourRun.h"
#ifdef PW_DESKTOP
#include "host/desktop/DesktopRun.h"
#endif

#ifndef PW_SCENARIO_DIR
// A relative path, used when the build does not define its own.
#define PW_SCENARIO_DIR "tests/scenarios"
#endif
#ifndef PW_INSTALLED_ASSETS
#define PW_INSTALLED_ASSETS ""
#endif

// The modes are tried in a fixed order and each returns by itself, so the first that applies wins:
// help, version, asset check, tour, soak, headless, then the window. Exit code 2 is for a command
// line that does not parse, 1 for a start that cannot go on.
int main(int argc, char** argv) {
    std::string error;
    auto cl = pwhost::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "pemblewick: %s\nTry 'pemblewick --help' for the options.\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(pwhost::CommandLine::usage(), stdout);
        return 0;
    }
    if (cl->version) {
        std::fputs(pwhost::CommandLine::version_text(), stdout);
        return 0;
    }
    namespace search = pwhost::asset_search;
    // The search runs before a mode is chosen because two users need it: the asset check takes the
    // manifest from the program's own pack, and the later modes fall back on that pack when no
    // folder is given.
    const std::string binaryDir = search::binaryDirectory(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> places = search::candidates(binaryDir, PW_INSTALLED_ASSETS);
    const std::string ownPack = search::firstPack(places);

    // For whoever makes the real art: which assets of the manifest are missing or unreadable.
    if (!cl->checkAssetsDir.empty())
        return pw::assets::checkAssets(cl->checkAssetsDir, ownPack.empty() ? "" : ownPack + "/manifest.txt");

    // Past this block assetsDir names either the pack that was found or an existing folder. A
    // folder that cannot be examined counts as missing, since the error_code form of is_directory
    // returns false instead of throwing.
    if (cl->assetsDir.empty()) {
        if (ownPack.empty()) {
            std::fprintf(stderr, "%s\n", search::notFoundMessage(places).c_str());
            return 1;
        }
        cl->assetsDir = ownPack;
    } else if (std::error_code ec; !std::filesystem::is_directory(cl->assetsDir, ec)) {
        std::fprintf(stderr, "pemblewick: --assets %s: no such folder\n", cl->assetsDir.c_str());
        return 1;
    }
    // Checked before any mode starts, so an unusable recording file stops the program before play
    // begins.
    if (!cl->recordFile.empty()) {
        const std::string problem = pwhost::start_checks::recordFileProblem(cl->recordFile);
        if (!problem.empty()) {
            std::fprintf(stderr, "pemblewick: %s\n", problem.c_str());
            return 1;
        }
    }
    // With a known directory the file name is fixed, whatever name the program was started under.
    cl->binaryPath = binaryDir.empty() ? std::string(argv[0]) : binaryDir + "/pemblewick";

    if (!cl->tourDir.empty()) {
        eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
        // The tour gets a function that makes hooks, so it can ask for a new set each time it
        // needs one; the other modes are given a single set.
        return pwhost::runTour(*cl, PW_SCENARIO_DIR, [] { return pemblewickHooks(); });
    }
    eng::GameHooks hooks = pemblewickHooks();
    if (cl->soakSeconds) {
        eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
        return pwhost::runSoak(*cl, PW_SCENARIO_DIR, std::move(hooks));
    }
    if (cl->headless) {
        eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
        return pwhost::runHeadless(*cl, std::move(hooks));
    }
#ifdef PW_DESKTOP
    // The window logs from Info up, where the other modes start at Warn.
    eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);
    return pwhost::runDesktop(*cl, std::move(hooks));
#else
    std::fprintf(stderr, "pemblewick: this build has no window (built without SDL2): give --headless --script FILE\n");
    return 1;
#endif
}
