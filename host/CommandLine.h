#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace pwhost {

// What the one `pemblewick` binary was asked to do.
struct CommandLine {
    bool help = false;     // --help, -h: the usage on stdout, nothing else
    bool version = false;  // --version
    std::string checkAssetsDir;  // --check-assets DIR: list what the pack in DIR lacks
    std::string tourDir;         // --tour DIR: every level played headless, its shots in DIR
    // --soak SECONDS: random play of every screen for that much game time (with --seed N)
    std::optional<double> soakSeconds;
    // --keep-going: a missing asset or a failed scenario line is reported and the run goes on
    bool keepGoing = false;
    bool headless = false;
    bool verbose = false;
    bool fullRedraw = false;  // --full-redraw: the window composes and uploads every frame whole
    std::string script;
    std::string assetsDir;
    std::string dataDir;
    std::string shotsDir;
    std::optional<eng::Size> window;
    std::optional<std::string> language;
    std::optional<uint64_t> seed;
    std::string recordFile;
    // --shot-at SECONDS FILE: the frame shown once that much game time has passed, as PNG.
    std::optional<double> shotAt;
    std::string shotFile;
    // Not an option: the running binary, which main fills in for the replay hint.
    std::string binaryPath;

    // Parses argv[1..]; on a bad or incomplete option returns nullopt and says why in `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
    static const char* version_text();
};

}  // namespace pwhost
