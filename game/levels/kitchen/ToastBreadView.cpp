/*
 * Runs a toasting scene on three layers, of which one is in place while the others are parked far
 * away. Two breads are dragged into the toaster, the controls come up for the switch, the toaster
 * view for the lever, then the controls again for the red button, after which the toast rises and
 * the next scene starts. Touch handlers only set state and start timers; zoom_toster_call and
 * bread_make_call swap the layers, and each serves two moments, told apart by toasting_ and
 * toastReady_. Controls work once, with their opacity as the record of use.
 */
#include "game/levels/kitchen/ToastBreadView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }

// Used controls keep the mark of their use in their opacity.
constexpr uint8_t kReady = 255;
// One step below full opacity cannot be seen, yet it fails the test for kReady.
constexpr uint8_t kUsed = 254;

}  // namespace

ToastBreadView::ToastBreadView() { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> ToastBreadView::scene() { return view::sceneWith(create()); }

eng::RefPtr<ToastBreadView> ToastBreadView::create() { return view::build<ToastBreadView>(); }

bool ToastBreadView::init() {
    if (!SceneFrame::init()) return false;
    beginLevelBuild();

    particles_ = ParticleSetup::create();
    if (particles_) addChild(particles_.get(), 1000);
    panel_ = SettingPanel::create();
    if (panel_) {
        addChild(panel_.get(), 100);
        panel_->setPositionX(panel_->getPositionX() - static_cast<float>(I5_Width));
    }
    tableView_ = eng::Layer::create();
    controlsView_ = eng::Layer::create();
    toasterView_ = eng::Layer::create();
    for (eng::Layer* view : {tableView_.get(), controlsView_.get(), toasterView_.get()}) addChild(view, 0);
    // Layers are put away by position, not by visibility. This also protects their controls: a
    // touch converted into a parked layer's space falls far from anything on it.
    controlsView_->setPosition(kPark);
    toasterView_->setPosition(kPark);

    scheduleOnce("EntrySound", [this](float) { EntrySound(); }, 1.0);
    // If one of the three builds fails, init fails too, so the touch code can use their sprites
    // without null tests.
    if (!buildTableView() || !buildControlsView() || !buildToasterView()) return false;
    // The repeating expressions end when zoom_toster_call unschedules them by this same name.
    schedule("boy_expression", [this](float) { boy_expression(); }, 3.0, eng::Timer::kForever, 2.0);
    moveByScreenOffset();
    sendScreenName("ToastBreadView");
    scheduleKeyBack(kKeyBackDelay);
    return true;
}

void ToastBreadView::EntrySound() { playEffect(kEntryVoice); }

void ToastBreadView::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

// ---------------------------------------------------------------------------------------------
// Touches

void ToastBreadView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    const eng::Vec2 world = touches.front()->getLocation();
    // Breads are tested with the stored touch point, while the controls and the lever need the
    // touch in the space of their own layer, since those layers move.
    pickBread();
    tapSwitch(controlsView_->convertToNodeSpace(world));
    // The lever is tried only when the red button did not take the tap.
    if (!tapRedButton(controlsView_->convertToNodeSpace(world))) tapLever(toasterView_->convertToNodeSpace(world));
}

void ToastBreadView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (breadInHand_ != 0) carryBread(touchPoint_);
    // carryBread may have just put the second bread in, so the count is tested after it. Setting
    // it back to 0 keeps further moves of the same finger from starting the timer again.
    if (breadsIn_ == 2) {
        scheduleOnce("zoom_toster_call", [this](float) { zoom_toster_call(); }, 1.0);
        breadsIn_ = 0;
    }
}

void ToastBreadView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // Also the case after a bread went in: putBreadIn has emptied the hand, so the lift does not
    // send that bread back to the table.
    if (breadInHand_ == 0) return;
    const int k = breadInHand_;
    breadInHand_ = 0;
    // Undoes the raised z order that carryBread gave the bread.
    tableView_->reorderChild(bread_[k].get(), kBreadZ[k]);
    bread_[k]->setPosition(at(kBreadRest[k]));
    settingShow();
    slotArrow_[k]->setVisible(false);
}

