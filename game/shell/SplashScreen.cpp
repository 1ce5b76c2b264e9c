/*
 * Shows a centred picture and moves on to the main screen by a timer. init builds the layer, tells
 * the host to hide its "more" button and that the main screen is not showing, and schedules
 * RunMyScene once.
 */
#include "game/shell/SplashScreen.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/MainScreen.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"

eng::RefPtr<eng::Scene> SplashScreen::scene() { return view::sceneWith(create(), view::OnFailure::EmptyScene); }

eng::RefPtr<SplashScreen> SplashScreen::create() { return view::build<SplashScreen>(); }

bool SplashScreen::init() {
    // Nothing else is set up if the base fails, so no host call is made and no timer is started.
    if (!SceneFrame::init()) return false;
    demoClass::VEXOPromotion_HideMoreButton();
    TouchOn();
    demoClass::VEXOPromotion_ShowHomeScreenPopup(false);

    eng::RefPtr<eng::Sprite> logo = eng::Sprite::create(kPicture);
    logo->setPosition(layout::centre());
    logo->setScale(POSX(), POSY());
    addChild(logo.get());

    scheduleOnce("RunMyScene", [this](float) { RunMyScene(); }, kShowSeconds);
    return true;
}

void SplashScreen::RunMyScene() { eng::Director::get().replaceScene(MainScreen::scene().get()); }
