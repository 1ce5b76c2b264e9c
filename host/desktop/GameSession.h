#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"

namespace pwhost {

struct SessionOptions {
    eng::Size window{1024, 768};
    std::string language = "en";
    uint64_t seed = 0;
    std::string assetsDir;
    std::string dataDir;
    // createApp and inbound are used; registerHost installs the host's answers to the game.
    eng::GameHooks hooks;
    // The sound output; when unset the director keeps its silent recording engine.
    std::function<std::unique_ptr<eng::AudioEngine>()> makeAudio;
};

// The game running on the director, set up in the same order as a headless harness run,
// so that a recorded session replays into the same state.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool launch();
    void background();
    void foreground();
    bool inbound(const std::string& name, const std::string& arg);
    // The running scene's main layer class, as the scenario runner's `expect scene` reads it.
    std::string sceneName() const;
    // Entries the store held before the game launched (a replay starts from an empty store).
    size_t storeEntriesAtLaunch() const { return storeAtLaunch_; }

    const SessionOptions& options() const { return options_; }

private:
    SessionOptions options_;
    std::unique_ptr<eng::Application> app_;
    size_t storeAtLaunch_ = 0;
};

}  // namespace pwhost
