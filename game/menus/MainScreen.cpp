#include "game/menus/MainScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"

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
    eng::Director::get().textureCache().removeUnused();
    TouchOff();

    eng::RefPtr<eng::Sprite> background = eng::Sprite::create(kBackground);
    background->setPosition(layout::centre());
    background->setScale(POSX(), POSY());
    addChild(background.get());

    scheduleOnce("StartMusic", [this](float) { StartMusic(); }, 0.5);
    scheduleKeyBack(kMenuKeyBackDelay);
    scheduleOnce("EnabledView", [this](float) { EnabledView(); }, 2.0);

    sendScreenName("MainScreen");
    if (isIphone5) setPositionX(44);
    return true;
}

void MainScreen::StartMusic() {
    if (music == 1) eng::Director::get().audio().setMusicVolume(1.0f);
}

void MainScreen::EnabledView() { TouchOn(); }

void MainScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void MainScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void MainScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (storeTouch(touches) && getNumberOfRunningActions() == 0) logTouchPoint();
}

void MainScreen::onKeyBackClicked() {
    demoClass::getInstance();
    eng::log::info("Back Key Click");
}
