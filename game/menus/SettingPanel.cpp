/*
 * Runs the controls laid over a level: a press goes from a menu item through a stored method
 * pointer to one operation, which animates the item or its menu. Running actions double as locks,
 * since busy() refuses presses while they last, and leaving the level holds that lock with a plain
 * delay. Operations that change the scene build the new one before locking anything. The star bar
 * works apart from the presses: FillProgress adds and stores, and a scheduled check pays out the
 * sticker. init has to set the scale and load the percentage before building the pieces that use
 * them.
 */
#include "game/menus/SettingPanel.h"

#include <string>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/menus/Reward_screen.h"
#include "game/menus/LevelFirstScene.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/ShareOverlays.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"
#include "game/shell/SettingsWrite.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/HiddenCapture.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// The walk between levels goes from the first level identifier to the last.
constexpr int32_t kFirstLevel = 1;
// Walking into this level also sets isSticker_viewon, see walkTo.
constexpr int32_t kStickers = 3;
constexpr int32_t kLastLevel = 5;

// The fan, k = 1..4 (back to levels, music, sound effects, share): each button's flight time.
constexpr float kFanTime[4] = {0.2f, 0.3f, 0.4f, 0.5f};
// Opening starts with the farthest button, folding with the nearest.
constexpr float kOpenDelay[4] = {0.7f, 0.5f, 0.3f, 0.1f};
// Delay plus flight ends at 0.3, 0.6, 0.9 and 1.2 seconds, so the share button is the last one
// home. Setting relies on that when it looks at the share menu alone.
constexpr float kFoldDelay[4] = {0.1f, 0.3f, 0.5f, 0.7f};
constexpr float kFoldHop[4] = {-25, -35, -45, -55};
constexpr float kOpenDip = -50;
constexpr float kOpenSettle = -45;
// Design distance between neighbours: from base x 60 the open fan stands at 160, 260, 360 and 460.
constexpr float kFanStep = 100;

constexpr float kGearPulse = 0.3f;
constexpr float kSqueezeIn = 0.2f;
constexpr float kSqueezeOut = 0.25f;
constexpr float kPulseSeconds = 1;
constexpr float kPulseStep = 0.1f;
constexpr float kFillSeconds = 0.3f;

// The pulses of NextButton_Highlight and OpenSettingPanel_Done, so a second call can tell.
constexpr int kHighlightTag = 0x5E77;

// Counts every running action, so a bare DelayTime makes a node busy, and so does an endless
// pulse. A null node is not busy.
bool busy(const eng::Node* node) { return node && node->getNumberOfRunningActions() > 0; }

void playButtonSound() { eng::Director::get().audio().playEffect(SettingPanel::kButtonSound, false); }

// Swings from the scale found now to that scale plus step and back, 2 seconds a round; a negative
// step shrinks instead. The starting scale becomes the resting scale, so the node must not be in
// the middle of another scaling when this is called.
eng::RefPtr<eng::Action> pulseForever(eng::Node* node, float step) {
    const float sx = node->getScaleX(), sy = node->getScaleY();
    eng::RefPtr<eng::RepeatForever> pulse = eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, sx + step, sy + step).get(),
                               eng::ScaleTo::create(kPulseSeconds, sx, sy).get()})
            .get());
    pulse->setTag(kHighlightTag);
    return pulse;
}

}  // namespace

eng::RefPtr<SettingPanel> SettingPanel::create() { return view::build<SettingPanel>(); }

bool SettingPanel::init() {
    if (!SceneFrame::init()) return false;
    demoClass::VEXOPromotion_HideMoreButton();
    fanState_ = kFolded;
    isMainScreen = false;
    // Needed before addButtons and addProgressBar, which scale their pieces by it.
    s_ = LayoutScale();
    addButtons();
    TouchOn();
    // Loaded before the bar is built, because addProgressBar draws the fill at this value.
    percentage = eng::Director::get().settings().getInt(keys::progress_fill);
    addProgressBar();
    // A stored fill already above kFullAbove pays out here at once. This has to follow
    // addProgressBar, since a payout touches the fill and the sticker label.
    Check_progress();
    schedule("Check_progress", [this](float) { Check_progress(); });
    return true;
}

