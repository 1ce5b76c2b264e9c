// The level scene base: the dress-up kind it writes, the panel and the particle holder, the
// screen offsets, the back key, the entry sound and the small shared steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/toolkit/LevelScene.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/ShellTestKit.h"

namespace {

class TestLevel : public LevelScene {
public:
    explicit TestLevel(DressupKind kind, LevelSetup setup) : LevelScene(kind), setup_(std::move(setup)) {}
    bool init() override {
        if (!beginLevel(setup_)) return false;
        builtWithPanel = panel() != nullptr;
        finishLevel();
        return true;
    }
    void EntrySound() override { ++entrySounds; }

    using LevelScene::burst;
    using LevelScene::burstPhase;
    using LevelScene::fillProgress;
    using LevelScene::settingHide;
    using LevelScene::settingShow;

    LevelSetup setup_;
    bool builtWithPanel = false;
    int entrySounds = 0;
};

struct Rig {
    explicit Rig(eng::Size window = {1024, 768}) : h(shelltest::options(window)) {}
    bool start() {
        if (!h.launch()) return false;
        h.advance(1.6);
        return true;
    }
    TestLevel* show(LevelScene::DressupKind kind, TestLevel::LevelSetup setup = {}) {
        eng::RefPtr<TestLevel> layer = eng::make<TestLevel>(kind, std::move(setup));
        if (!layer->init()) return nullptr;
        eng::Director::get().replaceScene(view::sceneWith(layer).get());
        h.frame();
        return dynamic_cast<TestLevel*>(h.mainLayer());
    }
    eng::Harness h;
};

template <class T>
int childrenOf(const eng::Node* n) {
    int count = 0;
    for (const auto& c : n->getChildren()) count += dynamic_cast<T*>(c.get()) != nullptr;
    return count;
}

}  // namespace

// The kind given to the constructor is what Dressup_View holds while the scene runs.
TEST(ToolkitLevelScene, WritesItsDressupKind) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    using K = LevelScene::DressupKind;
    const std::vector<std::pair<K, int32_t>> cases = {{K::Desk, 1}, {K::LunchBox, 2}, {K::None, 0}};
    for (const auto& [kind, value] : cases) {
        Dressup_View = 7;
        TestLevel* level = rig.show(kind);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(Dressup_View, value);
        EXPECT_EQ(level->dressupKind(), kind);
    }
}

TEST(ToolkitLevelScene, PanelAndParticlesAtTheirOrders) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    TestLevel* level = rig.show(LevelScene::DressupKind::None);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->builtWithPanel);  // there already while the scene builds its pieces
    ASSERT_NE(level->panel(), nullptr);
    ASSERT_NE(level->particles(), nullptr);
    EXPECT_EQ(level->panel()->getParent(), static_cast<eng::Node*>(level));
    EXPECT_EQ(level->panel()->getLocalZOrder(), 1000);
    EXPECT_EQ(level->particles()->getLocalZOrder(), 1000);
    EXPECT_EQ(level->panel()->getPositionX(), 0.0f);
    EXPECT_EQ(level->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(childrenOf<GoogleAnalytics>(level), 0);  // no screen name, no analytics node

    TestLevel::LevelSetup bare;
    bare.withPanel = false;
    bare.withParticles = false;
    bare.panelZ = 5;
    TestLevel* plain = rig.show(LevelScene::DressupKind::None, bare);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->panel(), nullptr);
    EXPECT_EQ(plain->particles(), nullptr);
    // Without them the shared steps do nothing, and the calls are still counted.
    plain->settingHide();
    plain->settingShow();
    plain->burst({10, 10});
    plain->burstPhase();
    plain->fillProgress();
    EXPECT_EQ(plain->fillProgressCalls(), 1);
}

// On a tall narrow screen the layer moves 44 points right and the panel 44 left of it, so the
// panel keeps the screen's edge; the keypad group moves the same on that class.
TEST(ToolkitLevelScene, ScreenOffsetsOnATallScreen) {
    Rig rig({1136, 640});
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(isIphone5);
    ASSERT_EQ(I5_Width, 44);
    using O = LevelScene::ScreenOffset;
    struct Case {
        const char* what;
        O offset;
        float layerX;
    };
    for (const Case& c : {Case{"standard", O::Standard, 44}, Case{"keypad group", O::KeypadGroup, 44},
                          Case{"none", O::None, 0}}) {
        LevelScene::LevelSetup setup;
        setup.offset = c.offset;
        TestLevel* level = rig.show(LevelScene::DressupKind::None, setup);
        ASSERT_NE(level, nullptr) << c.what;
        EXPECT_EQ(level->getPositionX(), c.layerX) << c.what;
        EXPECT_EQ(level->panel()->getPositionX(), -44.0f) << c.what;
        EXPECT_EQ(level->getPositionX() + level->panel()->getPositionX(), c.layerX - 44) << c.what;
    }
}

// The back key does nothing until its delay is over; the entry sound comes at its time.
TEST(ToolkitLevelScene, BackKeyAndEntrySoundAfterTheirDelays) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    TestLevel::LevelSetup setup;
    setup.screenName = "TestLevel";
    setup.entrySoundDelay = 1.0;
    TestLevel* level = rig.show(LevelScene::DressupKind::None, setup);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->isKeypadEnabled());
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(childrenOf<GoogleAnalytics>(level), 1);
    rig.h.advance(0.9);
    EXPECT_EQ(level->entrySounds, 0);
    rig.h.advance(0.2);
    EXPECT_EQ(level->entrySounds, 1);
    rig.h.advance(1.8);
    EXPECT_FALSE(level->isKeypadEnabled());
    rig.h.advance(0.2);
    EXPECT_TRUE(level->isKeypadEnabled());
    rig.h.advance(3);
    EXPECT_EQ(level->entrySounds, 1);

    // Negative delays: no entry sound, a back key that stays off.
    TestLevel::LevelSetup never;
    never.keyBackDelay = -1;
    TestLevel* quiet = rig.show(LevelScene::DressupKind::None, never);
    ASSERT_NE(quiet, nullptr);
    rig.h.advance(5);
    EXPECT_FALSE(quiet->isKeypadEnabled());
    EXPECT_EQ(quiet->entrySounds, 0);
}

// The shared steps reach the panel and the particles.
TEST(ToolkitLevelScene, SharedStepsGoThroughPanelAndParticles) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    TestLevel* level = rig.show(LevelScene::DressupKind::None);
    ASSERT_NE(level, nullptr);
    level->burst({300, 200});
    EXPECT_TRUE(level->particles()->hasPendingBurst());
    EXPECT_FALSE(level->particles()->pendingKind());
    EXPECT_EQ(level->particles()->pendingPoint(), eng::Vec2(300, 200));
    level->burstPhase();
    EXPECT_TRUE(level->particles()->pendingKind());
    const float before = level->panel()->progressFill() ? 0 : -1;
    ASSERT_EQ(before, 0);
    level->fillProgress();
    level->fillProgress();
    EXPECT_EQ(level->fillProgressCalls(), 2);
}
