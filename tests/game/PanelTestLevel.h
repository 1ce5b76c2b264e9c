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
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/ShareOverlays.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace paneltest {

// Colours of the fixture pictures, premultiplied ARGB as the engine stores them.
constexpr uint32_t kUpper = 0xFF2060E0u;
constexpr uint32_t kLower = 0xFF20C040u;
constexpr uint32_t kOverlay = 0xFFFF00FFu;

constexpr char kBackgroundPicture[] = "panel_fixture_background.png";
constexpr char kOverlayPicture[] = "panel_fixture_overlay.png";
constexpr eng::Vec2 kOverlayPlace{300, 300};  // 100 x 100

inline void writeFixturePictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    eng::Image background;
    background.width = 1024;
    background.height = 768;
    background.pixels.resize(size_t(1024) * 768);
    // Rows run top to bottom: the upper half of the picture comes first.
    for (int row = 0; row < 768; ++row)
        for (int x = 0; x < 1024; ++x) background.pixels[size_t(row) * 1024 + x] = row < 384 ? kUpper : kLower;
    eng::savePng(background, (dir / kBackgroundPicture).string());
    eng::Image overlay;
    overlay.width = overlay.height = 100;
    overlay.pixels.assign(size_t(100) * 100, kOverlay);
    eng::savePng(overlay, (dir / kOverlayPicture).string());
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
