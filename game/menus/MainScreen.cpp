/*
 * Builds the animated title screen, keeps its sky alive with timers, and turns touches and button
 * presses into reactions until play replaces the scene. init adds the children first and then
 * schedules the timed operations, which rely on those children. The number of actions running on
 * the layer acts as a lock: while the pan or the wait after play is under way, touches and buttons
 * do nothing. The global isMultiLanguagePopupOpen is a second lock, set when the language popup
 * opens and cleared when it closes. The nodes belong to the layer, and the members are weak
 * pointers to them.
 */
#include "game/menus/MainScreen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/Transition.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/MainScreenScenery.h"
#include "game/menus/MainScreenTitle.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/Timing.h"

namespace {

// The director's one generator, which init also hands to the scenery, so the order of the calls
// decides which numbers each part draws.
eng::Random& rng() { return eng::Director::get().random(); }

eng::RefPtr<eng::Sequence> sequence(std::initializer_list<eng::RefPtr<eng::FiniteTimeAction>> steps) {
    return eng::Sequence::create(steps);
}

// The press feedback of the round buttons.
void squeeze(eng::Node& button) {
    button.runAction(sequence({eng::ScaleTo::create(0.2f, 0.8f).get(), eng::ScaleTo::create(0.2f, 1.0f).get()}));
}

// Turns an on/off global (1 or 0) over and shows the new state on its button; the volume
// that goes with it.
float flipSwitch(int32_t& flag, eng::MenuItemImage& button, const char* onPicture, const char* offPicture) {
    // From 1 the flag goes to 0, with the off picture and volume 0; from 0 it goes to 1, with the
    // on picture and volume 1. Both item states get the picture, or a pressed button would still
    // show the old state.
    flag = flag == 1 ? 0 : 1;
    const char* picture = flag == 1 ? onPicture : offPicture;
    button.setNormalImage(picture);
    button.setSelectedImage(picture);
    return flag == 1 ? 1.0f : 0.0f;
}

}  // namespace

MainScreen::MainScreen() {
    setKeyBackForm(KeyBackForm::HomeScreen);
    setTapSound(kOtherButton);
}

eng::RefPtr<eng::Scene> MainScreen::scene() { return view::sceneWith(create()); }

eng::RefPtr<MainScreen> MainScreen::create() { return view::build<MainScreen>(); }

bool MainScreen::init() {
    if (!SceneFrame::init()) return false;
    auto& audio = eng::Director::get().audio();
    audio.stopMusic();
    // Its volume stays as set: 0 after launch, until StartMusic.
    audio.playMusic(kMusic, true);
    isMainScreen = true;
    // Done before the scenery loads, so that textures nobody holds any more make room first.
    eng::Director::get().textureCache().removeUnused();
    TouchOff();

    // Up from the schoolyard to the sky.
    runAction(eng::MoveTo::create(static_cast<float>(kPanSeconds), layout::point(0, -768)));

    eng::Random& r = rng();
    mainscreen::addScenery(*this, r);
    mainscreen::addCharacters(*this, r);
    // The returned reference ends with this statement; the layer's own reference keeps the sun
    // alive for the weak pointer. If the sun could not be made, sun_ stays null and onTouchesBegan
    // skips it.
    sun_ = mainscreen::addSun(*this).get();
    mainscreen::addPlanes(*this);
    addClouds();
    addTitle();

    // The first cloud and bird are made by hand, so the sky need not wait 3 and 4 seconds for the
    // timers. GenerateCloud adds to the batches without a null check, so addClouds has to come
    // before it.
    GenerateCloud();
    GenerateBird();
    schedule("GenerateCloud", [this](float) { GenerateCloud(); }, kCloudEvery);
    schedule("GenerateBird", [this](float) { GenerateBird(); }, kBirdEvery);

    addButtons();
    // TouchOff above does not stand in for this: the menu has its own switch, and EnabledView
    // turns both back on.
    menu_->setEnabled(false);

    // The opening runs on one clock: music volume at 0.5 s, the spoken title at 1.0 s as its
    // picture lands, input at 2.0 s, the "more" button at 2.5 s and the end of the pan at 3.0 s.
    scheduleOnce("StartMusic", [this](float) { StartMusic(); }, 0.5);
    scheduleOnce("PlayTitle", [this](float) { PlayTitle(); }, 1.0);
    scheduleKeyBack(kMenuKeyBackDelay);
    scheduleOnce("EnabledView", [this](float) { EnabledView(); }, kInputDelay);
    scheduleOnce("ShowMore", [this](float) { ShowMore(); }, 2.5);
    schedule("RandomButtonEffect", [this](float) { RandomButtonEffect(); }, 2.0);

    sendScreenName("MainScreen");
    if (isIphone5) setPositionX(44);
    return true;
}