void ToastBreadView::pickBread() {
    // A bread that went into the toaster is hidden over its slot; only a visible one is picked,
    // or it could be "put in" a second time.
    int k = 0;
    if (bread_[1]->isVisible() && bread_[1]->getBoundingBox().containsPoint(touchPoint_)) k = 1;
    else if (bread_[2]->isVisible() && bread_[2]->getBoundingBox().containsPoint(touchPoint_)) k = 2;
    // 0 stands for no bread; the arrays are used from index 1 for this reason.
    if (k == 0) return;
    breadInHand_ = k;
    playEffect(kTapSound);
    slotArrow_[k]->setVisible(true);
    // The spoken prompt comes with the first bread picked up and is not repeated for later ones.
    if (!breadPromptPlayed_) {
        breadPromptPlayed_ = true;
        playEffect(kBreadVoice);
    }
}

void ToastBreadView::tapSwitch(eng::Vec2 finger) {
    // The opacity test makes the switch work once; setting kUsed also unlocks the red button,
    // which checks the switch's opacity.
    if (switch_->getOpacity() != kReady || !switch_->getBoundingBox().containsPoint(finger)) return;
    switch_->setOpacity(kUsed);
    switch_->runAction(eng::RotateTo::create(0.5f, 180).get());
    playEffect("Toaster Switch.mp3");
    fillProgress();
    burst(switch_->getPosition());
    switchHint_->setVisible(false);
    // At this first call toastReady_ is still false, so the toaster view comes up and nothing else
    // happens.
    scheduleOnce("bread_make_call", [this](float) { bread_make_call(); }, 1.0);
}

bool ToastBreadView::tapRedButton(eng::Vec2 finger) {
    // Three conditions: not pressed before, the switch already turned, and the finger on the
    // button. The return value tells onTouchesBegan whether the tap is used up.
    if (redButton_->getOpacity() != kReady || switch_->getOpacity() != kUsed ||
        !redButton_->getBoundingBox().containsPoint(finger))
        return false;
    redButton_->setOpacity(kUsed);
    redButton_->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f * LayoutScale()).get(),
                                                 eng::ScaleTo::create(0.2f, 1.3f * LayoutScale()).get()})
                              .get());
    playEffect("Toaster Red Button.mp3");
    redHint_->setVisible(false);
    fillProgress();
    burst(redButton_->getPosition());
    // Must be set before the timer below fires, because bread_make_call raises the toast only with
    // this flag on.
    toastReady_ = true;
    scheduleOnce("bread_make_call", [this](float) { bread_make_call(); }, 1.0);
    // Both timers count from the tap, so the toaster view has been up for 0.8 seconds when the
    // scene is left.
    scheduleOnce("view_done", [this](float) { view_done(); }, 1.8);
    return true;
}

void ToastBreadView::tapLever(eng::Vec2 finger) {
    if (lever_->getOpacity() != kReady || !lever_->getBoundingBox().containsPoint(finger)) return;
    lever_->setOpacity(kUsed);
    playEffect("Toaster Handle down.mp3");
    playEffect("Toaster sound.mp3");
    playEffect(kWaitVoice);
    fillProgress();
    burst(lever_->getPosition());
    leverHint_->setVisible(false);
    // Lever and toast go down together in half a second, and the smoke is timed to appear as they
    // arrive.
    lever_->runAction(eng::MoveTo::create(0.5f, at(kLeverDown)).get());
    for (int k = 1; k <= 2; ++k) {
        toast_[k]->runAction(eng::MoveTo::create(0.5f, at(kToastDown[k])).get());
        timing::showAfter(smoke_[k].get(), 0.5f);
        // Eyes shut while the bread toasts.
        toasterLids_[k]->stopAllActions();
        toasterLids_[k]->setTexture("Eye_blink3.png");
    }
    // Marks the next zoom_toster_call, 4 seconds on, as the end of toasting; the call after the
    // second bread finds it false.
    toasting_ = true;
    scheduleOnce("zoom_toster_call", [this](float) { zoom_toster_call(); }, 4.0);
}

void ToastBreadView::carryBread(eng::Vec2 finger) {
    const int k = breadInHand_;
    settingHide();
    breadHint_->setVisible(false);
    // Moves arrive in quick succession, so the child is reordered only on the first one of a drag.
    if (bread_[k]->getLocalZOrder() != kBreadCarriedZ) tableView_->reorderChild(bread_[k].get(), kBreadCarriedZ);
    bread_[k]->setPosition(finger);
    // The bread goes in as soon as its box covers the centre of its own slot, while the finger is
    // still down. The other bread's slot is not tested.
    if (bread_[k]->getBoundingBox().containsPoint(slotBread_[k]->getPosition())) putBreadIn(k);
}

