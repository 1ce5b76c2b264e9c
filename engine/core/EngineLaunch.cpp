/*
 * Launches in a fixed sequence: the old director goes first, the new one gets its sizes, seed,
 * paths and host services, and the application is created last, so its launch code finds them all
 * in place.
 */
#include "engine/core/EngineLaunch.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"

namespace eng {

EngineLaunch launchEngine(const EngineConfig& config, const std::function<std::unique_ptr<Application>()>& createApp,
                          const std::function<void(Director&)>& beforeApp) {
    Director::destroy();
    log::resetOnce();
    log::clearMissingAssets();
    Director& d = Director::get();
    d.setFrameSize(config.window);
    d.setDeviceLanguage(config.language);
    d.random().seed(config.seed);
    if (!config.assetsDir.empty()) d.files().addSearchPath(config.assetsDir);
    d.files().setWritablePath(config.dataDir);
    if (config.registerHost) config.registerHost(d.native());
    if (config.makeAudio) d.setAudioEngine(config.makeAudio());
    if (beforeApp) beforeApp(d);
    EngineLaunch result;
    if (!createApp) {
        result.ok = true;
        return result;
    }
    result.app = createApp();
    // A factory that returns null gives ok == false; an application whose launch fails also does,
    // but is still handed back in app.
    result.ok = result.app && result.app->applicationDidFinishLaunching();
    return result;
}

}  // namespace eng
