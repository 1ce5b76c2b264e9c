/*
 * Runs the map screen: it turns a tap into the way home, the language popup or a level, and
 * handles the back key. A tap on a level area stores the choice, starts a sparkle and a tagged
 * timer, and switches touches off; OpenLevel() runs when the timer ends and replaces the scene.
 * Where a new scene cannot be built, touches are switched on again so the map can still be used.
 * isMultiLanguagePopupOpen blocks taps while the popup is up and decides what the back key does.
 */
#include "game/menus/LevelScreen.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/LevelFirstScene.h"
#include "game/menus/LevelMapContent.h"
#include "game/menus/LevelTable.h"
#include "game/menus/MainScreen.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/Timing.h"

LevelScreen::LevelScreen() {
    setKeyBackForm(KeyBackForm::KeepShare);
    setTapSound(kOtherButton);
}

eng::RefPtr<eng::Scene> LevelScreen::scene() { return view::sceneWith(create()); }

eng::RefPtr<LevelScreen> LevelScreen::create() { return view::build<LevelScreen>(); }

bool LevelScreen::init() {
    if (!SceneFrame::init()) return false;
    // The language popup reads this when it closes, to decide whether the home screen's promotion
    // comes back.
    isMainScreen = false;
    auto& audio = eng::Director::get().audio();
    audio.stopMusic();
    audio.playMusic(kMusic, true);
    // With music off the volume stays where the title screen left it (silent).
    if (music == 1) audio.setMusicVolume(1.0f);
    // Done before this screen adds its own pictures, so that unused textures are let go first.
    eng::Director::get().textureCache().removeUnused();
    TouchOn();

    addBackground();
    addButtons();
    levelmap::addContent(this);

    scheduleKeyBack(kMenuKeyBackDelay);
    demoClass::VEXOPromotion_ShowHomeScreenPopup(false);
    sendScreenName("LevelScreen");
    scheduleOnce("ShowMOre", [this](float) { ShowMOre(); }, kShowMoreDelay);
    return true;
}

void LevelScreen::addBackground() {
    if (isIphone5) {
        // The wide picture is drawn for the tall screen as it is; the layer shifts instead.
        createSprite(this, kTallBackground, layout::centre())->setScale(1.0f);
        // This moves every child by 44, which is why addButtons() and openLanguagePopup() take 44
        // off again.
        setPositionX(44);
    } else {
        createSprite(this, kBackground, layout::centre());
    }
}

void LevelScreen::addButtons() {
    home_ = createSprite(this, kHomePicture, layout::point(kHomePlace.x, kHomePlace.y), kButtonZ);
    languageButton_ = createSprite(this, kLanguagePicture, layout::point(kLanguagePlace.x, kLanguagePlace.y), kButtonZ);
    if (isIphone5) {
        for (eng::Sprite* button : {home_.get(), languageButton_.get()}) {
            // A button meant for x 100 is put at 56, and the layer's shift brings it back to 100
            // on the screen.
            button->setPositionX(button->getPositionX() - 44);
            button->setScaleX(0.9f);
        }
    }
}

// All four comparisons are strict, so a point exactly on an edge is outside, and areas that merely
// share an edge never both match.
bool LevelScreen::IsPointBetween(eng::Vec2 point, eng::Vec2 lowerLeft, eng::Vec2 upperRight) {
    return lowerLeft.x < point.x && point.x < upperRight.x && lowerLeft.y < point.y && point.y < upperRight.y;
}

void LevelScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // The touch point is stored even while the popup is open; only the reaction to it is held
    // back.
    if (isMultiLanguagePopupOpen) return;
    // Tested in order: home, language, then the level areas, where the first match in the table
    // wins. A button with a running action is passed over.
    if (home_->getBoundingBox().containsPoint(touchPoint_) && home_->getNumberOfRunningActions() == 0) {
        goHome();
        return;
    }
    if (languageButton_->getBoundingBox().containsPoint(touchPoint_) &&
        languageButton_->getNumberOfRunningActions() == 0) {
        openLanguagePopup();
        return;
    }
    for (const LevelEntry& level : kLevelTable) {
        if (IsPointBetween(touchPoint_, level.lowerLeft, level.upperRight)) {
            chooseArea(level.choice);
            return;
        }
    }
}

void LevelScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void LevelScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (storeTouch(touches)) logTouchPoint();
}