// Makes a one-button menu and adds it to the panel. The caller gets the button back and the menu
// through menuOut, and needs both: the fan moves the menus while it spins and squeezes the
// buttons, so flight and scaling run on separate nodes.
eng::RefPtr<eng::MenuItemImage> SettingPanel::addButton(const std::string& picture, eng::Vec2 place, int z,
                                                        void (SettingPanel::*operation)(),
                                                        eng::RefPtr<eng::Menu>& menuOut) {
    eng::RefPtr<eng::MenuItemImage> button =
        eng::MenuItemImage::create(picture, picture, [this, operation](eng::Node*) { (this->*operation)(); });
    button->setScale(s_);
    menuOut = menuAt(button.get(), place);
    addChild(menuOut.get(), z);
    return button;
}

void SettingPanel::addButtons() {
    const eng::Vec2 base = layout::point(kBasePoint.x, kBasePoint.y);
    // Gear and fan start on the same point; the gear has the highest z, so the folded fan lies
    // beneath it.
    gear_ = addButton(kGearPicture, base, kGearZ, &SettingPanel::Setting, gearMenu_);
    fan_[kMenuSlot] = addButton(kMenuPicture, base, kMenuZ, &SettingPanel::Menu, fanMenus_[kMenuSlot]);
    // Any value of the flag other than 1 counts as off, here and in toggle.
    fan_[kEffectsSlot] = addButton(effects == 1 ? kEffectsOn : kEffectsOff, base, kEffectsZ, &SettingPanel::Sound,
                                   fanMenus_[kEffectsSlot]);
    fan_[kMusicSlot] = addButton(music == 1 ? kMusicOn : kMusicOff, base, kMusicZ, &SettingPanel::Sound_bg,
                                 fanMenus_[kMusicSlot]);
    fan_[kShareSlot] = addButton(kSharePicture, base, kShareZ, &SettingPanel::Share, fanMenus_[kShareSlot]);
    // Folded under the gear, the fan must not take touches meant for it.
    fun_settingTouchOff();

    // The panel sits at -I5_Width inside a layer moved by +I5_Width, so design x is screen x on
    // every screen class; one more I5_Width would put the button half off a tall screen's edge.
    next_ = addButton(kNextPicture, layout::point(kNextX, kBasePoint.y), kWalkZ, &SettingPanel::Next, nextMenu_);
    next_->setTag(kNextTag);
    prev_ = addButton(kPrevPicture, layout::point(kPrevPlace.x, kPrevPlace.y), kWalkZ, &SettingPanel::Prev, prevMenu_);
    prev_->setTag(kPrevTag);
    // The walk has nothing before the first level and nothing after the last.
    if (Running_View == kFirstLevel) prevMenu_->setPosition(kParked, kParked);
    // Parking instead of removing keeps the menu and its button in place for walkTouch, squeeze
    // and sevenButtons, which use them without a null check. On level 5 the next button goes to
    // 10000; on level 1 the previous one does.
    if (Running_View == kLastLevel) nextMenu_->setPosition(kParked, kParked);
}

void SettingPanel::addProgressBar() {
    frame_ = eng::Sprite::create(kFramePicture);
    frame_->setPosition(layout::point(kFramePlace.x, kFramePlace.y));
    frame_->setScale(kBarScale * s_);
    addChild(frame_.get());

    star_ = eng::Sprite::create(kStarPicture);
    star_->setPosition(kStarPlace);
    star_->setScale(1);
    // As a child of the frame the star takes on the frame's scale and moves with it, and the label
    // follows the star. The fill is added to the panel itself, so it has to be placed and scaled
    // separately.
    frame_->addChild(star_.get());

    label_ = eng::Label::createWithTTF(std::to_string(StickerNumber), kFont, kFontSize);
    label_->setPosition(kLabelPlace);
    star_->addChild(label_.get());

    fill_ = eng::ProgressTimer::create(eng::Sprite::create(kFillPicture).get());
    fill_->setType(eng::ProgressTimer::Type::Bar);
    // Left to right at full height.
    fill_->setMidpoint({0, 0.5f});
    fill_->setBarChangeRate({1, 0});
    fill_->setPosition(layout::point(kFillPlace.x, kFillPlace.y));
    fill_->setScale(kBarScale * s_);
    fill_->setPercentage(static_cast<float>(percentage));
    addChild(fill_.get(), kFillZ);
}

void SettingPanel::showStickerNumber() { label_->setString(std::to_string(StickerNumber)); }

// ---- the fan ----

