/*
 * Fills the table of callbacks through which a harness creates the app, reads globals by name,
 * makes host calls and installs the recording host. The callbacks capture nothing, so the table
 * stays valid after this function returns.
 */
#include "game/shell/GameHooks.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "game/shell/AppController.h"
#include "game/shell/GlobalsText.h"
#include "game/shell/InboundMethods.h"
#include "game/shell/RecordingHost.h"

eng::GameHooks pemblewickHooks() {
    eng::GameHooks hooks;
    hooks.createApp = [] { return std::make_unique<AppController>(); };
    hooks.global = [](const std::string& name) { return globalAsText(name); };
    // Names are compared exactly, and arg reaches only ScaleMyView.
    hooks.inbound = [](const std::string& name, const std::string& arg) {
        if (name == "ScaleMyView") inbound::ScaleMyView(arg);
        else if (name == "saveShareCallback") inbound::saveShareCallback();
        else if (name == "isAdColonyAdAvailable") inbound::isAdColonyAdAvailable();
        else if (name == "AdColonyVideoShown") inbound::AdColonyVideoShown();
        else {
            eng::log::warn("inbound host call " + eng::log::quoted(name) + " is not a method of the library");
            return false;
        }
        // True says that the name was known and its method called, not what came of the call.
        return true;
    };
    hooks.registerHost = [](eng::NativeBridge& bridge) { recording_host::install(bridge); };
    return hooks;
}
