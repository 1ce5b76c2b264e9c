// The flag guard, and the two overlays that hold program-wide flags through it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Layer.h"
#include "game/menus/CameraView.h"
#include "game/menus/Reward_screen.h"
#include "game/shell/Globals.h"
#include "game/toolkit/FlagGuard.h"
#include "tests/game/ShellTestKit.h"

TEST(ToolkitFlagGuard, RaisesReleasesAndLowersWhenItGoes) {
    bool flag = false;
    {
        FlagGuard guard(flag, "flag");
        EXPECT_FALSE(flag);
        EXPECT_FALSE(guard.holds());
        guard.raise();
        EXPECT_TRUE(flag);
        EXPECT_TRUE(guard.holds());
        guard.release();
        EXPECT_FALSE(flag);
        guard.raise();
    }
    EXPECT_FALSE(flag);
}

// An older holder that handed the flag back does not lower a newer holder's flag when it goes;
// a guard that never raised leaves the flag alone.
TEST(ToolkitFlagGuard, AReleasedGuardLeavesANewerHolderAlone) {
    bool flag = false;
    auto older = std::make_unique<FlagGuard>(flag);
    older->raise();
    older->release();
    FlagGuard newer(flag);
    newer.raise();
    older.reset();
    EXPECT_TRUE(flag);
    { FlagGuard idle(flag); }
    EXPECT_TRUE(flag);
}

TEST(ToolkitFlagGuard, GoingWhileSetIsLogged) {
    shelltest::LogCapture log;
    bool flag = false;
    { FlagGuard guard(flag, "Test_On"); guard.raise(); }
    EXPECT_TRUE(log.hasPart("Test_On cleared"));
}

// The overlays: the flag is set while they are built and cleared when they go without being
// closed (a scene change under them).
TEST(ToolkitFlagGuard, OverlaysClearTheirFlagsWhenTheyGo) {
    eng::Harness h{shelltest::options()};
    ASSERT_TRUE(h.launch());
    h.advance(1.6);
    eng::Layer* layer = h.runPlainScene();
    ASSERT_NE(layer, nullptr);
    {
        eng::RefPtr<Reward_screen> popup = Reward_screen::create();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(Reward_On);
        layer->addChild(popup.get());
        popup->removeFromParent();
    }
    EXPECT_FALSE(Reward_On);
    {
        eng::RefPtr<CameraView> camera = CameraView::create();
        ASSERT_TRUE(camera);
        EXPECT_TRUE(isCameraOpen);
    }
    EXPECT_FALSE(isCameraOpen);
}