// One batch for each cloud picture, under the same index in clouds_ and kCloudPictures;
// GenerateCloud uses that index for both.
void MainScreen::addClouds() {
    for (size_t i = 0; i < clouds_.size(); ++i) {
        eng::RefPtr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::create(kCloudPictures[i], 100);
        batch->setPosition(0, 0);
        addChild(batch.get(), 1);
        clouds_[i] = batch.get();
    }
}

void MainScreen::addTitle() {
    eng::RefPtr<eng::Sprite> title = eng::Sprite::create(mainscreen::titlePicture(LanguageID));
    title->setScale(0.85f * POSX(), 1.0f * POSY());
    title->setPosition(layout::point(512, 2000));
    addChild(title.get(), 2);
    title_ = title.get();

    // The endless bounce starts only once the fly-in is over, so that afterwards the bounce
    // is the title's one running action: the tap test relies on that count.
    auto bounce = [](eng::Node* node) {
        // The two jumps cancel out, +10 and then -10, so the title is back at its resting height
        // after each round of 3 s and does not drift.
        node->runAction(eng::RepeatForever::create(
            sequence({eng::DelayTime::create(1).get(), eng::JumpBy::create(1, {0, 10}, 10, 1).get(),
                      eng::JumpBy::create(1, {0, -10}, -10, 1).get()})
                .get()));
    };
    // The fly-in also counts as one running action, but the tap test cannot mistake it for the
    // bounce: it lasts 1 s, and the pan blocks touches for 3 s.
    title_->runAction(sequence({eng::EaseBackIn(eng::MoveTo::create(1, layout::point(512, 1322)).get()).get(),
                                eng::CallFuncN::create(bounce).get()}));
}

eng::MenuItemImage* MainScreen::addButton(int tag, const std::string& picture, eng::Vec2 place) {
    eng::RefPtr<eng::MenuItemImage> item =
        eng::MenuItemImage::create(picture, picture, [this](eng::Node* sender) { ButtonAction(sender); });
    // ButtonAction tells the buttons apart by this tag alone, so it must be one of the tags in its
    // switch.
    item->setTag(tag);
    item->setPosition(place);
    item->setScale(POSX(), POSY());
    menu_->addChild(item.get());
    return item.get();
}

void MainScreen::addButtons() {
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu.get(), kMenuZ);
    // Set before the first addButton, which puts its item into menu_.
    menu_ = menu.get();

    languagesButton_ = addButton(kLanguagesTag, kLanguagesPicture, layout::point(54, 1486));
    effectsButton_ = addButton(kEffectsTag, effects == 1 ? kEffectsOn : kEffectsOff, layout::point(147, 1483));
    musicButton_ = addButton(kMusicTag, music == 1 ? kMusicOn : kMusicOff, layout::point(717, 1040));
    playButton_ = addButton(kPlayTag, kPlayPicture, layout::point(516, 888));
    // With the anchor on the lower edge, the button rocks about its foot instead of its middle.
    playButton_->setAnchorPoint({0.5f, 0});
    // The turns are relative and add up to zero: the angle goes 0, -2, 0, 2, 0 in 1.2 s, so
    // repeating them never tilts the button for good.
    playButton_->runAction(eng::RepeatForever::create(
        sequence({eng::RotateBy::create(0.3f, -2).get(), eng::RotateBy::create(0.3f, 2).get(),
                  eng::RotateBy::create(0.3f, 2).get(), eng::RotateBy::create(0.3f, -2).get()})
            .get()));

    if (isIphone5)
        for (eng::MenuItemImage* b : {languagesButton_.get(), effectsButton_.get()}) {
            b->setScale(0.9f * POSX(), 0.9f * POSY());
            b->setPositionX(b->getPositionX() - 40);
        }
}

eng::MenuItemImage* MainScreen::button(int tag) const {
    switch (tag) {
        case kLanguagesTag: return languagesButton_.get();
        case kEffectsTag: return effectsButton_.get();
        case kMusicTag: return musicButton_.get();
        case kPlayTag: return playButton_.get();
        default: return nullptr;
    }
}

void MainScreen::StartMusic() {
    // The track has been playing since init, so this just raises its volume. With music switched
    // off the volume stays as it is, and toggleMusic can raise it later.
    if (music == 1) eng::Director::get().audio().setMusicVolume(1.0f);
}