void ToastBreadView::putBreadIn(int k) {
    fillProgress();
    // The burst is placed by the arrow, so it has to come before the arrow is parked below.
    burst(slotArrow_[k]->getPosition());
    slotArrow_[k]->stopAllActions();
    slotArrow_[k]->setPosition(kPark);
    slotBread_[k]->setVisible(true);
    // Hiding the table bread is what stops pickBread from taking it again; the slot's own picture
    // now stands for it.
    bread_[k]->setVisible(false);
    breadInHand_ = 0;
    playEffect("put sound.mp3");
    ++breadsIn_;
    settingShow();
}

// ---------------------------------------------------------------------------------------------
// Views

void ToastBreadView::zoom_toster_call() {
    // boy_expression returns at once on this opacity, so even a direct call changes nothing from
    // here on.
    boy_->setOpacity(kUsed);
    unschedule("boy_expression");
    tableView_->setPosition(kPark);
    for (int k = 1; k <= 2; ++k) bread_[k]->setScale(0);
    controlsView_->setPosition(0, 0);
    toasterView_->setPosition(kPark);
    // This method runs twice, after the second bread and after toasting, but the switch prompt
    // belongs to the first run only.
    if (!switchPromptPlayed_) {
        switchPromptPlayed_ = true;
        playEffect(kSwitchVoice);
    }
    // Second run only: the toast is done, so the red button gets its hint, the voice and the
    // alarm.
    if (toasting_) {
        redHint_->setVisible(true);
        playEffect(kStopVoice);
        playEffect("Toaster Ready Alarm.mp3");
    }
}

// Brings the toaster view back in place of the controls, once after the switch and once after the
// red button. Only the second time is toastReady_ set, and then the smoke is parked and the toast
// rises.
void ToastBreadView::bread_make_call() {
    controlsView_->setPosition(kPark);
    toasterView_->setPosition(0, 0);
    if (!toastReady_) return;
    for (int k = 1; k <= 2; ++k) {
        smoke_[k]->setPosition(kPark);
        // Each toast keeps its own x and only its height changes, over one second.
        toast_[k]->runAction(eng::MoveTo::create(1, at({kToastAt[k].x, kToastUpY})).get());
    }
}

void ToastBreadView::boy_expression() {
    struct Expression {
        const char* animation;
        const char* sound;
    };
    // A row with nullptr plays silently. Two of the six rows share the happy sound, so it comes up
    // twice as often as either of the other two. The 6 in the random pick below has to match the
    // number of rows.
    static constexpr Expression kExpressions[6] = {{"Happy_Left_Cross_Down", "HAPPY.mp3"},
                                                   {"Happy_Right_Cross_Down", nullptr},
                                                   {"Idle_Left_Cross_Up", "HAPPY.mp3"},
                                                   {"Idle_Right_Cross_Down", "SMILE.mp3"},
                                                   {"Sad", "SAD.mp3"},
                                                   {"Idle_Up", nullptr}};
    if (boy_->getOpacity() == kUsed) return;
    const Expression& e = kExpressions[eng::Director::get().random().next32() % 6];
    // Expressions play on track 1. Track 0 is emptied and the pose reset first, so that nothing
    // left from an earlier animation mixes into the new one.
    boy_->clearTrack(0);
    boy_->setToSetupPose();
    boy_->setAnimation(1, e.animation, false);
    // Queued behind the expression, which does not loop, so the boy falls back to his looping idle
    // when it ends.
    boy_->addAnimation(1, kBoyIdle, true, 0);
    if (e.sound) playEffect(e.sound);
}

void ToastBreadView::view_done() {
    eng::RefPtr<eng::Scene> next = Kitchen_View_BreadCollect::scene();
    // Without a next scene the current one is kept, instead of replacing it with nothing.
    if (!next) {
        eng::log::error("ToastBreadView: the bread-collect scene could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Shared small steps

void ToastBreadView::fillProgress() {
    // The count goes up even when there is no panel to show the progress.
    ++fillCalls_;
    if (panel_) panel_->FillProgress();
}

void ToastBreadView::settingShow() {
    if (panel_) panel_->SettingShow();
}

void ToastBreadView::settingHide() {
    if (panel_) panel_->SettingHide();
}

void ToastBreadView::burst(eng::Vec2 place) {
    if (particles_) particles_->ResetParticle(false, place, 0);
}

// The leading :: picks the global function; without it the method would call itself without end.
void ToastBreadView::playEffect(const char* file) { ::playEffect(file); }
