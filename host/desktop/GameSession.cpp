/*
 * Owns the application that runs on the director: launch builds it from the session options,
 * background and foreground pass through to it while it exists, and the destructor tears both
 * down. The director is reached through a global that may not exist yet, so the destructor and
 * sceneName ask for it first.
 */
#include "host/desktop/GameSession.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EngineLaunch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace pwhost {

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    // Settings are flushed while the director that holds them still exists, and the application
    // goes before the director.
    if (eng::Director::exists()) eng::Director::get().settings().flush();
    app_.reset();
    eng::Director::destroy();
}

bool GameSession::launch() {
    // A repeated launch lets go of the previous application before a new one is made.
    app_.reset();
    if (!options_.hooks.createApp) {
        eng::log::error("launch: this build has no game to run");
        return false;
    }
    eng::EngineConfig config;
    config.window = options_.window;
    config.language = options_.language;
    config.seed = options_.seed;
    config.assetsDir = options_.assetsDir;
    config.dataDir = options_.dataDir;
    config.registerHost = options_.hooks.registerHost;
    config.makeAudio = options_.makeAudio;
    eng::EngineLaunch launched = eng::launchEngine(config, options_.hooks.createApp,
                                                   [this](eng::Director& d) { storeAtLaunch_ = d.settings().size(); });
    app_ = std::move(launched.app);
    return launched.ok;
}

void GameSession::background() {
    if (app_) app_->applicationDidEnterBackground();
}

void GameSession::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

// Also false when no inbound hook was given, in which case FrameStepper records nothing.
bool GameSession::inbound(const std::string& name, const std::string& arg) {
    return options_.hooks.inbound && options_.hooks.inbound(name, arg);
}

std::string GameSession::sceneName() const {
    if (!eng::Director::exists()) return "";
    eng::Scene* s = eng::Director::get().getRunningScene();
    // During a transition the running scene is the transition itself, so the scene coming in is
    // named instead.
    if (auto* t = dynamic_cast<eng::Transition*>(s)) s = t->incoming();
    if (!s) return "";
    for (auto& c : s->getChildren())
        if (auto* l = dynamic_cast<eng::Layer*>(c.get())) return l->className();
    return "";
}

}  // namespace pwhost
