#pragma once
// A small level scene for the settings panel tests: a two-colour background to photograph
// (blue above the middle, green below, so a squeezed or cut capture shows), one overlay of
// its own that it hides from share pictures, the settings panel at the level scenes' order,
// and the standard gated back key to the level screen.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/ShareOverlays.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/CaptureTestKit.h"
#include "tests/game/ShellTestKit.h"

namespace paneltest {

// Colours of the fixture pictures, premultiplied ARGB as the engine stores them.
using capturetest::kLower;
using capturetest::kUpper;
constexpr uint32_t kOverlay = 0xFFFF00FFu;

constexpr char kBackgroundPicture[] = "panel_fixture_background.png";
constexpr char kOverlayPicture[] = "panel_fixture_overlay.png";
constexpr eng::Vec2 kOverlayPlace{300, 300};  // 100 x 100

inline void writeFixturePictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    capturetest::writeTwoColourPicture(dir, kBackgroundPicture);
    shelltest::writePicture(dir, kOverlayPicture, 100, 100, kOverlay);
    eng::Director::get().files().addSearchPath(dir.string());
}

class PanelTestLevel : public SceneFrame, public ShareOverlays {
public:
    static constexpr int kPanelZ = 1000;

    bool init() override {
        if (!SceneFrame::init()) return false;
        beginLevelBuild();
        panel = SettingPanel::create();
        if (panel) {
            addChild(panel.get(), kPanelZ);
            panel->setPositionX(static_cast<float>(-I5_Width));
        }
        background = createSprite(this, kBackgroundPicture, layout::centre(), 0);
        overlay = createSprite(this, kOverlayPicture, kOverlayPlace, 10);
        moveByScreenOffset();
        scheduleKeyBack(kKeyBackDelay);
        return true;
    }

    void hideOverlaysForShare() override {
        ++hides;
        overlay->setVisible(false);
    }
    void showOverlaysAfterShare() override {
        ++shows;
        overlay->setVisible(true);
    }
    void onKeyBackClicked() override { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

    eng::RefPtr<SettingPanel> panel;
    eng::RefPtr<eng::Sprite> background, overlay;
    int hides = 0;
    int shows = 0;
};

}  // namespace paneltest
