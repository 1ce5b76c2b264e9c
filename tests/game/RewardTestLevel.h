#pragma once
// A small level scene on the scene frame for the reward popup and sticker book tests: it
// takes its back key after 3 s in the standard gated form (to the level screen), counts the
// touches that reach it and the presses of a button of its own under the popup, and ticks a
// timer so that tests can tell whether it runs or waits paused.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/menus/Reward_screen.h"
#include "game/menus/LevelScreen.h"
#include "game/toolkit/SceneFrame.h"

class RewardTestLevel : public SceneFrame {
public:
    // Where the scene's own button sits: away from both popup buttons.
    static constexpr eng::Vec2 kButtonPlace{200, 500};
    // As the settings panel adds the popup.
    static constexpr int kPopupZ = 10000;

    bool init() override {
        if (!SceneFrame::init()) return false;
        beginLevelBuild();
        auto button = eng::MenuItemImage::create("setting_menu.png", "setting_menu.png",
                                                 [this](eng::Node*) { ++buttonPresses; });
        eng::RefPtr<eng::Menu> menu = eng::Menu::create(button.get());
        menu->setPosition(kButtonPlace);
        addChild(menu.get(), 5);
        schedule("tick", [this](float) { ++ticks; });
        moveByScreenOffset();
        scheduleKeyBack(kKeyBackDelay);
        return true;
    }

    Reward_screen* openPopup() {
        eng::RefPtr<Reward_screen> popup = Reward_screen::create();
        if (!popup) return nullptr;
        addChild(popup.get(), kPopupZ);
        return popup.get();
    }
    Reward_screen* popup() const {
        for (const auto& child : getChildren())
            if (auto* p = dynamic_cast<Reward_screen*>(child.get())) return p;
        return nullptr;
    }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (storeTouch(touches)) ++touchesBegan;
    }
    void onKeyBackClicked() override {
        ++backPresses;
        if (leaveByBackKey(&LevelScreen::scene, BackGate::Tested)) ++left;
    }

    int touchesBegan = 0;
    int buttonPresses = 0;
    int backPresses = 0;
    int left = 0;
    int ticks = 0;
};
