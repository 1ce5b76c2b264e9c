#pragma once
// A small Hospital-like scene for the dress-up tests: its own background copies, room and
// close-up layers, particle holder and (when it builds) settings panel, the dress-up phase
// built on them, and touches forwarded the way the Hospital scene forwards them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CameraOwner.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/ShareOverlays.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/ShellTestKit.h"

namespace dressuptest {

// The scene owns every node through its RefPtr members, while the phase is given plain pointers to
// them. The camera, share and touch methods use dressup without a check, so they may be called
// only once init has constructed it.
class DressupTestScene : public SceneFrame, public CameraOwner, public ShareOverlays {
public:
    static eng::RefPtr<DressupTestScene> create() { return view::build<DressupTestScene>(); }

    bool init() override {
        if (!SceneFrame::init()) return false;
        beginLevelBuild();
        sceneBackground = createSprite(this, "Dress_up_BG-Ipad.png", layout::centre());
        // At scale 0 the picture is in the scene but draws nothing. Nothing in this class scales
        // it up again; the phase receives it through the context.
        sceneBackground->setScale(0);
        particles = ParticleSetup::create();
        // The particle holder and the panel may each come back null. The scene is built all the
        // same, and the context then carries a null pointer for the one that is absent.
        if (particles) addChild(particles.get(), 1000);
        panel = SettingPanel::create();
        if (panel) {
            addChild(panel.get(), 1000);
            if (isIphone5) panel->setPositionX(-static_cast<float>(I5_Width));
        }
        roomLayer = eng::Layer::create();
        addChild(roomLayer.get());
        roomBackground = createSprite(roomLayer.get(), "P2_docter_BG-Ipad.png", layout::centre());
        closeUpLayer = eng::Layer::create();
        closeUpLayer->setScale(0.5f);
        closeUpLayer->setPosition(0, -100);
        addChild(closeUpLayer.get());

        // Filled only after all the nodes exist, since the pointers are copied out of the RefPtrs
        // here and a node made later would not reach the phase.
        HospitalDressup::Context c;
        c.scene = this;
        c.roomLayer = roomLayer.get();
        c.closeUpLayer = closeUpLayer.get();
        c.roomBackground = roomBackground.get();
        c.sceneBackground = sceneBackground.get();
        c.panel = panel.get();
        c.particles = particles.get();
        dressup = std::make_unique<HospitalDressup>(c);
        // A phase that cannot build makes the whole init fail, and the screen offset is then not
        // applied.
        if (!dressup->build()) return false;
        moveByScreenOffset();
        return true;
    }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        // touchPoint_ is read only after storeTouch has accepted the touches. The eyes' state is
        // remembered before the phase handles the touch.
        if (!storeTouch(touches)) return;
        dressup->eyesRemember();
        dressup->touchBegan(touchPoint_);
    }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override {
        // A move steers only the eyes; the phase gets no other call for it from here.
        if (storeTouch(touches)) dressup->eyesFollow(touchPoint_);
    }
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override {
        // The result is ignored on purpose of the release: the eyes go back to the centre even
        // when storeTouch turns the touches down.
        storeTouch(touches);
        dressup->eyesCentre();
    }

    eng::Node* cameraButton() override { return dressup->cameraButton(); }
    // Null when the panel did not build, so callers have to check.
    SettingPanel* settingPanel() override { return panel.get(); }
    void hideOverlaysForShare() override { dressup->hideOverlays(); }
    void showOverlaysAfterShare() override { dressup->showOverlays(); }

    eng::RefPtr<eng::Sprite> sceneBackground, roomBackground;
    eng::RefPtr<ParticleSetup> particles;
    eng::RefPtr<SettingPanel> panel;
    eng::RefPtr<eng::Layer> roomLayer, closeUpLayer;
    // Declared last and so destroyed first: the phase goes while the nodes it points to are still
    // held by the members above.
    std::unique_ptr<HospitalDressup> dressup;
};

