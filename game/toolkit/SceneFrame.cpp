/*
 * Carries out the input gating, placement and leaving steps that screens share. Delayed steps run
 * as named timers on the layer itself, so a pending one can be found and cancelled by its name.
 * During a level build beginLevelBuild() switches the back key off and scheduleKeyBack() later
 * runs EnabledKeyBack(); leaveByBackKey() then shuts both inputs before it changes the scene.
 * Share_On, Reward_On and Dressup_View live outside the class, so changes to them outlast the
 * screen.
 */
#include "game/toolkit/SceneFrame.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/shell/Globals.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/demoClass.h"

bool SceneFrame::init() { return true; }

void SceneFrame::TouchOn() { setTouchEnabled(true); }

void SceneFrame::TouchOff() { setTouchEnabled(false); }

void SceneFrame::TouchActiveDelay(float t) {
    TouchOff();
    // The latest call decides: after a 2 s request at 0 s and a 3 s request at 1 s, touch returns
    // at 4 s, not at 2 s.
    unschedule("TouchOn");
    scheduleOnce("TouchOn", [this](float) { TouchOn(); }, t);
}

void SceneFrame::Touch_Method(int n) { TouchActiveDelay(static_cast<float>(n)); }

void SceneFrame::EnabledKeyBack() {
    switch (keyBackForm_) {
        case KeyBackForm::Standard:
            setKeypadEnabled(true);
            Share_On = false;
            break;
        case KeyBackForm::KeepShare:
            setKeypadEnabled(true);
            break;
        case KeyBackForm::HomeScreen:
            demoClass::VEXOPromotion_ShowHomeScreenPopup(true);
            setKeypadEnabled(true);
            break;
    }
}

void SceneFrame::TapSound() {
    if (!tapSound_.empty()) eng::Director::get().audio().playEffect(tapSound_, false);
}

void SceneFrame::beginLevelBuild() {
    Dressup_View = 0;
    setKeypadEnabled(false);
    setTouchEnabled(true);
}

void SceneFrame::moveByScreenOffset() {
    // Added to the current position, so a second call would shift the layer twice. A square screen
    // takes the y branch.
    if (My_ScreenSize.width > My_ScreenSize.height) setPositionX(getPositionX() + static_cast<float>(I5_Width));
    else setPositionY(getPositionY() + static_cast<float>(I5_Height));
}

void SceneFrame::moveByScreenOffsetKeypadGroup() {
    if (!isIphone5) return;
    // Here a square screen moves along x, unlike in moveByScreenOffset().
    if (My_ScreenSize.width >= My_ScreenSize.height) setPositionX(getPositionX() + 44);
    else setPositionY(getPositionY() + 44);
}

void SceneFrame::sendScreenName(const std::string& className) {
    eng::RefPtr<GoogleAnalytics> analytics = eng::make<GoogleAnalytics>();
    addChild(analytics.get(), 0);
    analytics->call_google_analytics("TRUVO_" + className);
}

void SceneFrame::scheduleKeyBack(double delay) {
    scheduleOnce("EnabledKeyBack", [this](float) { EnabledKeyBack(); }, delay);
}

bool SceneFrame::storeTouch(const std::vector<eng::Touch*>& touches) {
    // On false the previous touch point stays as it was.
    if (touches.empty() || !touches.front()) return false;
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
    return true;
}

void SceneFrame::logTouchPoint() const {
    char line[96];
    std::snprintf(line, sizeof line, "\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
    eng::log::debug(line);
}

bool SceneFrame::leaveByBackKey(SceneMaker target, BackGate gate, const std::function<void()>& beforeLeaving) {
    if (gate == BackGate::Tested && (Share_On || Reward_On)) return false;
    // Both inputs go off before the slower steps, so another press cannot start a second
    // departure.
    setKeypadEnabled(false);
    setTouchEnabled(false);
    eng::Director::get().audio().stopAllEffects();
    if (beforeLeaving) beforeLeaving();
    // Built only now, after the effects stopped: its own build sounds must not be cut.
    eng::RefPtr<eng::Scene> next = target ? target() : nullptr;
    // A null maker and a maker that returns null both end here. Input comes back so the screen
    // stays usable, but beforeLeaving has already run and is not undone.
    if (!next) {
        eng::log::error(className() + ": the back key's scene could not be built; staying");
        setKeypadEnabled(true);
        setTouchEnabled(true);
        return false;
    }
    eng::Director::get().replaceScene(eng::Transition::roundFade(1, next.get()).get());
    return true;
}
