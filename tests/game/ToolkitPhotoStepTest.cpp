// The picture of a scene without its controls (share and camera), the photo step, and the
// options scenes give the panel's share and the camera overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CameraView.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/ShareOverlays.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HiddenCapture.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/PhotoStep.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/CaptureTestKit.h"
#include "tests/game/ShellTestKit.h"

namespace fs = std::filesystem;
using capturetest::kLower;
using capturetest::kUpper;
using capturetest::near;
using capturetest::pixelAt;

namespace {

constexpr uint32_t kControl = 0xFFFF00FFu;
constexpr char kBackground[] = "photo_fixture_background.png";
constexpr char kControlPicture[] = "photo_fixture_control.png";

// A scene with a two-colour background, a control of its own at (200, 200) that it hides for
// pictures, and the settings panel.
class PhotoScene : public eng::Layer, public ShareOverlays {
public:
    bool init() {
        background = createSprite(this, kBackground, layout::centre(), 0);
        control = createSprite(this, kControlPicture, {200, 200}, 10);
        panel = SettingPanel::create();
        if (panel) addChild(panel.get(), 1000);
        return true;
    }
    void hideOverlaysForShare() override {
        ++hides;
        control->setVisible(false);
    }
    void showOverlaysAfterShare() override {
        ++shows;
        control->setVisible(true);
    }
    eng::RefPtr<eng::Sprite> background, control;
    eng::RefPtr<SettingPanel> panel;
    int hides = 0, shows = 0;
};

struct ToolkitPhotoStep : ::testing::Test {
    eng::Harness h{shelltest::options()};
    PhotoScene* scene = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        const fs::path dir = fs::path(h.dataDir()) / "fixtures";
        fs::create_directories(dir);
        capturetest::writeTwoColourPicture(dir, kBackground);
        ASSERT_TRUE(shelltest::writePicture(dir, kControlPicture, 100, 100, kControl));
        eng::Director::get().files().addSearchPath(dir.string());
        Running_View = 2;
        Dressup_View = 0;
        eng::RefPtr<PhotoScene> layer = eng::make<PhotoScene>();
        ASSERT_TRUE(layer->init());
        ASSERT_TRUE(layer->panel);
        eng::Director::get().replaceScene(view::sceneWith(layer).get());
        h.frame();
        scene = dynamic_cast<PhotoScene*>(h.mainLayer());
        ASSERT_NE(scene, nullptr);
    }
    eng::Image load(const std::string& name) const {
        eng::Image img;
        EXPECT_TRUE(eng::loadPng((fs::path(h.dataDir()) / name).string(), img)) << name;
        return img;
    }
    static eng::Image pictureOf(eng::RenderTexture& target) { return target.newImage(); }
};

}  // namespace

// Hidden nodes and the scene's overlays stay out of the picture, the squeeze does too, and
// everything is put back as it was (a node hidden before stays hidden).
TEST_F(ToolkitPhotoStep, CaptureHidesControlsAndPutsThemBack) {
    eng::RefPtr<eng::Sprite> second = createSprite(scene, kControlPicture, {700, 600}, 10);
    eng::RefPtr<eng::Sprite> alreadyHidden = createSprite(scene, kControlPicture, {500, 200}, 10);
    alreadyHidden->setVisible(false);
    scene->setScaleY(0.5f);
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(1024, 768);
    ASSERT_TRUE(captureWithControlsHidden(target.get(), scene, {second.get(), nullptr, alreadyHidden.get()}, scene));
    const eng::Image picture = pictureOf(*target);
    EXPECT_TRUE(near(pixelAt(picture, 200, 200), kLower));
    EXPECT_TRUE(near(pixelAt(picture, 700, 600), kUpper));
    EXPECT_TRUE(near(pixelAt(picture, 500, 200), kLower));
    EXPECT_TRUE(near(pixelAt(picture, 512, 20), kLower));
    EXPECT_TRUE(near(pixelAt(picture, 512, 760), kUpper));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(alreadyHidden->isVisible());
    EXPECT_TRUE(scene->control->isVisible());
    EXPECT_EQ(scene->hides, 1);
    EXPECT_EQ(scene->shows, 1);

    // Without overlays the scene's control is in the picture.
    scene->setScaleY(1);
    target->clear({0, 0, 0, 0});
    ASSERT_TRUE(captureWithControlsHidden(target.get(), scene, {}));
    EXPECT_TRUE(near(pixelAt(pictureOf(*target), 200, 200), kControl));

    shelltest::LogCapture log;
    EXPECT_FALSE(captureWithControlsHidden(nullptr, scene, {}));
    EXPECT_FALSE(captureWithControlsHidden(target.get(), nullptr, {}));
    EXPECT_TRUE(log.hasPart("nothing captured"));
}

