#pragma once
// Starting the engine and the game on it: the one way every host (the desktop window, the
// headless runner, the test harness) builds the director, sets its services up and launches the
// application, so that a session recorded in one replays into the same state in another.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

namespace eng {

class Director;
class NativeBridge;

struct EngineConfig {
    Size window{1024, 768};  // the frame size in pixels
    std::string language = "en";
    uint64_t seed = 0;
    std::string assetsDir;  // added to the search path when set
    std::string dataDir;    // the writable directory
    // Installs the host's answers to the game's host calls.
    std::function<void(NativeBridge&)> registerHost;
    // The sound output; when unset the director keeps its silent recording engine.
    std::function<std::unique_ptr<AudioEngine>()> makeAudio;
};

struct EngineLaunch {
    std::unique_ptr<Application> app;
    bool ok = false;  // the application launched (or there was none to launch)
};

// Destroys any running director and builds a fresh one as configured; each run reports its
// own missing assets again. `beforeApp` then runs on the ready director (store presets, a
// look at the store), and `createApp`, when set, makes the application and launches it.
EngineLaunch launchEngine(const EngineConfig& config, const std::function<std::unique_ptr<Application>()>& createApp,
                          const std::function<void(Director&)>& beforeApp = {});

}  // namespace eng