void MainScreen::PlayTitle() {
    // A call while the voice is closed is dropped, not kept for later. If the title is spoken at
    // 1.0 s, a tap at 3.5 s rocks it without the voice, and a tap after 5.0 s speaks again.
    if (!titleVoiceOpen_) return;
    eng::Director::get().audio().playEffect(kTitleVoice, false);
    titleVoiceOpen_ = false;
    scheduleOnce("ResetTimer", [this](float) { ResetTimer(); }, kTitleVoiceGap);
}

void MainScreen::ResetTimer() { titleVoiceOpen_ = true; }

void MainScreen::EnabledView() {
    // This comes at 2 s, a second before the pan ends; until then onTouchesBegan and ButtonAction
    // still turn input away because the layer has a running action.
    menu_->setEnabled(true);
    TouchOn();
}

void MainScreen::ShowMore() { demoClass::VEXOPromotion_ShowMoreButton(); }

void MainScreen::RandomButtonEffect() {
    // The play button is left out because it already rocks without end.
    const std::array<eng::MenuItemImage*, 3> round{languagesButton_.get(), effectsButton_.get(), musicButton_.get()};
    eng::MenuItemImage* hopper = round[rng().next32() % round.size()];
    hopper->runAction(eng::JumpBy::create(1, {0, 0}, 10, 1));
}

void MainScreen::GenerateCloud() {
    const size_t which = rng().next32() % clouds_.size();
    // Whole numbers from 1000 to 1200 for the height and from 15 to 18 for the seconds. With a new
    // cloud every 3 s, about five or six are under way at once.
    const double y = 1000 + rng().next32() % 201;
    const double seconds = 15 + rng().next32() % 4;
    // The batch's own picture, through the texture cache, so it is the batch's texture.
    eng::RefPtr<eng::Sprite> cloud = eng::Sprite::create(kCloudPictures[which]);
    cloud->setPosition(layout::point(-350, y));
    clouds_[which]->addChild(cloud.get());
    // Gone once it has crossed the screen; a title screen left open must not keep every
    // cloud it ever made.
    cloud->runAction(sequence({eng::MoveTo::create(static_cast<float>(seconds), layout::point(1300, y)).get(),
                               eng::RemoveSelf::create().get()}));
}

void MainScreen::GenerateBird() {
    const double y = 900 + rng().next32() % 401;
    eng::RefPtr<SkeletonNode> bird =
        createSkeletonAnimation(this, "Bird.json", "Bird.atlas", 0.55f, layout::point(1300, y), 1);
    // Without a skeleton this round has no bird; the timer tries again 4 s later.
    if (!bird) return;
    bird->setName(kBirdName);
    // Negating the scale turns the bird to face its flight from right to left and keeps its size.
    bird->setScaleX(-bird->getScaleX());
    bird->setAnimation(0, "Fly", true);
    for (int i = 0; i < 100; ++i) bird->addAnimation(0, rng().next32() % 2 == 0 ? "Idle" : "Idle_Eb", true);
    const double seconds = 10 + 2 * rng().fraction();
    // Like the clouds: removed when its flight is over.
    bird->runAction(sequence({eng::MoveTo::create(static_cast<float>(seconds), layout::point(-500, y)).get(),
                              eng::RemoveSelf::create().get()}));
}

void MainScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // The pan (or the pending level change) owns the screen, and so does the popup.
    if (getNumberOfRunningActions() > 0 || isMultiLanguagePopupOpen) return;
    // One running action means that just the bounce is left. rockTitle adds a second for 2 s, so
    // further taps cannot stack up rocking.
    if (title_ && title_->getBoundingBox().containsPoint(touchPoint_) && title_->getNumberOfRunningActions() == 1)
        rockTitle();
    if (sun_ && sun_->getBoundingBox().containsPoint(touchPoint_) && sun_->getOpacity() == 255) tapSun();
}

void MainScreen::rockTitle() {
    PlayTitle();
    // The angle goes -2, 0, 2 and back to 0. The last step is absolute, so the title ends upright
    // whatever the relative turns have added up to.
    title_->runAction(sequence({eng::RotateBy::create(0.5f, -2).get(), eng::RotateBy::create(0.5f, 2).get(),
                                eng::RotateBy::create(0.5f, 2).get(), eng::RotateTo::create(0.5f, 0).get()}));
}

