/*
 * Registers a logging handler with the native bridge for each host method in a fixed table. When
 * the game calls one, the handler logs the method with its arguments and returns an empty value.
 * The two multi-touch methods also switch the director's touch dispatcher, so that the setting
 * takes effect without a real host.
 */
#include "game/shell/RecordingHost.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "game/shell/HostClasses.h"

namespace recording_host {

namespace {

struct HostMethod {
    const char* classPath;
    const char* method;
    const char* signature;
    // The host's drawing view is what lets more than one finger through: set when the method
    // switches that.
    std::optional<bool> multiTouch = std::nullopt;
};

// A method is registered under its class path, name and signature together, so an entry here has
// to agree in all three with the call made in demoClass.
constexpr HostMethod kMethods[] = {
    {host::kActivity, "showMore", host::kReturnsActivity},
    {host::kActivity, "hideMore", host::kReturnsActivity},
    {host::kActivity, "mainScreenTrue", host::kReturnsActivity},
    {host::kActivity, "mainScreenFalse", host::kReturnsActivity},
    {host::kActivity, "call_multilang", host::kTakesString},
    {host::kActivity, "getInstance", host::kReturnsActivity},
    {host::kSurfaceView, "multitouchon", host::kVoid, true},
    {host::kSurfaceView, "multitouchoff", host::kVoid, false},
    {host::kEngineActivity, "showInterstitialAd", host::kVoid},
    {host::kBridge, "SaveImageAndroidJNI", host::kTakesString},
    {host::kBridge, "SaveImageToGallery", host::kTakesString},
};

}  // namespace

void install(eng::NativeBridge& bridge) {
    for (const HostMethod& m : kMethods) {
        const std::string name = std::string(m.classPath) + "." + m.method;
        bridge.registerMethod(m.classPath, m.method, m.signature,
                              [name, multiTouch = m.multiTouch](const std::vector<eng::NativeValue>& args) {
            std::string line = "host: " + name + "(";
            for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + eng::toString(args[i]);
            eng::log::info(line + ")");
            // This asks whether the method has a switch at all, not whether the switch is on:
            // "multitouchoff" holds false and must still reach setMultiTouch.
            if (multiTouch) eng::Director::get().touchDispatcher().setMultiTouch(*multiTouch);
            // Object results are ignored by the library; a null object is the plain answer.
            return eng::NativeValue{};
        });
    }
}

}  // namespace recording_host