// The photo step: the overlay on the scene with the photo taken, the scene's control and the
// panel's bar out of the snapshot and back afterwards, the panel's buttons left folded away.
TEST_F(ToolkitPhotoStep, TakesThePhotoWithoutTheControls) {
    SettingPanel* panel = scene->panel.get();
    PhotoStep::Setup photo;
    photo.scene = scene;
    photo.z = 150;
    photo.panel = panel;
    photo.controls = scene;
    eng::RefPtr<CameraView> overlay = PhotoStep::take(photo);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getParent(), static_cast<eng::Node*>(scene));
    EXPECT_EQ(overlay->getLocalZOrder(), 150);
    EXPECT_TRUE(isCameraOpen);
    EXPECT_EQ(scene->hides, 1);
    EXPECT_EQ(scene->shows, 1);
    EXPECT_TRUE(scene->control->isVisible());
    EXPECT_TRUE(panel->progressFrame()->isVisible());
    EXPECT_TRUE(panel->progressFill()->isVisible());
    EXPECT_TRUE(panel->gearButton()->isVisible()) << "shown again right after the snapshot";

    const eng::Image snapshot = load(CameraView::kSnapshotFile);
    ASSERT_EQ(snapshot.width, 1024);
    EXPECT_TRUE(near(pixelAt(snapshot, 200, 200), kLower));
    EXPECT_TRUE(near(pixelAt(snapshot, 60, 720), kUpper));  // the gear
    const eng::Vec2 frame = panel->progressFrame()->getPosition();
    EXPECT_TRUE(near(pixelAt(snapshot, int(frame.x) + 150, int(frame.y)), kUpper));
    // On screen, with the overlay out of the way, the bar is there at that point.
    const std::string shown = h.dataDir() + "/shown.png";
    eng::Image screen;
    overlay->setVisible(false);
    ASSERT_TRUE(h.shot(shown));
    ASSERT_TRUE(eng::loadPng(shown, screen));
    overlay->setVisible(true);
    EXPECT_FALSE(near(pixelAt(screen, int(frame.x) + 150, int(frame.y)), kUpper));

    shelltest::LogCapture log;
    EXPECT_FALSE(PhotoStep::take({}));
    EXPECT_TRUE(log.hasPart("no scene"));
}

// The camera does what the scene asks, whatever the level.
TEST_F(ToolkitPhotoStep, CameraFollowsTheSceneOptions) {
    struct Case {
        int32_t runningView;
        CameraView::Options options;
        bool closeButton;
    };
    for (const Case& c : {Case{4, {true, true}, true}, Case{1, {false, false}, false}, Case{2, {false, true}, true}}) {
        SCOPED_TRACE("Running_View " + std::to_string(c.runningView));
        Running_View = c.runningView;
        const int photosBefore = count_photo;
        PhotoStep::Setup photo;
        photo.scene = scene;
        photo.panel = scene->panel.get();
        photo.options = c.options;
        eng::RefPtr<CameraView> overlay = PhotoStep::take(photo);
        ASSERT_TRUE(overlay);
        h.advance(1.6);
        EXPECT_EQ(overlay->closeButton() != nullptr, c.closeButton);
        // Only a photo strip numbers the photos on.
        EXPECT_EQ(count_photo, photosBefore + (c.options.photoStrip ? 1 : 0));
        overlay->removeFromParent();
    }
    // A scene that says nothing gets the level's default.
    Running_View = 4;
    eng::RefPtr<CameraView> plain = CameraView::create();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->options().closeButton);
    EXPECT_FALSE(plain->options().photoStrip);
}

// The share follows the scene's options: here a level that is neither the first nor a
// dress-up asks for its overlays and keeps its bar out of the picture.
TEST_F(ToolkitPhotoStep, ShareFollowsTheSceneOptions) {
    SettingPanel* panel = scene->panel.get();
    EXPECT_FALSE(panel->shareOptions().askSceneForOverlays);
    panel->setShareOptions({.hideProgressBar = true, .askSceneForOverlays = true});
    panel->moveProgressBar({400, 500}, {420, 502});
    EXPECT_EQ(panel->progressFrame()->getPosition(), eng::Vec2(400, 500));
    EXPECT_EQ(panel->progressFill()->getPosition(), eng::Vec2(420, 502));
    h.advance(0.5);
    panel->Share();
    EXPECT_EQ(scene->hides, 1);
    EXPECT_EQ(scene->shows, 1);
    EXPECT_TRUE(panel->progressFrame()->isVisible());
    const eng::Image picture = load(SettingPanel::kShareFile);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_TRUE(near(pixelAt(picture, 200, 200), kLower));
    EXPECT_TRUE(near(pixelAt(picture, 550, 500), kUpper));

    // Asked for nothing, the share shows the scene's control and the bar.
    panel->setShareOptions({});
    h.advance(2.1);
    panel->Share();
    EXPECT_EQ(scene->hides, 1);
    const eng::Image second = load(SettingPanel::kShareFile);
    EXPECT_TRUE(near(pixelAt(second, 200, 200), kControl));
    EXPECT_FALSE(near(pixelAt(second, 550, 500), kUpper));
}