void MainScreen::tapSun() {
    // This has to come before timing::after, whose wait runs on the sun as well; clearing the
    // actions later would drop the fade and leave the sun deaf to taps.
    sun_->stopAllActions();
    // Busy until the fade brings it back to 255.
    sun_->setOpacity(kBusy);
    timing::after(sun_.get(), static_cast<float>(kSunBusySeconds), eng::FadeIn::create(0.1f));
    sun_->setAnimation(0, rng().next32() % 2 == 0 ? "Tap1" : "Tap2", false);
    sun_->addAnimation(0, "Idle", true);
}

void MainScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void MainScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (storeTouch(touches) && getNumberOfRunningActions() == 0) logTouchPoint();
}

void MainScreen::ButtonAction(eng::Node* button) {
    if (!button) {
        eng::log::warn("MainScreen: a button action without a button");
        return;
    }
    // The opacity test keeps a second press from starting another level change: pressPlay sets it
    // to kBusy, and it returns to 255 just when the level screen could not be built.
    if (getNumberOfRunningActions() > 0 || playButton_->getOpacity() == kBusy || isMultiLanguagePopupOpen) return;
    switch (button->getTag()) {
        case kLanguagesTag: openLanguages(*button); break;
        case kEffectsTag: toggleEffects(*button); break;
        case kMusicTag: toggleMusic(*button); break;
        case kPlayTag: pressPlay(); break;
        default: eng::log::warn("MainScreen: no button has tag " + std::to_string(button->getTag())); break;
    }
}

void MainScreen::openLanguages(eng::Node& button) {
    isMultiLanguagePopupOpen = true;
    demoClass::VEXOPromotion_HideMoreButton();
    TapSound();
    squeeze(button);
    // After the pan the layer rests at -768, so 768 brings the popup back onto the visible screen;
    // -44 likewise counters the sideways shift that init gives the layer.
    LanguageSelection::openOn(this, layout::point(isIphone5 ? -44 : 0, 768), language1);
}

void MainScreen::toggleEffects(eng::Node& button) {
    TapSound();
    squeeze(button);
    // TapSound comes before the flip, so the tap starts under the old volume: it can be heard when
    // effects are being switched off.
    eng::Director::get().audio().setEffectsVolume(flipSwitch(effects, *effectsButton_, kEffectsOn, kEffectsOff));
}

void MainScreen::toggleMusic(eng::Node& button) {
    TapSound();
    squeeze(button);
    eng::Director::get().audio().setMusicVolume(flipSwitch(music, *musicButton_, kMusicOn, kMusicOff));
}

void MainScreen::pressPlay() {
    // Opacity, touches and keypad are three separate locks, and OpenLevelScreen must release each
    // of them if this screen stays.
    playButton_->setOpacity(kBusy);
    TouchOff();
    setKeypadEnabled(false);
    eng::Director::get().audio().playEffect(kPlaySound, false);
    eng::RefPtr<eng::ParticleSystem> sparkle = eng::ParticleSystem::create(kPlayParticle);
    sparkle->setScale(POSX(), POSY());
    sparkle->setPosition(layout::point(503.867004, 975.199463));
    addChild(sparkle.get(), 10000);
    demoClass::VEXOPromotion_HideMoreButton();
    timing::after(this, 1, [this] { OpenLevelScreen(); });
}

void MainScreen::OpenLevelScreen() {
    // The next scene is built before the current one is given up, so a failure leaves a working
    // screen to return to.
    eng::RefPtr<eng::Scene> next = LevelScreen::scene();
    if (!next) {
        // Staying on a screen that ignores everything would leave the child stuck.
        eng::log::error("MainScreen: the level screen could not be built; staying on the title screen");
        playButton_->setOpacity(255);
        TouchOn();
        setKeypadEnabled(true);
        return;
    }
    eng::Director::get().replaceScene(eng::Transition::roundFade(1, next.get()).get());
}

void MainScreen::onKeyBackClicked() {
    if (isMultiLanguagePopupOpen) {
        closeLanguagePopup();
        return;
    }
    // The host decides what leaving the app means.
    demoClass::getInstance();
    eng::log::info("Back Key Click");
}

void MainScreen::closeLanguagePopup() {
    isMultiLanguagePopupOpen = false;
    // The lock holds the popup while it is taken off its parent. If it is already gone, the flag
    // is still cleared and the host's button still comes back.
    if (eng::RefPtr<eng::Layer> popup = language1.lock()) {
        language1.reset();
        popup->removeFromParent();
    }
    demoClass::VEXOPromotion_ShowHomeScreenPopup(true);
    demoClass::VEXOPromotion_ShowMoreButton();
}