void SettingPanel::Setting() {
    // The share menu stands for the whole fan: in opening, all four menus finish together, and in
    // folding it finishes last. A press in mid-flight would otherwise restart the buttons from
    // wherever they were.
    if (busy(gear_.get()) || busy(gearMenu_.get()) || busy(fanMenus_[kShareSlot].get())) return;
    gear_->stopAllActions();
    gearMenu_->stopAllActions();
    for (size_t k = 0; k < fan_.size(); ++k) {
        fanMenus_[k]->stopAllActions();
        fan_[k]->stopAllActions();
        // A squeeze or a pulse cut short must not leave its button shrunk or grown.
        fan_[k]->setScale(s_);
    }
    playButtonSound();
    gear_->runAction(eng::Sequence::create({eng::ScaleTo::create(kGearPulse, s_ - 0.1f * s_).get(),
                                            eng::ScaleTo::create(kGearPulse, s_).get()})
                         .get());
    // Both branches change fanState_ as the flight starts, not when it ends; the busy check above
    // covers the time between.
    if (fanState_ == kFolded) openFan();
    else foldFan();
}

// Sends each menu out after its own delay, then lets it hop once where it lands. Delay, flight and
// hop add up to 1 second for every slot: slot 0 takes 0.7 + 0.2 + 0.1, slot 3 takes 0.1 + 0.5 +
// 0.4. The jumps have no travel of their own, so the MoveTo alone decides where a menu ends up.
void SettingPanel::openFan() {
    for (size_t i = 0; i < fan_.size(); ++i) {
        const float d = kOpenDelay[i], t = kFanTime[i];
        const eng::Vec2 place = layout::point(kBasePoint.x + kFanStep * double(i + 1), kBasePoint.y);
        fanMenus_[i]->runAction(
            eng::Sequence::create(
                {eng::DelayTime::create(d).get(),
                 eng::Spawn::create({eng::JumpBy::create(t - 0.1f, {0, 0}, kOpenDip, 1).get(),
                                     eng::EaseAction::create(eng::EaseAction::Curve::BounceOut,
                                                             eng::MoveTo::create(t, place).get())
                                         .get()})
                     .get(),
                 eng::JumpBy::create(t - 0.1f, {0, 0}, kOpenSettle, 1).get()})
                .get());
        fan_[i]->runAction(eng::Sequence::create({eng::DelayTime::create(d).get(), eng::RotateBy::create(t, 360).get()}).get());
    }
    fun_settingTouchOn();
    fanState_ = kOpen;
}

// Brings the menus back to the base point, nearest first. The jump and the turn inside the Spawn
// have zero duration, so the MoveTo sets its length; the visible spin is the RotateBy on the
// button below.
void SettingPanel::foldFan() {
    const eng::Vec2 base = layout::point(kBasePoint.x, kBasePoint.y);
    for (size_t i = 0; i < fan_.size(); ++i) {
        const float d = kFoldDelay[i], t = kFanTime[i];
        fanMenus_[i]->runAction(
            eng::Sequence::create({eng::DelayTime::create(d).get(),
                                   eng::Spawn::create({eng::JumpBy::create(0, {0, 0}, kFoldHop[i], 1).get(),
                                                       eng::RotateBy::create(0, 360).get(),
                                                       eng::MoveTo::create(t, base).get()})
                                       .get()})
                .get());
        fan_[i]->runAction(eng::Sequence::create({eng::DelayTime::create(d).get(), eng::RotateBy::create(t, 360).get()}).get());
    }
    unschedule("fun_settingTouchOn");
    unschedule("fun_settingTouchOff");
    // Off as soon as folding starts, so a button on its way back takes no press.
    fun_settingTouchOff();
    fanState_ = kFolded;
}

void SettingPanel::fun_settingTouchOn() {
    for (auto& menu : fanMenus_) menu->setTouchEnabled(true);
}

void SettingPanel::fun_settingTouchOff() {
    for (auto& menu : fanMenus_) menu->setTouchEnabled(false);
}

void SettingPanel::walkTouch(bool on) {
    nextMenu_->setTouchEnabled(on);
    prevMenu_->setTouchEnabled(on);
}

// Shrinks the button to nine tenths and returns it to s_, 0.45 seconds in all. A positive
// busyAfter adds a delay to the same sequence, so with kBusySeconds the button counts as busy for
// 6.45 seconds.
void SettingPanel::squeeze(eng::MenuItemImage* button, float busyAfter) {
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps{eng::ScaleTo::create(kSqueezeIn, s_ - 0.1f * s_),
                                                          eng::ScaleTo::create(kSqueezeOut, s_)};
    if (busyAfter > 0) steps.push_back(eng::DelayTime::create(busyAfter));
    button->runAction(eng::Sequence::create(steps).get());
}

