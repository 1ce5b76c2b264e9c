// The game binary. Headless runs play a scenario file on the manual clock; without a window
// nothing is shown, but `shot` lines in the scenario write frames as PNG.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/shell/GameHooks.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: pemblewick --headless --script FILE [--assets DIR] [--data DIR] [--shots DIR]\n"
                 "                  [--window WxH] [--language CODE] [--verbose]\n");
}

}  // namespace

// Exit code 2 means the command line could not be used; otherwise the runner's result is the exit
// code. Options are read left to right, so a repeated one keeps its last value.
int main(int argc, char** argv) {
    bool headless = false, verbose = false;
    std::string script, shots;
    eng::HarnessOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Stores the next argument as the option's value and moves i past it. With no argument
        // left it returns false, so a trailing "--script" matches no branch and ends in the error
        // at the bottom of the chain.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Options with a value do their work inside the condition, which is why their braces are
        // empty.
        if (a == "--headless") headless = true;
        else if (a == "--verbose") verbose = true;
        else if (a == "--script" && value(script)) {}
        else if (a == "--assets" && value(options.assetsDir)) {}
        else if (a == "--data" && value(options.dataDir)) {}
        else if (a == "--shots" && value(shots)) {}
        else if (a == "--language" && value(options.language)) {}
        else if (a == "--window" && value(v)) {
            int w = 0, h = 0;
            // Both numbers must be read and be above zero: "800x600" passes, "800" fills only one,
            // and "0x600" fails the range test.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::fprintf(stderr, "pemblewick: bad --window %s (want WxH)\n", v.c_str());
                return 2;
            }
            options.window = eng::Size(float(w), float(h));
        } else {
            std::fprintf(stderr, "pemblewick: unknown or incomplete option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (!headless || script.empty()) {
        std::fprintf(stderr, "pemblewick: this build runs headless only: give --headless --script FILE\n");
        usage();
        return 2;
    }
    // Set before the runner is built, so that whatever is logged while it starts obeys the level
    // too.
    eng::log::setMinLevel(verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
    options.hooks = pemblewickHooks();
    eng::ScenarioRunner runner(options);
    runner.setShotDir(shots);
    int rc = runner.runFile(script);
    if (rc == 0) std::printf("%s: ok\n", script.c_str());
    return rc;
}
