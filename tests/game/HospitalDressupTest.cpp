#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Slot.h"
#include "game/menus/CameraView.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/DressupTestScene.h"
#include "tests/game/ShellTestKit.h"

namespace fs = std::filesystem;
using Kind = eng::RecordingAudioEngine::Event::Kind;
using dressuptest::DressupTestScene;

namespace {

constexpr const char* kTap = "tap button.mp3";

struct CategoryCase {
    int category;
    const char* worn;       // %d = item
    const char* takenOff;
    const char* sound;
};
const CategoryCase kCases[] = {
    {1, "Use_lolipop%d.png", "Use_lolipop_Default.png", "Sparkle lollipop.mp3"},
    {2, "use_sckate%d.png", "use_sckateDefualt.png", "Sparkle Skat board.mp3"},
    {3, "use_Cap%d.png", "use_CapDefualt.png", "Sparkle Cap.mp3"},
    {4, "use_dress%d.png", "use_dress_Dfault.png", "Sparkle Dress.mp3"},
};

std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The Hospital-like test scene on the built pack, with stand-ins behind it.
struct HospitalDressupTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<DressupTestScene> scene;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        dressuptest::addFallbackAssets(fs::path(h.dataDir()) / "dressup_fixture");
        scene = DressupTestScene::create();
        ASSERT_TRUE(scene);
        // The panel's buttons are part of what the phase drives; without it the checks on
        // them would have nothing to look at.
        ASSERT_TRUE(scene->panel);
        eng::RefPtr<eng::Scene> s = eng::Scene::create();
        s->addChild(scene.get());
        eng::Director::get().replaceScene(s.get());
        h.frame();
        h.audio()->clear();
    }
    void TearDown() override { isCameraOpen = false; }

    HospitalDressup& d() { return *scene->dressup; }

    // Starts the phase and lets the first touches through.
    void start() {
        d().dressup_call();
        h.frame();
    }
    // Where a node's anchor lies on screen (design points).
    static eng::Vec2 onScreen(const eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    void tapNode(const eng::Node* n) { h.tap(onScreen(n)); }
    void showTab(int c) {
        tapNode(d().tab(c));
        h.advance(0.8);
    }
    // Puts item n of category c on (the tab must be shown) and waits for the piece.
    void wear(int c, int n) {
        tapNode(d().item(c, n));
        h.advance(0.9);
    }
    int played(const std::string& file) const {
        int k = 0;
        for (const auto& e : h.audio()->events())
            if (e.kind == Kind::PlayEffect && e.file == file) ++k;
        return k;
    }
    bool wearing(int c, const std::string& picture) { return d().wornPiece(c)->getFileName() == picture; }
};

}  // namespace