// ---- the fan's buttons ----

void SettingPanel::Menu() {
    eng::MenuItemImage* button = fan_[kMenuSlot].get();
    eng::Menu* menu = fanMenus_[kMenuSlot].get();
    // Looks at the menu and not at the button: after OpenSettingPanel_Done the button pulses
    // without end, and a check on it would refuse every press.
    if (busy(menu)) return;
    demoClass::VEXOPromotion_HideMoreButton();
    eng::Director::get().audio().stopAllEffects();
    playButtonSound();
    // Built before anything is locked, so that a level screen that cannot be built leaves
    // the panel usable.
    eng::RefPtr<eng::Scene> levels = LevelScreen::scene();
    if (!levels) {
        eng::log::error("SettingPanel::Menu: the level screen could not be built; staying in the level");
        return;
    }
    fanState_ = kFolded;
    button->setEnabled(false);
    menu->setEnabled(false);
    fun_settingTouchOff();
    walkTouch(false);
    Share_On = true;
    squeeze(button, kBusySeconds);
    // This delay is the lock for leaving the level: Menu, walkTo, toggle and Share all refuse
    // while it runs. Its 6 seconds outlast the 1-second transition.
    menu->runAction(eng::DelayTime::create(kBusySeconds).get());
    eng::Director::get().replaceScene(eng::Transition::roundFade(1, levels.get()).get());
}

bool SettingPanel::toggle(size_t slot, int32_t& flag, const char* onPicture, const char* offPicture) {
    eng::MenuItemImage* button = fan_[slot].get();
    if (busy(button) || busy(fanMenus_[kMenuSlot].get())) return false;
    squeeze(button);
    playButtonSound();
    // The flag is the caller's own variable, changed in place: 1 becomes 0, and anything else
    // becomes 1.
    flag = flag == 1 ? 0 : 1;
    const char* picture = flag == 1 ? onPicture : offPicture;
    // Both states get the new picture, as at creation; otherwise a held button would show the old
    // setting.
    button->setNormalImage(picture);
    button->setSelectedImage(picture);
    return true;
}

void SettingPanel::Sound() {
    // The volume follows the flag only after a real flip; a press refused as busy leaves both as
    // they were.
    if (toggle(kEffectsSlot, effects, kEffectsOn, kEffectsOff))
        eng::Director::get().audio().setEffectsVolume(effects == 1 ? 1.0f : 0.0f);
}

void SettingPanel::Sound_bg() {
    if (toggle(kMusicSlot, music, kMusicOn, kMusicOff))
        eng::Director::get().audio().setMusicVolume(music == 1 ? 1.0f : 0.0f);
}

// ---- sharing ----

std::vector<eng::Node*> SettingPanel::sevenButtons() const {
    // Borrowed pointers; the panel's own references keep the nodes alive.
    return {gear_.get(), fan_[0].get(), fan_[1].get(), fan_[2].get(), fan_[3].get(), next_.get(), prev_.get()};
}

void SettingPanel::setShareOptions(const ShareOptions& options) { shareOptions_ = options; }

SettingPanel::ShareOptions SettingPanel::shareOptions() const {
    // Options set by the scene replace the defaults as a whole; the two are not merged.
    if (shareOptions_) return *shareOptions_;
    ShareOptions defaults;
    defaults.hideProgressBar = Running_View == kFirstLevel;
    // With nothing set, level 1 gives true for both options, while level 2 with Dressup_View 1
    // asks for the overlays but keeps the bar in the picture.
    defaults.askSceneForOverlays = Dressup_View == 1 || Dressup_View == 2 || Running_View == kFirstLevel;
    return defaults;
}

void SettingPanel::moveProgressBar(eng::Vec2 framePlace, eng::Vec2 fillPlace) {
    // Star and label travel with the frame as its children; the fill does not, hence the second
    // point.
    if (frame_) frame_->setPosition(framePlace);
    if (fill_) fill_->setPosition(fillPlace);
}

