// The party's ending: the walk with its sound, the voice at 5 s, the panel opened for going on,
// and the way back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/levels/tea_party/TeaPartyEnding.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/ShellTestKit.h"

namespace {

// Puts the ending in place of the launched game's scene, then steps the harness clock to either
// side of each timed event: 4.8 and 5.1 s for the voice, 29.8 and 30.1 s for the walk. One-off
// sounds are counted by file, while the walk is looked up among the loops still running, since a
// count of starts would not show that it stopped.
struct EndingFixture : ::testing::Test {
    eng::Harness h{shelltest::options()};
    TeaPartyEnding* e = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        // Cleared before the scene is built, so that the cheer it starts with is still counted.
        h.audio()->clear();
        eng::RefPtr<eng::Scene> scene = TeaPartyEnding::scene();
        ASSERT_TRUE(scene) << "the ending did not build (assets missing?)";
        eng::Director::get().replaceScene(scene.get());
        h.frame();
        e = dynamic_cast<TeaPartyEnding*>(h.mainLayer());
        ASSERT_NE(e, nullptr);
    }
    size_t played(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    bool walkLoops() const {
        // Kept in a local because begin and end must come from the same container.
        const auto loops = h.audio()->activeLoops();
        return std::find(loops.begin(), loops.end(), TeaPartyEnding::kWalk) != loops.end();
    }
};

TEST_F(EndingFixture, TheVoiceComesAtFiveSecondsThoughTouchesAreTakenBefore) {
    EXPECT_TRUE(e->isTouchEnabled());
    EXPECT_EQ(played("cheer.mp3"), 1u);
    h.advance(4.8);
    EXPECT_EQ(played(TeaPartyEnding::kVoice), 0u);
    h.advance(0.3);
    EXPECT_EQ(played(TeaPartyEnding::kVoice), 1u);
}

TEST_F(EndingFixture, TheWalkSoundStopsWhenTheFirstGirlHasWalkedThirtySeconds) {
    EXPECT_TRUE(walkLoops());
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(e->girl(n)->getCurrentAnimationName(1), "Happy") << n;
    EXPECT_LT(e->girl(1)->getPositionX(), e->girl(2)->getPositionX());
    EXPECT_LT(e->girl(2)->getPositionX(), e->girl(3)->getPositionX());
    const float start = e->girl(1)->getPositionX();
    h.advance(29.8);
    EXPECT_TRUE(walkLoops());
    EXPECT_TRUE(e->walking());
    h.advance(0.3);
    EXPECT_FALSE(walkLoops());
    EXPECT_FALSE(e->walking());
    // The start was read after SetUp's frame, so a little of the walk may be missing: at an even
    // pace 1600 points in 30 s is about 0.9 a frame at 60 frames a second, within the tolerance of
    // 1.
    EXPECT_NEAR(e->girl(1)->getPositionX() - start, 1600, 1);
    EXPECT_EQ(h.sceneName(), "TeaPartyEnding") << "the ending never leaves by itself";
}

TEST_F(EndingFixture, ThePanelOpensForGoingOnAndIsKnownToTheGame) {
    SettingPanel* panel = e->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(setpanel.get(), panel);
    h.advance(1.5);
    EXPECT_EQ(panel->fanState(), SettingPanel::kOpen);
}

TEST_F(EndingFixture, TheBackKeyDuringTheWalkStopsItsSoundAndGoesToTheLevels) {
    // Set by hand, so that finding it false later proves the back key cleared it.
    teaPourLoad = true;
    h.back();
    h.frame();
    EXPECT_EQ(h.sceneName(), "TeaPartyEnding") << "the back key comes on after 3 s";
    h.advance(3);
    h.back();
    h.frame();
    // Loop and flag are checked one frame after the key, before the wait for the level screen.
    EXPECT_FALSE(walkLoops());
    EXPECT_FALSE(teaPourLoad);
    h.advance(1.5);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
}

}  // namespace