TEST_F(HospitalDressupTest, BuildKeepsEverythingOutOfSightUntilDressupCall) {
    ASSERT_NE(d().dressupLayer(), nullptr);
    EXPECT_EQ(d().dressupLayer()->getParent(), scene.get());
    EXPECT_EQ(d().dressupLayer()->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(d().cameraButton()->getScaleX(), 0);
    EXPECT_EQ(d().categoryPanel()->getScaleX(), 0);
    EXPECT_EQ(d().upButton()->getScaleX(), 0);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(d().column(c)->getScaleX(), 0) << c;
    EXPECT_EQ(d().column(1)->getPosition(), layout::point(940 + I5_Width, 379));
    EXPECT_EQ(d().column(2)->getPosition(), layout::point(2050 + I5_Width, 379));
    EXPECT_EQ(d().upButton()->getOpacity(), 150);
    EXPECT_EQ(d().downButton()->getOpacity(), 255);
    EXPECT_GT(d().tab(1)->getNumberOfRunningActions(), 0u);  // tab 1 pulses from the start
    EXPECT_EQ(d().tab(2)->getNumberOfRunningActions(), 0u);
    // The first page is open, the second collapsed to zero width.
    EXPECT_EQ(d().item(1, 4)->getScaleX(), 1);
    EXPECT_EQ(d().item(1, 5)->getScaleX(), 0);
    EXPECT_EQ(d().item(1, 5)->getScaleY(), 1);
    EXPECT_EQ(d().itemCount(2), 4);
    EXPECT_EQ(d().itemCount(1), 8);
    EXPECT_EQ(d().girl()->getCurrentAnimationName(1), "Idle_Eb");
    ASSERT_NE(d().wornPiece(3), nullptr);
    EXPECT_EQ(d().wornPiece(3)->getParent(), d().girl());
    EXPECT_FLOAT_EQ(d().wornPiece(3)->getScaleX(), 1.3f);

    // A tap where the items and the camera will be finds nothing before the phase starts.
    h.tap(onScreen(d().item(1, 1)));
    h.tap({800, 720});
    EXPECT_EQ(played(kTap), 0);
    EXPECT_EQ(d().categoriesCounted(), 0);
}

// Every picture of the dress-up layer, where it stands and at which z; the girl's pose
// depends on them, and a misspelt name would only show as an empty sprite.
TEST_F(HospitalDressupTest, DressupLayerPiecesHaveTheirPicturesPlacesAndZOrders) {
    struct Piece { const char* picture; double x, y; int z; };
    const Piece pieces[] = {
        {"Character-Shadow.png", 528.050659, 52.529449, 5}, {"Skateboard-Shadow.png", 396.240662, 22.535782, 5},
        {"use_sckateDefualt.png", 405.157684, 147.293228, 0}, {"dressup_Body.png", 529.023438, 246.191254, 0},
        {"use_dress_Dfault.png", 523.024719, 311.042419, 0}, {"Use_lolipop_Default.png", 678.667542, 417.884735, 0},
        {"Fascia-on-Leg.png", 552.045593, 157.345154, 0},    {"Camera.png", 800, 720, 0},
    };
    eng::Layer* layer = d().dressupLayer();
    for (const Piece& want : pieces) {
        SCOPED_TRACE(want.picture);
        const eng::Sprite* found = nullptr;
        for (const auto& child : layer->getChildren())
            if (auto* sp = dynamic_cast<const eng::Sprite*>(child.get()); sp && sp->getFileName() == want.picture)
                found = sp;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPosition(), layout::point(want.x, want.y));
        EXPECT_EQ(found->getLocalZOrder(), want.z);
    }
    EXPECT_EQ(d().girl()->getParent(), layer);
    EXPECT_EQ(d().girl()->getPosition(), layout::point(533.887268, 392.917023));
    EXPECT_EQ(d().girl()->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(d().girl()->getScaleX(), 0.85f * POSX());
    // The bandage on her leg is drawn at a quarter of its picture's size.
    for (const auto& child : layer->getChildren()) {
        if (auto* sp = dynamic_cast<const eng::Sprite*>(child.get()); sp && sp->getFileName() == "Fascia-on-Leg.png") {
            EXPECT_FLOAT_EQ(sp->getScaleY(), 0.25f * POSY());
        }
    }
    // The flying copies wait parked on the scene layer, one per category, under the overlays.
    for (const CategoryCase& k : kCases) {
        const eng::Sprite* copy = d().flyingCopy(k.category);
        EXPECT_EQ(copy->getParent(), scene.get());
        EXPECT_EQ(copy->getFileName(), k.takenOff);
        EXPECT_EQ(copy->getLocalZOrder(), 50);
        EXPECT_EQ(copy->getPosition(), eng::Vec2(10000, 10000));
    }
}

TEST_F(HospitalDressupTest, DressupCallSwitchesTheSceneAndStartsTheExpressions) {
    start();
    EXPECT_EQ(d().dressupLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(scene->roomLayer->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(scene->closeUpLayer->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(scene->roomBackground->getFileName(), "Dress_up_BG-Ipad.png");
    EXPECT_FLOAT_EQ(scene->sceneBackground->getScaleX(), 1);
    const float s = LayoutScale();
    EXPECT_FLOAT_EQ(d().cameraButton()->getScaleX(), s);
    EXPECT_FLOAT_EQ(d().categoryPanel()->getScaleX(), s);
    EXPECT_FLOAT_EQ(d().downButton()->getScaleX(), s);
    for (int c = 1; c <= 4; ++c) EXPECT_FLOAT_EQ(d().column(c)->getScaleX(), s) << c;

    if (SettingPanel* panel = scene->panel.get()) {
        EXPECT_EQ(panel->progressFill()->getPosition(), eng::Vec2(10000, 10000));
        EXPECT_EQ(panel->progressFrame()->getPosition(), eng::Vec2(10000, 10000));
        EXPECT_EQ(panel->progressStar()->getPosition(), eng::Vec2(10000, 10000));
        EXPECT_FLOAT_EQ(panel->getPositionX(), layout::x(160) - (isIphone5 ? I5_Width : 0));
        EXPECT_EQ(panel->nextMenu()->getPosition(), layout::point(640 + I5_Width, 620));
    }

    // Every 3 s from 2 s on: one of the six expressions, then back to the idle loop.
    const std::set<std::string> expressions{"Happy_Down", "Happy_Left", "Happy_Right", "Idle_Left", "Idle_Right", "Idle_Up"};
    ASSERT_TRUE(scene->isScheduled("expression_dressup"));
    h.advance(1.9);
    EXPECT_EQ(d().girl()->getCurrentAnimationName(1), "Idle_Eb");
    h.advance(0.15);
    EXPECT_TRUE(expressions.count(d().girl()->getCurrentAnimationName(1))) << d().girl()->getCurrentAnimationName(1);
    EXPECT_EQ(d().girl()->getCurrentAnimationName(0), "");
    EXPECT_EQ(d().girl()->state().queuedCount(1), 1u);
    EXPECT_TRUE(scene->isScheduled("expression_dressup"));
}

TEST_F(HospitalDressupTest, EachExpressionPlaysItsOwnSound) {
    start();
    struct Row { const char* animation; const char* sound; };
    const Row table[] = {{"Happy_Down", "Girl_Sad.mp3"}, {"Happy_Left", "Girl_Happy.mp3"},
                         {"Happy_Right", "Girl_Happy.mp3"}, {"Idle_Left", nullptr},
                         {"Idle_Right", nullptr}, {"Idle_Up", nullptr}};
    std::set<std::string> seen;
    for (int k = 0; k < 60; ++k) {
        h.audio()->clear();
        d().expression_dressup();
        std::string now = d().girl()->getCurrentAnimationName(1);
        const Row* row = nullptr;
        for (const Row& r : table)
            if (now == r.animation) row = &r;
        ASSERT_NE(row, nullptr) << now;
        seen.insert(now);
        std::vector<std::string> sounds = h.audio()->played();
        std::vector<std::string> want;
        if (row->sound) want.push_back(row->sound);
        EXPECT_EQ(sounds, want) << now;
        ASSERT_NE(d().girl()->state().current(1), nullptr);
        EXPECT_FALSE(d().girl()->state().current(1)->loop());
    }
    EXPECT_EQ(seen.size(), 6u);  // sixty draws modulo six reach every row
}

TEST_F(HospitalDressupTest, WornItemComesOffAndGoesOnAgainWithoutRecountingInEveryCategory) {
    start();
    for (const CategoryCase& k : kCases) {
        SCOPED_TRACE(k.category);
        if (k.category != 1) showTab(k.category);
        ASSERT_EQ(d().categoryShown(), k.category);

        // On: the copy flies from the finger, the piece changes 0.8 s later with the sound.
        h.audio()->clear();
        eng::Vec2 at = onScreen(d().item(k.category, 2));
        h.tap(at);
        eng::Sprite* copy = d().flyingCopy(k.category);
        EXPECT_EQ(copy->getLocalZOrder(), 100);
        EXPECT_TRUE(copy->isVisible());
        EXPECT_EQ(copy->getFileName(), numbered(k.worn, 2));
        EXPECT_EQ(d().categoriesCounted(), k.category);
        EXPECT_TRUE(wearing(k.category, k.takenOff));
        h.advance(0.5);
        EXPECT_FALSE(copy->isVisible());
        eng::Vec2 target = k.category == 3 ? eng::Vec2(512.972778f, 625.489563f) : d().wornPiece(k.category)->getPosition();
        EXPECT_NEAR(copy->getPositionX(), target.x, 0.01);
        EXPECT_NEAR(copy->getPositionY(), target.y, 0.01);
        h.advance(0.3);
        EXPECT_TRUE(wearing(k.category, numbered(k.worn, 2)));
        EXPECT_EQ(played(k.sound), 1);
        ASSERT_TRUE(scene->particles);
        EXPECT_NEAR(scene->particles->pendingPoint().x, target.x, 0.01);

        // The same item again: off at once, no flight, no sound, no count.
        h.audio()->clear();
        h.tap(at);
        EXPECT_TRUE(wearing(k.category, k.takenOff));
        EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
        h.advance(0.9);
        EXPECT_TRUE(wearing(k.category, k.takenOff));
        EXPECT_EQ(played(k.sound), 0);
        EXPECT_EQ(played(kTap), 1);

        // And once more: on again with the flight and the sound, still counted once.
        h.audio()->clear();
        h.tap(at);
        EXPECT_GT(copy->getNumberOfRunningActions(), 0u);
        h.advance(0.9);
        EXPECT_TRUE(wearing(k.category, numbered(k.worn, 2)));
        EXPECT_EQ(played(k.sound), 1);
        EXPECT_EQ(d().categoriesCounted(), k.category);
    }
}

// The cap's flight ends on a fixed design point and its sparkles burst there; both are placed
// by the layout rule, so on a doubled design size they double too.
TEST_F(HospitalDressupTest, CapTargetIsPlacedByTheLayoutRule) {
    start();
    showTab(3);
    struct RestoreSize {
        eng::Size saved = My_ScreenSize;
        ~RestoreSize() { My_ScreenSize = saved; }
    } restore;
    My_ScreenSize = eng::Size(2048, 1536);
    const eng::Vec2 want = layout::point(512.972778, 625.489563);
    ASSERT_NEAR(want.x, 2 * 512.972778, 1e-3);
    d().cap_action();
    My_ScreenSize = restore.saved;
    h.advance(0.55);
    EXPECT_NEAR(d().flyingCopy(3)->getPositionX(), want.x, 0.01);
    EXPECT_NEAR(d().flyingCopy(3)->getPositionY(), want.y, 0.01);

    My_ScreenSize = eng::Size(2048, 1536);
    d().ChangeAllObject();
    EXPECT_NEAR(scene->particles->pendingPoint().x, want.x, 0.01);
    EXPECT_NEAR(scene->particles->pendingPoint().y, want.y, 0.01);
}

TEST_F(HospitalDressupTest, AnotherItemOfAWornCategoryReplacesThePieceWithoutCounting) {
    start();
    wear(1, 1);
    ASSERT_TRUE(wearing(1, "Use_lolipop1.png"));
    h.audio()->clear();
    tapNode(d().item(1, 3));
    EXPECT_GT(d().flyingCopy(1)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d().flyingCopy(1)->getFileName(), "Use_lolipop3.png");
    EXPECT_TRUE(wearing(1, "Use_lolipop1.png"));  // the old piece stays until the copy lands
    h.advance(0.9);
    EXPECT_TRUE(wearing(1, "Use_lolipop3.png"));
    EXPECT_EQ(played("Sparkle lollipop.mp3"), 1);
    EXPECT_EQ(d().categoriesCounted(), 1);
    EXPECT_EQ(d().chosenItem(1), 3);
    // The tapped item pulses; the one before it stopped.
    EXPECT_GT(d().item(1, 3)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d().item(1, 1)->getNumberOfRunningActions(), 0u);
}

TEST_F(HospitalDressupTest, OnlyTheFourthCountedCategoryEndsThePhaseOneSecondLater) {
    start();
    eng::Node* camera = d().cameraButton();
    for (int c = 1; c <= 3; ++c) {
        if (c != 1) showTab(c);
        wear(c, 1);
        h.advance(0.2);  // past the 1 s of its done_view
        EXPECT_EQ(camera->getNumberOfRunningActions(), 0u) << c;
        EXPECT_EQ(scene->panel->nextButton()->getNumberOfRunningActions(), 0u) << c;
    }
    showTab(4);
    tapNode(d().item(4, 1));
    EXPECT_EQ(d().categoriesCounted(), 4);
    h.advance(0.95);
    EXPECT_EQ(camera->getNumberOfRunningActions(), 0u);
    h.advance(0.1);
    EXPECT_GT(camera->getNumberOfRunningActions(), 0u);
    EXPECT_GT(scene->panel->nextButton()->getNumberOfRunningActions(), 0u);
    // The burst goes off at the held lollipop.
    EXPECT_EQ(scene->particles->pendingPoint(), d().wornPiece(1)->getPosition());
    // The camera pulses around its own scale.
    float biggest = 0;
    for (int k = 0; k < 60; ++k) {
        h.frame();
        biggest = std::max(biggest, camera->getScaleX());
    }
    EXPECT_NEAR(biggest, 1.1f * LayoutScale(), 0.01);
}

TEST_F(HospitalDressupTest, TabsPageButtonsAndGating) {
    start();
    // Tab taps: the tab shown ignores them; another tab switches and pauses touches 0.73 s.
    h.tap(onScreen(d().tab(1)));
    EXPECT_EQ(played(kTap), 0);
    tapNode(d().tab(3));
    EXPECT_EQ(d().categoryShown(), 3);
    EXPECT_EQ(played(kTap), 1);
    EXPECT_GT(d().tab(3)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d().tab(1)->getNumberOfRunningActions(), 0u);
    // Counted in frames from the tap: the column is in place at 0.7 s, touches back at 0.73 s.
    const eng::Vec2 inPlace = layout::point(940 + I5_Width, 379);
    int placedAt = -1, onAt = -1;
    for (int f = 2; f < 90 && onAt < 0; ++f) {
        if (placedAt < 0 && d().column(3)->getPosition() == inPlace) placedAt = f;
        if (scene->isTouchEnabled()) onAt = f;
        if (onAt < 0) h.frame();
    }
    EXPECT_NEAR(placedAt / 60.0, 0.7, 1.5 / 60);
    EXPECT_NEAR(onAt / 60.0, 0.73, 1.5 / 60);
    EXPECT_LT(placedAt, onAt);
    EXPECT_EQ(d().column(1)->getPosition(), layout::point(1200 + I5_Width, 379));

    // Page 0: the up button (opacity 150) ignores taps.
    h.audio()->clear();
    tapNode(d().upButton());
    EXPECT_EQ(d().page(), 0);
    EXPECT_EQ(played(kTap), 0);
    // Down: the second page opens and the down button dims.
    tapNode(d().downButton());
    EXPECT_EQ(d().page(), 1);
    EXPECT_EQ(played(kTap), 1);
    EXPECT_EQ(d().downButton()->getOpacity(), 150);
    EXPECT_EQ(d().upButton()->getOpacity(), 255);
    EXPECT_EQ(d().item(3, 1)->getScaleX(), 0);
    h.advance(0.5);
    EXPECT_EQ(d().item(3, 5)->getScaleX(), 1);
    EXPECT_EQ(d().item(3, 8)->getScaleY(), 1);
    tapNode(d().downButton());
    EXPECT_EQ(d().page(), 1);
    EXPECT_EQ(played(kTap), 1);
    // An item of the second page can be worn.
    wear(3, 6);
    EXPECT_TRUE(wearing(3, "use_Cap6.png"));
    // Up: back to the first page.
    tapNode(d().upButton());
    EXPECT_EQ(d().page(), 0);
    EXPECT_EQ(d().upButton()->getOpacity(), 150);
    EXPECT_EQ(d().downButton()->getOpacity(), 255);
    EXPECT_EQ(d().item(3, 6)->getScaleX(), 0);
    h.advance(0.5);
    EXPECT_EQ(d().item(3, 2)->getScaleX(), 1);

    // Another tab resets the pages.
    tapNode(d().downButton());
    ASSERT_EQ(d().page(), 1);
    showTab(4);
    EXPECT_EQ(d().page(), 0);
    EXPECT_EQ(d().upButton()->getOpacity(), 150);
    EXPECT_EQ(d().downButton()->getOpacity(), 255);
    EXPECT_EQ(d().item(3, 5)->getScaleX(), 0);
    EXPECT_EQ(d().item(4, 1)->getScaleX(), 1);
}

TEST_F(HospitalDressupTest, SkateboardsHideThePageButtonsAndHaveFourItems) {
    start();
    eng::Vec2 downAt = onScreen(d().downButton());
    showTab(2);
    EXPECT_EQ(d().upButton()->getScaleX(), 0);
    EXPECT_EQ(d().downButton()->getScaleX(), 0);
    EXPECT_EQ(d().itemCount(2), 4);
    EXPECT_EQ(d().item(2, 5), nullptr);
    h.audio()->clear();
    h.tap(downAt);
    EXPECT_EQ(d().page(), 0);
    EXPECT_EQ(played(kTap), 0);
    // Back to a paged category, the buttons return.
    showTab(1);
    EXPECT_FLOAT_EQ(d().downButton()->getScaleX(), LayoutScale());
}

TEST_F(HospitalDressupTest, ItemTapPausesTouchesUntilThePieceChangesInTheSameFrame) {
    start();
    eng::Sprite* item = d().item(1, 2);
    tapNode(item);  // 2 frames
    EXPECT_FALSE(scene->isTouchEnabled());
    // The bounce lifts it by 0.1 over the pulse, which it overrides while it runs.
    int frames = 2;
    float biggest = 0;
    while (!scene->isTouchEnabled() && frames < 120) {
        EXPECT_TRUE(wearing(1, "Use_lolipop_Default.png")) << frames;
        h.frame();
        ++frames;
        biggest = std::max(biggest, item->getScaleX());
    }
    EXPECT_NEAR(frames / 60.0, 0.8, 1.5 / 60);
    EXPECT_TRUE(wearing(1, "Use_lolipop2.png"));
    EXPECT_NEAR(biggest, 1 + 0.1f * POSX(), 0.01);
    // A tab tap that lands during the pause does nothing.
    tapNode(d().item(1, 3));
    h.advance(0.3);
    eng::Vec2 tab2 = onScreen(d().tab(2));
    h.tap(tab2);
    EXPECT_EQ(d().categoryShown(), 1);
    h.advance(0.6);
    EXPECT_TRUE(wearing(1, "Use_lolipop3.png"));
}

TEST_F(HospitalDressupTest, CameraButtonAnswersOnlyAtOpacity255) {
    start();
    eng::Node* camera = d().cameraButton();
    eng::Vec2 at = onScreen(camera);
    camera->setOpacity(254);
    h.tap(at);
    EXPECT_EQ(played(kTap), 0);
    EXPECT_EQ(camera->getOpacity(), 254);

    camera->setOpacity(255);
    bool overlayBuilds = static_cast<bool>(CameraView::create());
    isCameraOpen = false;
    shelltest::LogCapture log;
    h.tap(at);
    EXPECT_EQ(played(kTap), 1);
    // Everything hidden for the snapshot shows again under the overlay.
    EXPECT_TRUE(camera->isVisible());
    EXPECT_TRUE(d().categoryPanel()->isVisible());
    EXPECT_TRUE(d().column(1)->isVisible());
    EXPECT_TRUE(d().upButton()->isVisible());
    CameraView* overlay = nullptr;
    for (const auto& c : scene->getChildren())
        if (auto* v = dynamic_cast<CameraView*>(c.get())) overlay = v;
    if (overlayBuilds) {
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getLocalZOrder(), 201);
        EXPECT_EQ(camera->getOpacity(), 254);
        EXPECT_TRUE(isCameraOpen);
        // The snapshot is taken: the panel's buttons and bar are back at once, so the gear and
        // the next button stay in reach over the overlay.
        SettingPanel* panel = scene->panel.get();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->gearButton()->isVisible());
        EXPECT_TRUE(panel->nextButton()->isVisible());
        EXPECT_TRUE(panel->progressFill()->isVisible());
        EXPECT_TRUE(panel->progressFrame()->isVisible());
        // While it is open the scene starts nothing.
        h.tap(onScreen(d().item(1, 1)));
        EXPECT_EQ(d().categoriesCounted(), 0);
    } else {
        // Without an overlay there is no close button, so the camera stays usable.
        EXPECT_EQ(overlay, nullptr);
        EXPECT_EQ(camera->getOpacity(), 255);
        EXPECT_TRUE(log.hasPart("camera overlay could not be built"));
    }
}

TEST_F(HospitalDressupTest, EachPhotoNeedsTheOverlayClosedFirst) {
    Running_View = 1;
    start();
    // The photos below need the overlay: without it the test must fail, not pass unseen.
    ASSERT_TRUE(static_cast<bool>(CameraView::create())) << "the camera overlay does not build";
    isCameraOpen = false;
    eng::Node* camera = d().cameraButton();
    auto overlays = [&] {
        std::vector<CameraView*> out;
        for (const auto& c : scene->getChildren())
            if (auto* v = dynamic_cast<CameraView*>(c.get())) out.push_back(v);
        return out;
    };
    // Pulsing after the fourth category; the photo stops the pulse.
    for (int c = 1; c <= 4; ++c) {
        if (c != 1) showTab(c);
        wear(c, 1);
    }
    h.advance(0.2);
    ASSERT_GT(camera->getNumberOfRunningActions(), 0u);
    h.tap(onScreen(camera));
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(camera->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(camera->getOpacity(), 254);
    h.advance(1.6);  // the framed photo and its close button
    h.tap(onScreen(camera));
    EXPECT_EQ(overlays().size(), 1u);
    CameraView* overlay = overlays().front();
    ASSERT_NE(overlay->closeButton(), nullptr);
    h.tap(overlay->convertToWorldSpace(overlay->closeButton()->getPosition()));
    EXPECT_TRUE(overlays().empty());
    EXPECT_FALSE(isCameraOpen);
    EXPECT_EQ(camera->getOpacity(), 255);
    EXPECT_TRUE(scene->panel->gearButton()->isVisible());
    h.tap(onScreen(camera));
    EXPECT_EQ(overlays().size(), 1u);
    EXPECT_EQ(camera->getOpacity(), 254);
}

TEST_F(HospitalDressupTest, TouchesStartNothingWhileTheCameraIsOpen) {
    start();
    isCameraOpen = true;
    h.tap(onScreen(d().item(1, 1)));
    h.tap(onScreen(d().tab(2)));
    EXPECT_EQ(d().categoriesCounted(), 0);
    EXPECT_EQ(d().categoryShown(), 1);
    EXPECT_EQ(played(kTap), 0);
    isCameraOpen = false;
    h.tap(onScreen(d().item(1, 1)));
    EXPECT_EQ(d().categoriesCounted(), 1);
}

TEST_F(HospitalDressupTest, EyesFollowTheFingerAndCentreWhenItLifts) {
    start();
    SkeletonNode* girl = d().girl();
    eng::Bone* left = girl->findBone("L_Eye_BAll");
    eng::Bone* right = girl->findBone("R_Eye_Ball");
    ASSERT_TRUE(left && right);
    auto centre = [&](const char* slot) {
        const eng::RegionAttachment* a = girl->findSlot(slot)->attachment();
        eng::Vec2 sum;
        for (eng::Vec2 v : a->vertices()) sum += v;
        return sum * 0.25f;
    };

    // d = 0.01 x (finger in the girl's space - the eye bone remembered at touch begin).
    d().eyesRemember();
    eng::Vec2 leftEye{left->worldX(), left->worldY()}, rightEye{right->worldX(), right->worldY()};
    eng::Vec2 to{100, 80};
    d().eyesFollow(to);
    eng::Vec2 local = girl->convertToNodeSpace(to);
    eng::Vec2 wantLeft = (local - leftEye) * 0.01f, wantRight = (local - rightEye) * 0.01f;
    EXPECT_NEAR(d().eyeOffset(true).x, wantLeft.x, 1e-3);
    EXPECT_NEAR(d().eyeOffset(true).y, wantLeft.y, 1e-3);
    EXPECT_NEAR(d().eyeOffset(false).x, wantRight.x, 1e-3);
    EXPECT_NEAR(d().eyeOffset(false).y, wantRight.y, 1e-3);
    ASSERT_NE(girl->findSlot("L_Eye_BAll")->attachment(), nullptr);
    EXPECT_EQ(girl->findSlot("R_Eye_Ball")->attachment()->name(), "R_Eye_Ball");
    eng::Vec2 moved = centre("L_Eye_BAll");
    d().eyesCentre();
    EXPECT_EQ(d().eyeOffset(true), eng::Vec2(0, 0));
    eng::Vec2 still = centre("L_Eye_BAll");
    // The picture moved by 0.9 x the whole-pixel offset, and came back to the middle.
    float expected = 0.9f * std::hypot(std::trunc(wantLeft.x), std::trunc(wantLeft.y));
    EXPECT_GT(expected, 1.0f);
    EXPECT_NEAR(moved.distance(still), expected, 1e-3);

    // Through the scene's touches: off centre while the finger moves, centred once it lifts.
    h.down({900, 700});
    h.frame();
    h.move(to);
    h.frame();
    EXPECT_GT(d().eyeOffset(true).length(), 1.0f);
    EXPECT_GT(d().eyeOffset(false).length(), 1.0f);
    h.up(to);
    h.frame();
    EXPECT_EQ(d().eyeOffset(true), eng::Vec2(0, 0));
    EXPECT_EQ(d().eyeOffset(false), eng::Vec2(0, 0));
    EXPECT_NEAR(centre("L_Eye_BAll").distance(still), 0, 1e-3);
}

TEST_F(HospitalDressupTest, ShareHidesAndShowsThePhaseControls) {
    start();
    ShareOverlays& share = *scene;
    share.hideOverlaysForShare();
    EXPECT_FALSE(d().categoryPanel()->isVisible());
    EXPECT_FALSE(d().cameraButton()->isVisible());
    EXPECT_FALSE(d().upButton()->isVisible());
    EXPECT_FALSE(d().downButton()->isVisible());
    for (int c = 1; c <= 4; ++c) EXPECT_FALSE(d().column(c)->isVisible()) << c;
    EXPECT_TRUE(d().girl()->isVisible());
    share.showOverlaysAfterShare();
    EXPECT_TRUE(d().categoryPanel()->isVisible());
    EXPECT_TRUE(d().cameraButton()->isVisible());
    EXPECT_TRUE(d().downButton()->isVisible());
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(d().column(c)->isVisible()) << c;
    CameraOwner& owner = *scene;
    EXPECT_EQ(owner.cameraButton(), d().cameraButton());
}

namespace {

// The colour of a design point in a shot (rows top to bottom, opaque pixels).
uint32_t pixelAt(const eng::Image& img, eng::Vec2 design) {
    int x = static_cast<int>(design.x), y = img.height - 1 - static_cast<int>(design.y);
    return img.pixels[size_t(y) * img.width + x] & 0xFFFFFFu;
}

// Puts one item of each category on through the scene's touches, shoots the frame and checks
// that the held lollipop shows its picture's colour, above the backgrounds.
void dressAndShoot(eng::Harness& h, HospitalDressup& d, const std::string& file) {
    const int chosen[] = {2, 3, 4, 3};
    auto at = [](const eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    for (int c = 1; c <= 4; ++c) {
        if (c != 1) {
            h.tap(at(d.tab(c)));
            h.advance(0.8);
        }
        h.tap(at(d.item(c, chosen[c - 1])));
        h.advance(0.9);
    }
    h.advance(2.0);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(d.wornPiece(c)->getFileName(), numbered(kCases[c - 1].worn, chosen[c - 1])) << c;
    fs::path out = fs::temp_directory_path() / file;
    ASSERT_TRUE(h.shot(out.string()));
    eng::Image img;
    ASSERT_TRUE(eng::loadPng(out.string(), img));
    ASSERT_EQ(img.width, 1024);
    // A texel of the held lollipop's own picture inside a patch of one opaque colour (so the
    // filtering of a scaled draw cannot change it) shows in the shot where the sprite puts it.
    eng::Sprite* piece = d.wornPiece(1);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->getTexture(), nullptr);
    const eng::Image& pic = piece->getTexture()->image();
    ASSERT_FALSE(pic.empty());
    auto flatAround = [&](int x, int y) {
        const uint32_t c = pic.at(x, y);
        if (c >> 24 != 0xFF) return false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (pic.at(x + dx, y + dy) != c) return false;
        return true;
    };
    int tx = -1, ty = -1;
    for (int y = 2; y < pic.height - 2 && tx < 0; ++y)
        for (int x = 2; x < pic.width - 2 && tx < 0; ++x)
            if (flatAround(x, y)) tx = x, ty = y;
    ASSERT_GE(tx, 0) << "the picture has no patch of one opaque colour";
    // Texel centre in the sprite's own space (y up), then to the screen.
    eng::Vec2 local(tx + 0.5f, static_cast<float>(pic.height) - (ty + 0.5f));
    eng::Vec2 onScreen = piece->convertToWorldSpace(local);
    ASSERT_TRUE(onScreen.x >= 0 && onScreen.x < 1024 && onScreen.y >= 0 && onScreen.y < 768);
    EXPECT_EQ(pixelAt(img, onScreen), pic.at(tx, ty) & 0xFFFFFFu)
        << "texel (" << tx << ", " << ty << ") at (" << onScreen.x << ", " << onScreen.y << ")";
}

}  // namespace

TEST_F(HospitalDressupTest, DressedGirlScreenshot) {
    start();
    dressAndShoot(h, d(), "pemblewick_dressup_shot.png");
}

// The same in the Hospital scene itself, straight after the treatment's switch.
TEST_F(HospitalDressupTest, DressedGirlInTheHospitalScene) {
    Running_View = 1;
    eng::RefPtr<P2_Docter_view> view = P2_Docter_view::create();
    ASSERT_TRUE(view);
    ASSERT_NE(view->dressup(), nullptr);
    eng::RefPtr<eng::Scene> s = eng::Scene::create();
    s->addChild(view.get());
    eng::Director::get().replaceScene(s.get());
    h.advance(0.1);
    view->dressup_call();
    h.frame();
    dressAndShoot(h, *view->dressup(), "pemblewick_dressup_scene.png");
}

// Without a scene layer, or without the girl, the phase does not build, and then every call
// on it does nothing.
TEST(HospitalDressupBuild, FailedBuildsLeaveNothingBehindAndIgnoreCalls) {
    shelltest::LogCapture log;
    HospitalDressup none{HospitalDressup::Context{}};
    EXPECT_FALSE(none.build());
    EXPECT_TRUE(log.hasPart("no scene layer"));

    eng::HarnessOptions o = shelltest::options();
    o.assetsDir.clear();  // nothing to load: the girl cannot be built
    o.hooks = eng::GameHooks{};
    eng::Harness h{o};
    ASSERT_TRUE(h.launch());
    eng::RefPtr<SceneFrame> scene = eng::make<SceneFrame>();
    HospitalDressup::Context c;
    c.scene = scene.get();
    HospitalDressup phase{c};
    size_t before = scene->getChildrenCount();
    EXPECT_FALSE(phase.build());
    EXPECT_TRUE(log.hasPart("Girl_DRESSUP"));
    EXPECT_EQ(scene->getChildrenCount(), before);
    EXPECT_EQ(phase.dressupLayer(), nullptr);
    phase.dressup_call();
    phase.touchBegan({100, 100});
    phase.eyesRemember();
    phase.eyesFollow({10, 10});
    phase.eyesCentre();
    phase.hideOverlays();
    phase.showOverlays();
    phase.lolipop_action();
    phase.ChangeAllObject();
    phase.PanelTapEffect();
    phase.down_btn_action();
    phase.upbtn_action();
    phase.expression_dressup();
    phase.done_view();
    EXPECT_EQ(phase.item(1, 1), nullptr);
    EXPECT_EQ(phase.flyingCopy(9), nullptr);
}

// The phase only links to the scene's nodes: once they are freed the links read null, and a
// build on them is refused instead of reaching freed memory.
TEST(HospitalDressupBuild, LinksToFreedSceneNodesReadNull) {
    eng::Harness h{shelltest::options()};
    ASSERT_TRUE(h.launch());
    HospitalDressup::Context c;
    {
        eng::RefPtr<SceneFrame> scene = eng::make<SceneFrame>();
        eng::RefPtr<eng::Layer> room = eng::Layer::create();
        eng::RefPtr<eng::Sprite> background = eng::make<eng::Sprite>();
        c.scene = scene.get();
        c.roomLayer = room.get();
        c.roomBackground = background.get();
        ASSERT_TRUE(c.scene && c.roomLayer && c.roomBackground);
    }
    EXPECT_FALSE(c.scene);
    EXPECT_FALSE(c.roomLayer);
    EXPECT_FALSE(c.roomBackground);

    shelltest::LogCapture log;
    HospitalDressup phase{c};
    EXPECT_FALSE(phase.build());
    EXPECT_TRUE(log.hasPart("no scene layer"));
}