void LevelScreen::goHome() {
    demoClass::VEXOPromotion_HideMoreButton();
    // Off before the main screen is built, so no further tap is acted on during the change; the
    // failure branch switches touches on again.
    TouchOff();
    TapSound();
    eng::RefPtr<eng::Scene> main = MainScreen::scene();
    if (!main) {
        eng::log::error("LevelScreen: the main screen could not be built; staying on the level screen");
        TouchOn();
        return;
    }
    eng::Director::get().replaceScene(main.get());
}

void LevelScreen::openLanguagePopup() {
    TapSound();
    // Set before openOn(), which clears it if the popup cannot be built. Setting it afterwards
    // would leave the map deaf to taps with no popup to close.
    isMultiLanguagePopupOpen = true;
    // The button rests for 2 s, so a second tap cannot open a second popup.
    languageButton_->runAction(eng::DelayTime::create(static_cast<float>(kLanguageButtonRest)).get());
    demoClass::VEXOPromotion_HideMoreButton();
    LanguageSelection::openOn(this, {isIphone5 ? -44.0f : 0.0f, 0.0f}, language);
}

void LevelScreen::chooseArea(int choice) {
    const LevelEntry* level = levelEntryForChoice(choice);
    if (!level) return;
    eng::Director::get().audio().playEffect(kSparkleSound, false);
    eng::RefPtr<eng::ParticleSystem> sparkle = eng::ParticleSystem::create(kSparkle);
    sparkle->setScale(POSX(), POSY());
    sparkle->setPosition(layout::point(level->sparkle.x, level->sparkle.y));
    addChild(sparkle.get(), kSparkleZ);
    // Kept in a member because OpenLevel() runs later, from the timer, and looks the entry up
    // again.
    levelChoice_ = choice;
    // The tag is what lets leaveToMainScreen() cancel the opening. Touches go off just below, so
    // no second area can be chosen during the wait.
    timing::after(this, static_cast<float>(kOpenDelay), [this] { OpenLevel(); }, kOpenLevelTag);
    TouchOff();
    demoClass::VEXOPromotion_HideMoreButton();
}

eng::RefPtr<eng::Scene> LevelScreen::firstSceneOf(int32_t runningView) { return LevelFirstScene(runningView); }

void LevelScreen::OpenLevel() {
    const LevelEntry* level = levelEntryForChoice(levelChoice_);
    if (!level) {
        eng::log::warn("LevelScreen::OpenLevel: no level chosen");
        return;
    }
    // Both globals are set before the scene is built, so they already hold the new level while its
    // first screen is being made.
    Running_View = level->runningView;
    if (level->runningView == 3) isSticker_viewon = 1;
    eng::RefPtr<eng::Scene> next = firstSceneOf(level->runningView);
    if (!next) {
        // The map stays usable: another activity can be picked.
        eng::log::warn(std::string("LevelScreen: the level \"") + level->name + "\" (Running_View " +
                       std::to_string(level->runningView) + ") is not available yet; staying on the level screen");
        TouchOn();
        return;
    }
    eng::Director::get().replaceScene(eng::Transition::roundFade(1, next.get()).get());
}

void LevelScreen::ShowMOre() {
    demoClass::VEXOPromotion_ShowMoreButton();
    demoClass::VEXOPromotion_ShowHomeScreenPopup(false);
    demoClass::ShowFullScreenAd();
}

void LevelScreen::onKeyBackClicked() {
    // With the popup open, the first press only closes it and a second one leaves the map.
    if (isMultiLanguagePopupOpen) closeLanguagePopup();
    else leaveToMainScreen();
}

void LevelScreen::closeLanguagePopup() {
    isMultiLanguagePopupOpen = false;
    // The global is weak and may already be empty; the flag is cleared in either case. This path
    // does not go through the popup's own close(), so no button sound is played.
    if (language) language->removeFromParent();
    demoClass::VEXOPromotion_ShowMoreButton();
}

void LevelScreen::leaveToMainScreen() {
    demoClass::VEXOPromotion_HideMoreButton();
    // If the way home does not begin, the timer is left running and a level already chosen still
    // opens.
    if (!leaveByBackKey(&MainScreen::scene, BackGate::Ignored)) return;
    // A level chosen just before the key must not open once the way home has begun: both
    // scene changes would run one after the other and the child would land in the level.
    stopActionByTag(kOpenLevelTag);
}
