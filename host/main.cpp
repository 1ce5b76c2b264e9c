// The game binary. With --headless it plays a scenario file on the manual clock (frames are
// written only by the scenario's `shot` lines); otherwise it opens the desktop window.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/CommandLine.h"
#include "host/headless/HeadlessRun.h"
#include "assets/generator/AssetCheck.h"
#include "game/shell/GameHooks.h"
#ifdef PW_DESKTOP
#include "host/desktop/DesktopRun.h"
#endif

int main(int argc, char** argv) {
    // For whoever makes the real art: which assets of the manifest are missing or unreadable.
    if (argc >= 2 && std::string(argv[1]) == "--check-assets") {
        if (argc != 3) {
            std::fprintf(stderr, "usage: pemblewick --check-assets DIR\n");
            return 2;
        }
        return pw::assets::checkAssets(argv[2]);
    }
    std::string error;
    auto cl = pwhost::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "pemblewick: %s\n%s", error.c_str(), pwhost::CommandLine::usage());
        return 2;
    }
    eng::GameHooks hooks = pemblewickHooks();
    if (cl->headless) {
        eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
        return pwhost::runHeadless(*cl, std::move(hooks));
    }
#ifdef PW_DESKTOP
    eng::log::setMinLevel(cl->verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);
    return pwhost::runDesktop(*cl, std::move(hooks));
#else
    std::fprintf(stderr, "pemblewick: this build has no window (built without SDL2): give --headless --script FILE\n%s",
                 pwhost::CommandLine::usage());
    return 2;
#endif
}
