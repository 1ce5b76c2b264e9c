/*
 * Forwards game requests to static host methods through the native bridge, and scales the running
 * scene itself. Most operations are one call with a fixed class path, method name and signature;
 * where a flag is passed, it picks between two method names. ScaleMyView_Global calls no host
 * method: it reads ScalePixels, animates the scene and stores the ratio.
 */
#include "game/shell/demoClass.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/shell/HostClasses.h"
#include "game/shell/SettingsKeys.h"
#include "game/shell/SettingsWrite.h"

namespace {

void callHost(const char* classPath, const char* method, const char* signature,
              std::vector<eng::NativeValue> args = {}) {
    eng::Director::get().native().call(classPath, method, signature, args);
}

}  // namespace

void demoClass::VEXOPromotion_ShowMoreButton() { callHost(host::kActivity, "showMore", host::kReturnsActivity); }

void demoClass::VEXOPromotion_HideMoreButton() { callHost(host::kActivity, "hideMore", host::kReturnsActivity); }

void demoClass::VEXOPromotion_ShowHomeScreenPopup(bool shown) {
    callHost(host::kActivity, shown ? "mainScreenTrue" : "mainScreenFalse", host::kReturnsActivity);
}

void demoClass::My_LanguageCodeIs(int id) {
    // The host method takes a string, so the id travels as decimal text.
    callHost(host::kActivity, "call_multilang", host::kTakesString, {std::to_string(id)});
}

void demoClass::setMultiTouchOn(bool on) {
    callHost(host::kSurfaceView, on ? "multitouchon" : "multitouchoff", host::kVoid);
}

void demoClass::ShowFullScreenAd() { callHost(host::kEngineActivity, "showInterstitialAd", host::kVoid); }

void demoClass::Open_Share_Sheet() {
    callHost(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, {std::string("Image_Save.png")});
}

void demoClass::saveToGallry(const std::string& fileName) {
    callHost(host::kBridge, "SaveImageToGallery", host::kTakesString, {fileName});
}

void demoClass::getInstance() { callHost(host::kActivity, "getInstance", host::kReturnsActivity); }

void demoClass::ScaleMyView_Global() {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    if (!scene) {
        eng::log::warn("ScaleMyView: no running scene to scale");
        return;
    }
    // With the anchor at the top centre, the scene shrinks upwards and frees the space at the
    // bottom.
    scene->setAnchorPoint({0.5f, 1.0f});
    const float s = ScalePixels / 100;
    eng::log::info("Scale : " + std::to_string(s));
    // At the wanted scale already, nothing is animated or stored.
    if (s == scene->getScaleY()) return;
    // Each squeeze starts from full height: going from 0.5 to 0.9, the scene jumps to 1.0 and then
    // shrinks to 0.9 in half a second.
    scene->setScaleY(1.0f);
    // A squeeze still running from an earlier call would only be overwritten every frame.
    scene->stopActionByTag(kScaleActionTag);
    auto squeeze = eng::ScaleTo::create(0.5f, 1.0f, s);
    squeeze->setTag(kScaleActionTag);
    scene->runAction(squeeze.get());
    // The target ratio is stored at once, while the animation is still running.
    settings::writeFloat(keys::Scale_Ratio, s);
}
