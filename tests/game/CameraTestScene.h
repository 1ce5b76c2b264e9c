#pragma once
// A small level scene for the camera overlay tests: a two-colour picture to photograph (blue
// above the middle, green below, so a squeezed capture shows), a control the scene hides
// while it photographs, a camera button it lends to the overlay, and the settings panel when
// that builds. It opens the overlay the way the dress-up scenes do and ignores its own
// touches while isCameraOpen is set.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CameraOwner.h"
#include "game/menus/CameraView.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/CaptureTestKit.h"
#include "tests/game/ShellTestKit.h"

namespace cameratest {

// Colours of the fixture pictures, premultiplied ARGB as the engine stores them.
using capturetest::kLower;
using capturetest::kUpper;
constexpr uint32_t kControl = 0xFFFF00FFu;
constexpr uint32_t kButton = 0xFF263238u;

using capturetest::near;

constexpr char kScenePicture[] = "cam_fixture_scene.png";
constexpr char kControlPicture[] = "cam_fixture_control.png";
constexpr char kButtonPicture[] = "cam_fixture_button.png";

// Where the pieces sit, in design points.
constexpr eng::Vec2 kControlPlace{150, 150};  // 100 x 100
constexpr eng::Vec2 kButtonPlace{800, 720};   // 90 x 70, as the dress-up's camera
constexpr eng::Vec2 kClosePlace{700, 720};    // the overlay's close button

inline void writeFixturePictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    capturetest::writeTwoColourPicture(dir, kScenePicture);
    shelltest::writePicture(dir, kControlPicture, 100, 100, kControl);
    shelltest::writePicture(dir, kButtonPicture, 90, 70, kButton);
    eng::Director::get().files().addSearchPath(dir.string());
}

class CameraTestScene : public SceneFrame, public CameraOwner {
public:
    static eng::RefPtr<CameraTestScene> create() { return view::build<CameraTestScene>(); }

    bool init() override {
        if (!SceneFrame::init()) return false;
        beginLevelBuild();
        picture = createSprite(this, kScenePicture, layout::centre(), 0);
        control = createSprite(this, kControlPicture, kControlPlace, 10);
        button = createSprite(this, kButtonPicture, kButtonPlace, 10);
        panel = SettingPanel::create();
        if (panel) addChild(panel.get(), 100);
        return true;
    }

    // As the dress-up scenes do: hide what must not be photographed, mark the camera busy,
    // add the overlay and photograph at once, then show the pieces again.
    CameraView* openCamera(int z = 201) {
        control->setVisible(false);
        button->setOpacity(254);
        auto showBar = [this](bool on) {
            if (!panel) return;
            if (panel->progressFrame()) panel->progressFrame()->setVisible(on);
            if (panel->progressFill()) panel->progressFill()->setVisible(on);
        };
        if (panel) panel->SettingHide();
        showBar(false);
        eng::RefPtr<CameraView> view = CameraView::create();
        if (view) {
            addChild(view.get(), z);
            view->TakePhoto();
        }
        control->setVisible(true);
        showBar(true);
        return view.get();
    }

    CameraView* overlay() const {
        for (const auto& child : getChildren())
            if (auto* v = dynamic_cast<CameraView*>(child.get())) return v;
        return nullptr;
    }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (!storeTouch(touches) || isCameraOpen) return;
        ++touchesTaken;
    }

    eng::Node* cameraButton() override { return button.get(); }
    SettingPanel* settingPanel() override { return lendPanel ? panel.get() : nullptr; }

    eng::RefPtr<eng::Sprite> picture, control, button;
    eng::RefPtr<SettingPanel> panel;
    bool lendPanel = true;
    int touchesTaken = 0;
};

}  // namespace cameratest