bool SettingPanel::captureParent(eng::RenderTexture* target) {
    eng::Node* scene = getParent();
    if (!scene) {
        eng::log::error("SettingPanel::Share: the panel is on no scene; nothing to capture");
        return false;
    }
    const ShareOptions options = shareOptions();
    std::vector<eng::Node*> hide = sevenButtons();
    if (options.hideProgressBar) {
        // Hiding the frame takes its star and label out of the picture too.
        hide.push_back(fill_.get());
        hide.push_back(frame_.get());
    }
    // Asking is harmless for a scene without ShareOverlays: the cast gives null and no overlays
    // are passed on.
    ShareOverlays* overlays = options.askSceneForOverlays ? dynamic_cast<ShareOverlays*>(scene) : nullptr;
    return captureWithControlsHidden(target, scene, hide, overlays);
}

void SettingPanel::Share() {
    eng::MenuItemImage* button = fan_[kShareSlot].get();
    eng::Menu* menu = fanMenus_[kShareSlot].get();
    if (busy(button) || busy(fanMenus_[kMenuSlot].get())) return;
    button->setEnabled(false);
    menu->setEnabled(false);
    Share_On = true;
    fun_settingTouchOff();
    walkTouch(false);
    // Scheduled before the capture, so the early returns below still get the panel unlocked after
    // kShareRest. Moved to the end, a failed capture or save would leave the buttons dead.
    scheduleOnce("ShareEnable", [this](float) { ShareEnable(); }, kShareRest);
    squeeze(button);
    playButtonSound();

    eng::Director& director = eng::Director::get();
    // Lets go of unused textures before a target the size of the whole design area is allocated.
    director.textureCache().removeUnused();
    // The whole design area on every screen class: on tall narrow screens too, where a
    // smaller target would keep only one corner of the scene.
    const eng::Size area = director.getWinSize();
    eng::RefPtr<eng::RenderTexture> target =
        eng::RenderTexture::create(static_cast<int>(area.width), static_cast<int>(area.height));
    target->setPosition(layout::centre());
    if (!captureParent(target.get())) return;

    // The host is only asked to share a picture that is really there.
    if (!target->saveToFile(kShareFile)) {
        eng::log::error(std::string("SettingPanel::Share: the picture \"") + kShareFile +
                        "\" could not be saved; nothing is shared");
        return;
    }
    eng::log::info(kCapturedLine);
    demoClass::Open_Share_Sheet();
}

// Takes back each lock Share set: the flag, the fan's touches, the share button and its menu, and
// the two walk buttons.
void SettingPanel::ShareEnable() {
    Share_On = false;
    fun_settingTouchOn();
    fan_[kShareSlot]->setEnabled(true);
    fanMenus_[kShareSlot]->setEnabled(true);
    walkTouch(true);
}

// ---- walking between levels ----

void SettingPanel::Next() { walkTo(Running_View + 1, next_.get()); }

void SettingPanel::Prev() { walkTo(Running_View - 1, prev_.get()); }

// Shared by Next and Prev. The globals are switched first, then the scene is built, and only a
// scene that exists locks the panel and replaces the running one; a failed build puts the globals
// back.
void SettingPanel::walkTo(int32_t level, eng::MenuItemImage* pressed) {
    eng::Menu* levelsMenu = fanMenus_[kMenuSlot].get();
    // The pressed button is not checked, because the next button may be pulsing from
    // NextButton_Highlight and would count as busy for good.
    if (busy(levelsMenu)) return;
    auto warnNotAvailable = [level] {
        eng::log::warn("SettingPanel: level " + std::to_string(level) + " is not available; the panel stays in level " +
                       std::to_string(Running_View));
    };
    if (!LevelIsAvailable(level)) {
        warnNotAvailable();
        return;
    }
    eng::Director& director = eng::Director::get();
    director.textureCache().removeUnused();
    // The new level's scene is built with the globals it will run under.
    const int32_t formerView = Running_View;
    const int32_t formerSticker = isSticker_viewon;
    Running_View = level;
    if (level == kStickers) isSticker_viewon = 1;
    eng::RefPtr<eng::Scene> next = LevelFirstScene(level);
    if (!next) {
        // Restored before the warning, which reads Running_View when called and would otherwise
        // name the level that failed as the current one.
        Running_View = formerView;
        isSticker_viewon = formerSticker;
        warnNotAvailable();
        return;
    }
    levelsMenu->runAction(eng::DelayTime::create(kBusySeconds).get());
    squeeze(pressed, kBusySeconds);
    Share_On = true;
    director.audio().stopAllEffects();
    playButtonSound();
    fun_settingTouchOff();
    walkTouch(false);
    director.replaceScene(eng::Transition::roundFade(1, next.get()).get());
}

