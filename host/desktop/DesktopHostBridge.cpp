/*
 * Answers the game's native calls on a desktop. install() registers the handlers with the engine's
 * bridge; a call then runs its handler, which changes the state kept here, copies a picture or
 * only logs. Nothing is pushed to the window: the run loop reads state(), title() and
 * leaveRequests() after its steps and acts on them. All handlers but the ad one capture `this`, so
 * the object must stay at its address while the bridge can still call them.
 */
#include "host/desktop/DesktopHostBridge.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/native/NativeBridge.h"
#include "host/HostArgs.h"
#include "game/shell/HostClasses.h"

namespace pwhost {

namespace fs = std::filesystem;

DesktopHostBridge::DesktopHostBridge(std::string picturesRoot) : root_(std::move(picturesRoot)) {}

std::string DesktopHostBridge::sharedDir() const { return (fs::path(root_) / "Shared").string(); }
std::string DesktopHostBridge::galleryDir() const { return (fs::path(root_) / "Gallery").string(); }

// At the start this reads "Pemblewick | more button hidden | not home screen | language -". The
// run loop asks for it again only when state() or its banner flag changes, so anything new shown
// here must also be a field of State.
std::string DesktopHostBridge::title() const {
    return std::string("Pemblewick | more button ") + (state_.moreButton ? "shown" : "hidden") + " | " +
           (state_.homeScreen ? "home screen" : "not home screen") + " | language " + state_.language;
}

std::string DesktopHostBridge::copyPicture(const std::string& name, const std::string& folder, bool keepOld) const {
    // The name is joined to `folder` further down, and an absolute path on the right of fs::path's
    // / replaces the left side, so a name with path parts could land elsewhere.
    if (!bareName(name)) {
        eng::log::error("host: refusing to copy " + eng::log::quoted(name) + ": not a bare file name");
        return "";
    }
    const std::string from = eng::Director::get().files().writableFullPath(name);
    std::error_code ec;
    if (from.empty() || !fs::is_regular_file(from, ec)) {
        eng::log::error("host: the picture " + eng::log::quoted(name) + " is not in the writable directory");
        return "";
    }
    // An error here is not tested by itself: without the folder copy_file fails too and sets ec
    // anew, which is then logged.
    fs::create_directories(folder, ec);
    // With photo.png and photo-2.png already there, keepOld ends at photo-3.png. Without keepOld
    // the loop never runs and the copy replaces the file of that name.
    fs::path to = fs::path(folder) / name;
    // A gallery keeps every photo: a name already there gets a number instead of replacing it.
    for (int n = 2; keepOld && fs::exists(to, ec); ++n)
        to = fs::path(folder) / (fs::path(name).stem().string() + "-" + std::to_string(n) + fs::path(name).extension().string());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        eng::log::error("host: could not copy " + eng::log::quoted(name) + " to " + eng::log::quoted(to.string(), 200) + ": " + ec.message());
        return "";
    }
    return to.string();
}

void DesktopHostBridge::install(eng::NativeBridge& bridge) {
    using Args = const std::vector<eng::NativeValue>&;
    // Fits a handler without a result to the callback the bridge takes: the game gets a default
    // NativeValue back from each call, also where the signature is kReturnsActivity.
    auto add = [&bridge](const char* cls, const char* method, const char* sig, std::function<void(Args)> fn) {
        bridge.registerMethod(cls, method, sig, [fn = std::move(fn)](Args args) {
            fn(args);
            return eng::NativeValue{};
        });
    };
    // Captures nothing and is copied into the handlers, which run after this local is gone.
    auto say = [](const std::string& line) { eng::log::info("host: " + line); };

    add(host::kActivity, "showMore", host::kReturnsActivity, [this, say](Args) {
        state_.moreButton = true;
        say("showMore: the more button is shown");
    });
    add(host::kActivity, "hideMore", host::kReturnsActivity, [this, say](Args) {
        state_.moreButton = false;
        say("hideMore: the more button is hidden");
    });
    add(host::kActivity, "mainScreenTrue", host::kReturnsActivity, [this, say](Args) {
        state_.homeScreen = true;
        say("mainScreenTrue: on the home screen");
    });
    add(host::kActivity, "mainScreenFalse", host::kReturnsActivity, [this, say](Args) {
        state_.homeScreen = false;
        say("mainScreenFalse: off the home screen");
    });
    add(host::kActivity, "call_multilang", host::kTakesString, [this, say](Args args) {
        state_.language = firstText(args);
        say("call_multilang(" + eng::log::quoted(state_.language) + "): language " + eng::log::quoted(state_.language));
    });
    // Only counted here: the run loop looks at the count once its steps are done, so the game is
    // not torn down underneath the call it is making.
    add(host::kActivity, "getInstance", host::kReturnsActivity, [this, say](Args) {
        ++leaveRequests_;
        say("getInstance: the back key left the game's root; the game closes");
    });
    // The dispatcher's switch is what changes touch delivery; state_ keeps a copy to be read.
    // title() leaves it out, so a change here gives the same title text.
    add(host::kSurfaceView, "multitouchon", host::kVoid, [this, say](Args) {
        state_.multiTouch = true;
        eng::Director::get().touchDispatcher().setMultiTouch(true);
        say("multitouchon: every finger is delivered");
    });
    add(host::kSurfaceView, "multitouchoff", host::kVoid, [this, say](Args) {
        state_.multiTouch = false;
        eng::Director::get().touchDispatcher().setMultiTouch(false);
        say("multitouchoff: only the first finger is delivered");
    });
    add(host::kEngineActivity, "showInterstitialAd", host::kVoid,
        [say](Args) { say("showInterstitialAd: a full-screen ad would show now"); });
    add(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, [this, say](Args args) {
        const std::string name = firstText(args);
        const std::string to = copyPicture(name, sharedDir(), false);
        say("SaveImageAndroidJNI(" + eng::log::quoted(name) + "): share sheet; " + (to.empty() ? "nothing copied" : "copied to " + to));
    });
    add(host::kBridge, "SaveImageToGallery", host::kTakesString, [this, say](Args args) {
        const std::string name = firstText(args);
        // The path logged is the one copyPicture settled on, so a numbered photo shows up under
        // its new name.
        const std::string to = copyPicture(name, galleryDir(), true);
        say("SaveImageToGallery(" + eng::log::quoted(name) + "): gallery; " + (to.empty() ? "nothing copied" : "copied to " + to));
    });
}

}  // namespace pwhost
