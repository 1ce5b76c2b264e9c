#include "host/desktop/GameSession.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace pwhost {

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    if (eng::Director::exists()) eng::Director::get().settings().flush();
    app_.reset();
    eng::Director::destroy();
}

bool GameSession::launch() {
    eng::Director::destroy();
    eng::Director& d = eng::Director::get();
    d.setFrameSize(options_.window);
    d.setDeviceLanguage(options_.language);
    d.random().seed(options_.seed);
    if (!options_.assetsDir.empty()) d.files().addSearchPath(options_.assetsDir);
    d.files().setWritablePath(options_.dataDir);
    if (options_.hooks.registerHost) options_.hooks.registerHost(d.native());
    if (options_.makeAudio) d.setAudioEngine(options_.makeAudio());
    storeAtLaunch_ = d.settings().size();
    if (!options_.hooks.createApp) {
        eng::log::error("launch: this build has no game to run");
        return false;
    }
    app_ = options_.hooks.createApp();
    return app_ && app_->applicationDidFinishLaunching();
}

void GameSession::background() {
    if (app_) app_->applicationDidEnterBackground();
}

void GameSession::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool GameSession::inbound(const std::string& name, const std::string& arg) {
    return options_.hooks.inbound && options_.hooks.inbound(name, arg);
}

std::string GameSession::sceneName() const {
    if (!eng::Director::exists()) return "";
    eng::Scene* s = eng::Director::get().getRunningScene();
    if (auto* t = dynamic_cast<eng::Transition*>(s)) s = t->incoming();
    if (!s) return "";
    for (auto& c : s->getChildren())
        if (auto* l = dynamic_cast<eng::Layer*>(c.get())) return l->className();
    return "";
}

}  // namespace pwhost