// Stand-ins for the Hospital pictures and the girl, searched after the asset pack, so that
// the tests run whether or not the pack has them yet.
inline const char* kGirlJson = R"({
  "skeleton": { "hash": "dressup-fixture", "width": 300, "height": 500 },
  "bones": [
    { "name": "root" },
    { "name": "head", "parent": "root", "y": 200 },
    { "name": "L_Eye_BAll", "parent": "head", "x": -30, "y": 20 },
    { "name": "R_Eye_Ball", "parent": "head", "x": 30, "y": 20 },
    { "name": "Cap", "parent": "head", "y": 90 }
  ],
  "slots": [
    { "name": "face", "bone": "head", "attachment": "face" },
    { "name": "L_Eye_BAll", "bone": "L_Eye_BAll", "attachment": "eye" },
    { "name": "R_Eye_Ball", "bone": "R_Eye_Ball", "attachment": "eye" }
  ],
  "skins": {
    "default": {
      "face": { "face": { "name": "face", "width": 160, "height": 160 } },
      "L_Eye_BAll": { "eye": { "name": "eye", "width": 20, "height": 20 } },
      "R_Eye_Ball": { "eye": { "name": "eye", "width": 20, "height": 20 } }
    }
  },
  "animations": {
    "Idle_Eb": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 0 } ] } } },
    "Happy_Down": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 5 } ] } } },
    "Happy_Left": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 8 } ] } } },
    "Happy_Right": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": -8 } ] } } },
    "Idle_Left": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 4 } ] } } },
    "Idle_Right": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": -4 } ] } } },
    "Idle_Up": { "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 2 } ] } } }
  }
})";

// The page name and its 256 by 256 size must agree with the picture addFallbackAssets writes, and
// the region names with the attachments in kGirlJson. The eye starts at x 170, clear of the face,
// which ends at 160.
inline const char* kGirlAtlas = R"(
Girl_DRESSUP_page.png
size: 256, 256
format: RGBA8888
filter: Linear, Linear
repeat: none
face
  rotate: false
  xy: 0, 0
  size: 160, 160
  orig: 160, 160
  offset: 0, 0
  index: -1
eye
  rotate: false
  xy: 170, 0
  size: 20, 20
  orig: 20, 20
  offset: 0, 0
  index: -1
)";

using shelltest::writePicture;

// Writes the stand-ins into `dir` and adds it as the last search path.
inline void addFallbackAssets(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the file is complete before
    // anything can load it.
    std::ofstream(dir / "Girl_DRESSUP.json") << kGirlJson;
    std::ofstream(dir / "Girl_DRESSUP.atlas") << kGirlAtlas;
    writePicture(dir, "Girl_DRESSUP_page.png", 256, 256, 0xFFF0C8A0u);
    writePicture(dir, "Dress_up_BG-Ipad.png", 1024, 768, 0xFF9BD0F0u);
    writePicture(dir, "P2_docter_BG-Ipad.png", 1024, 768, 0xFFE0E0E0u);
    writePicture(dir, "Left_Panel.png", 190, 700, 0xFF7E57C2u);
    for (int i = 1; i <= 4; ++i) writePicture(dir, "Left_panel_item" + std::to_string(i) + ".png", 140, 110, 0xFFFFB300u);
    writePicture(dir, "Panel_Up_btn.png", 90, 60, 0xFF43A047u);
    writePicture(dir, "Panel_Down_btn.png", 90, 60, 0xFF43A047u);
    writePicture(dir, "Camera.png", 90, 70, 0xFF263238u);
    writePicture(dir, "Character-Shadow.png", 200, 40, 0x80000000u);
    writePicture(dir, "Skateboard-Shadow.png", 200, 30, 0x80000000u);
    writePicture(dir, "dressup_Body.png", 140, 260, 0xFFF0C8A0u);
    writePicture(dir, "Fascia-on-Leg.png", 80, 200, 0xFFFFFFFFu);
    // The three tables run in parallel by c: with c = 1 and n = 3 they give Tumb_skate3.png,
    // use_sckate3.png and use_sckateDefualt.png. The spellings are part of the file names, so
    // changing a letter writes a different file.
    const char* thumbs[] = {"Tumb_Lolipop%d.png", "Tumb_skate%d.png", "Tumb_cap%d.png", "Thumb_dress%d.png"};
    const char* worn[] = {"Use_lolipop%d.png", "use_sckate%d.png", "use_Cap%d.png", "use_dress%d.png"};
    const char* off[] = {"Use_lolipop_Default.png", "use_sckateDefualt.png", "use_CapDefualt.png", "use_dress_Dfault.png"};
    for (int c = 0; c < 4; ++c) {
        writePicture(dir, off[c], 60, 60, 0x40FFFFFFu);
        for (int n = 1; n <= 8; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, thumbs[c], n);
            // Adding n * 0x1000 gives each of the eight its own colour without carrying into the
            // next byte: 0x7043 becomes 0x8043 for n = 1 and 0xF043 for n = 8.
            writePicture(dir, name, 110, 110, 0xFFFF7043u + uint32_t(n) * 0x1000u);
            std::snprintf(name, sizeof name, worn[c], n);
            writePicture(dir, name, 100, 90, 0xFFEC407Au + uint32_t(n) * 0x1000u);
        }
    }
    // Only the path is registered, so the directory has to stay on disk for as long as scenes may
    // load from it.
    eng::Director::get().files().addSearchPath(dir.string());
}

}  // namespace dressuptest
