/*
 * Builds the language popup, opens it on a screen and acts on its buttons. All buttons share
 * Button_TouchMethod(), which tells them apart by tag and leads to close(), to chooseLanguage() or
 * to nothing. A choice is written to the settings first, and a timer then runs navigate() to
 * replace the scene. The global isMultiLanguagePopupOpen is shared with the opening screen: init()
 * sets it, and closing, choosing or failing to build clears it, because the level screen ignores
 * taps while it is set.
 */
#include "game/menus/LanguageSelection.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/MainScreen.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"
#include "game/shell/SettingsWrite.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/Timing.h"

eng::RefPtr<LanguageSelection> LanguageSelection::create() { return view::build<LanguageSelection>(); }

LanguageSelection* LanguageSelection::openOn(eng::Node* screen, eng::Vec2 position, eng::WeakPtr<eng::Layer>& slot) {
    if (!screen) {
        eng::log::error("language popup: no screen to open it on");
        isMultiLanguagePopupOpen = false;
        return nullptr;
    }
    eng::RefPtr<LanguageSelection> popup = create();
    if (!popup) {
        eng::log::error("language popup: could not be built; the screen stays as it is");
        isMultiLanguagePopupOpen = false;
        return nullptr;
    }
    // The slot is a weak pointer, so it does not keep the popup alive; once this function returns,
    // the screen holds it as its child.
    slot = popup.get();
    popup->setPosition(position);
    popup->setScale(0);
    screen->addChild(popup.get(), kZOrder, kTag);
    timing::scaleAfter(popup.get(), static_cast<float>(kGrowDelay), 1.0f, 1.0f);
    return popup.get();
}

std::string LanguageSelection::languagePicture(int tag) { return "Language_" + std::to_string(tag) + ".png"; }

bool LanguageSelection::init() {
    if (!SceneFrame::init()) return false;
    isMultiLanguagePopupOpen = true;
    demoClass::VEXOPromotion_HideMoreButton();
    demoClass::VEXOPromotion_ShowHomeScreenPopup(false);
    TouchOn();

    // Places are given for a 1024 x 768 design. In a 2048 x 1536 window both factors are 2, and
    // the close button at (880, 691) lands at (1760, 1382).
    const eng::Size window = eng::Director::get().getWinSize();
    const float sx = window.width / 1024.0f;
    const float sy = window.height / 768.0f;
    addBackground(sx, sy);
    addCloseButton(sx, sy);
    addLanguageButtons(sx, sy);
    return true;
}

void LanguageSelection::addBackground(float sx, float sy) {
    auto background = eng::MenuItemImage::create(kBackgroundPicture, kBackgroundPicture,
                                                 [this](eng::Node* b) { Button_TouchMethod(b); });
    background->setTag(kBackgroundTag);
    background->setScale(1.2f * sx, sy);

    eng::RefPtr<eng::Sprite> box = eng::Sprite::create(kBoxPicture);
    box->setRotation(90);
    const eng::Size size = background->getContentSize();
    // The box is a child of the background button, so this is the centre in the button's own
    // space, and the box takes on the button's uneven scale as well.
    box->setPosition(size.width / 2, size.height / 2);
    background->addChild(box.get());

    const eng::Size window = eng::Director::get().getWinSize();
    addChild(menuAt(background.get(), {window.width / 2, window.height / 2}).get());
}

void LanguageSelection::addCloseButton(float sx, float sy) {
    auto closeButton = eng::MenuItemImage::create(kClosePicture, kClosePicture,
                                                  [this](eng::Node* b) { Button_TouchMethod(b); });
    closeButton->setTag(kCloseTag);
    // The mean of both factors keeps the picture's proportions; the iPhone branches below replace
    // it with separate horizontal and vertical scales.
    closeButton->setScale((sx + sy) / 2);
    if (isIphone5) closeButton->setScale(POSX(), POSY() * 1.2f);
    else if (isIphone) closeButton->setScale(POSX(), POSY() * 1.1f);
    addChild(menuAt(closeButton.get(), {kClosePlace.x * sx, kClosePlace.y * sy}).get(), kCloseZOrder);
}

void LanguageSelection::addLanguageButtons(float sx, float sy) {
    for (const LanguageButton& b : kLanguageButtons) {
        const std::string picture = languagePicture(b.tag);
        auto button = eng::MenuItemImage::create(picture, picture, [this](eng::Node* n) { Button_TouchMethod(n); });
        button->setTag(b.tag);
        // With sx and sy both 2 this gives 1.2. The iPhone branches keep the 0.6 and otherwise
        // scale as the close button does.
        button->setScale(0.6f * (sx + sy) / 2);
        if (isIphone5) button->setScale(0.6f * POSX(), 0.6f * POSY() * 1.2f);
        else if (isIphone) button->setScale(0.6f * POSX(), 0.6f * POSY() * 1.1f);
        addChild(menuAt(button.get(), {b.x * sx, b.y * sy}).get());
    }
}

// Language tags run from 0 to 10, apart from 1000 and 1001 for background and close, so a tag
// matches one case at most. A new language button needs a tag outside those two and a picture
// named after it.
void LanguageSelection::Button_TouchMethod(eng::Node* button) {
    if (!button) {
        eng::log::warn("language popup: a button action without a button");
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        close();
        return;
    }
    if (tag == kBackgroundTag) return;  // only there to take the touches
    for (const LanguageButton& b : kLanguageButtons)
        if (b.tag == tag) {
            chooseLanguage(b);
            return;
        }
    eng::log::warn("language popup: no button has tag " + std::to_string(tag));
}

void LanguageSelection::close() {
    demoClass::VEXOPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    eng::Director::get().audio().playEffect(kButtonSound, false);
    // The level screen sets isMainScreen to false, so closing the popup there does not bring up
    // the home screen's promotion.
    if (isMainScreen) demoClass::VEXOPromotion_ShowHomeScreenPopup(true);
    // The global that points at the popup is cleared when it is destroyed.
    removeFromParent();
}

void LanguageSelection::chooseLanguage(const LanguageButton& button) {
    isMultiLanguagePopupOpen = false;
    eng::Director::get().audio().playEffect(kButtonSound, false);
    // The stored value is the table's index, not the tag: the Japanese button has tag 6 and sets
    // LanguageID to 26.
    LanguageID = button.index;
    settings::writeBool(keys::IsLocalAppLanguage, true);
    settings::writeInt(keys::MyMultiLanguageID, LanguageID);
    // Moved away rather than removed, because the timer that calls navigate() is scheduled on this
    // popup and has to outlive the choice.
    setPosition(kOutOfSight);
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce("navigate", [this](float) { navigate(); }, kNavigateDelay);
}

void LanguageSelection::navigate() {
    eng::RefPtr<eng::Scene> main = MainScreen::scene();
    if (!main) {
        // The language has already been stored by now, so a failure here loses only the change of
        // scene.
        eng::log::error("language popup: the main screen could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(main.get());
}

// Looks at the first touch only. With no touch or a null one it returns false and touchPoint_
// keeps its last value.
bool LanguageSelection::storeDrawingPoint(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return false;
    touchPoint_ = touches.front()->getLocation();
    return true;
}

void LanguageSelection::onTouchesBegan(const std::vector<eng::Touch*>& touches) { storeDrawingPoint(touches); }

void LanguageSelection::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeDrawingPoint(touches); }

void LanguageSelection::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeDrawingPoint(touches)) return;
    char line[96];
    // Bounded by the buffer: a longer line is cut to 95 characters.
    std::snprintf(line, sizeof line, "X==%f ,%f", touchPoint_.x, touchPoint_.y);
    eng::log::debug(line);
}