// ---- progress ----

void SettingPanel::FillProgress() {
    // Adds 3 a step: 32 steps from empty give 96, which is not yet above kFullAbove, and the 33rd
    // gives 99 and earns the sticker.
    percentage += kFillStep;
    // Written at every step, so the panel of the next level picks up the same fill in init.
    settings::writeInt(keys::progress_fill, percentage);
    fill_->stopAllActions();
    // Starts from what the bar shows now, so a step that cuts an earlier animation short carries
    // on without a jump.
    fill_->runAction(eng::ProgressFromTo::create(kFillSeconds, fill_->getPercentage(), static_cast<float>(percentage)).get());
}

void SettingPanel::Check_progress() {
    // The gate keeps payouts at least kRewardRest apart. Progress made meanwhile still adds up and
    // is looked at once the gate opens.
    if (percentage <= kFullAbove || rewardGate_) return;
    rewardGate_ = true;
    // A fill animation still running would draw over the zero set next.
    fill_->stopAllActions();
    fill_->setPercentage(0);
    percentage = 0;
    // The stored value is cleared with the one in memory, or the next panel would load a full bar
    // and pay again.
    settings::writeInt(keys::progress_fill, 0);
    ++StickerNumber;
    showStickerNumber();
    // The count has already gone up, so stickers 1 to 8 get the popup and the 9th is only counted.
    if (StickerNumber <= kStickersWithPopup) {
        eng::RefPtr<Reward_screen> popup = Reward_screen::create();
        if (popup) addChild(popup.get(), kPopupZ);
        else eng::log::warn("SettingPanel: the reward popup could not be built; sticker " +
                            std::to_string(StickerNumber) + " is counted without it");
    }
    scheduleOnce("Start_Vocal", [this](float) { Start_Vocal(); }, kRewardRest);
}

void SettingPanel::Start_Vocal() { rewardGate_ = false; }

// ---- for the level scenes ----

void SettingPanel::SettingHide() {
    // Covers the gear, the fan and the walk buttons; the progress bar stays visible.
    for (eng::Node* button : sevenButtons()) button->setVisible(false);
}

void SettingPanel::SettingShow() {
    for (eng::Node* button : sevenButtons()) button->setVisible(true);
}

void SettingPanel::NextButton_Highlight() {
    // A second call while it pulses would start from a mid-pulse scale and drift.
    if (next_->getActionByTag(kHighlightTag)) return;
    next_->runAction(pulseForever(next_.get(), kPulseStep).get());
}

void SettingPanel::OpenSettingPanel_Done() {
    // Comes before the pulse, because Setting stops the fan buttons' actions and would end a pulse
    // started earlier. When Setting refuses as busy, an older pulse may still be running, hence
    // the tag check.
    Setting();
    eng::MenuItemImage* button = fan_[kMenuSlot].get();
    if (button->getActionByTag(kHighlightTag)) return;
    button->runAction(pulseForever(button, -kPulseStep).get());
}

// ---- touches: the buttons do the work; the panel only remembers the point ----

void SettingPanel::onTouchesBegan(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }
void SettingPanel::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }
void SettingPanel::onTouchesEnded(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

// ---- accessors ----

eng::Sprite* SettingPanel::progressFrame() const { return frame_.get(); }
// These accessors lend pointers the panel owns; they are null until init has built the pieces.
eng::ProgressTimer* SettingPanel::progressFill() const { return fill_.get(); }
eng::Sprite* SettingPanel::progressStar() const { return star_.get(); }
eng::Label* SettingPanel::stickerLabel() const { return label_.get(); }
eng::Menu* SettingPanel::nextMenu() const { return nextMenu_.get(); }
eng::Menu* SettingPanel::prevMenu() const { return prevMenu_.get(); }
eng::MenuItemImage* SettingPanel::nextButton() const { return next_.get(); }
eng::MenuItemImage* SettingPanel::prevButton() const { return prev_.get(); }
// kFolded or kOpen, telling where the fan is heading while it still moves.
int SettingPanel::fanState() const { return fanState_; }
// True from a payout until Start_Vocal lowers it, kRewardRest later.
bool SettingPanel::rewardGate() const { return rewardGate_; }
