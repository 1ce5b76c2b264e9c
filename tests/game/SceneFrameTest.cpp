#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/menus/MainScreen.h"
#include "game/shell/Globals.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/ShellTestKit.h"

namespace {

// A level scene in the frame's standard form; its back key goes to the main screen, which
// stands in for the level screen here.
class ProbeLevel : public SceneFrame {
public:
    bool init() override {
        if (!SceneFrame::init()) return false;
        beginLevelBuild();
        moveByScreenOffset();
        scheduleKeyBack(kKeyBackDelay);
        return true;
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        storeTouch(touches);
        ++began;
    }
    void onKeyBackClicked() override { left += leaveByBackKey(&MainScreen::scene, gate) ? 1 : 0; }

    using SceneFrame::moveByScreenOffsetKeypadGroup;
    BackGate gate = BackGate::Tested;
    int began = 0;
    int left = 0;
};

class FailingBuild : public SceneFrame {
public:
    bool init() override { return false; }
};

class ThrowingBuild : public SceneFrame {
public:
    bool init() override { throw std::runtime_error("picture table damaged"); }
};

struct SceneFrameTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<ProbeLevel> level;
    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        level = view::build<ProbeLevel>();
        ASSERT_TRUE(level);
        eng::Director::get().replaceScene(view::sceneWith(level).get());
        h.frame();
        ASSERT_EQ(h.sceneName(), "ProbeLevel");
    }
    size_t stopAlls() const {
        size_t n = 0;
        for (const auto& e : h.audio()->events()) n += e.kind == eng::RecordingAudioEngine::Event::Kind::StopAll;
        return n;
    }
};

}  // namespace

// A second TouchActiveDelay(2) within a second leaves touch off until 2 s after it.
TEST_F(SceneFrameTest, TouchActiveDelayTwiceKeepsTouchOffUntilTwoSecondsAfterTheSecondCall) {
    ASSERT_TRUE(level->isTouchEnabled());
    level->TouchActiveDelay(2);
    EXPECT_FALSE(level->isTouchEnabled());
    h.advance(0.5);
    level->TouchActiveDelay(2);
    h.advance(1.9);  // the first call's TouchOn would have run by now
    EXPECT_FALSE(level->isTouchEnabled());
    h.tap({300, 300});
    EXPECT_EQ(level->began, 0);
    h.advance(0.1);
    EXPECT_TRUE(level->isTouchEnabled());
    h.tap({300, 300});
    EXPECT_EQ(level->began, 1);
    EXPECT_EQ(level->touchPoint(), eng::Vec2(300, 300));
}

TEST_F(SceneFrameTest, TouchMethodAlsoRestartsTheDelay) {
    level->Touch_Method(1);
    h.advance(0.5);
    level->Touch_Method(1);
    h.advance(0.9);
    EXPECT_FALSE(level->isTouchEnabled());
    h.advance(0.2);
    EXPECT_TRUE(level->isTouchEnabled());
    level->TouchOff();
    EXPECT_FALSE(level->isTouchEnabled());
}

// The back key does nothing during the first 3 s; then it leaves with a round fade of 1 s
// and stops every effect.
TEST_F(SceneFrameTest, BackKeyWaitsThreeSecondsThenLeavesThroughARoundFade) {
    h.advance(1);
    h.back();
    h.advance(1.8);
    h.back();
    EXPECT_EQ(level->left, 0);
    EXPECT_FALSE(level->isKeypadEnabled());
    EXPECT_EQ(h.sceneName(), "ProbeLevel");
    EXPECT_EQ(stopAlls(), 0u);

    h.advance(0.3);
    ASSERT_TRUE(level->isKeypadEnabled());
    h.back();
    EXPECT_EQ(level->left, 1);
    EXPECT_EQ(stopAlls(), 1u);
    EXPECT_FALSE(level->isTouchEnabled());
    auto* fade = dynamic_cast<eng::Transition*>(h.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->kind(), eng::Transition::Kind::RoundFade);
    h.advance(0.9);
    EXPECT_TRUE(eng::Director::get().isInTransition());
    h.advance(0.2);
    EXPECT_FALSE(eng::Director::get().isInTransition());
    EXPECT_EQ(h.sceneName(), "MainScreen");
}

TEST_F(SceneFrameTest, BackKeyGates) {
    struct Case {
        const char* name;
        bool share, reward;
        bool ignoreGates;
        bool leaves;
    } cases[] = {
        {"share in progress", true, false, false, false},
        {"reward popup on", false, true, false, false},
        {"both", true, true, false, false},
        {"neither", false, false, false, true},
        {"desk form ignores the popup", false, true, true, true},
    };
    h.advance(3.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = view::build<ProbeLevel>();
        probe->gate = c.ignoreGates ? ProbeLevel::BackGate::Ignored : ProbeLevel::BackGate::Tested;
        eng::Director::get().replaceScene(view::sceneWith(probe).get());
        h.advance(2.5);  // a fade from an earlier case may still be running
        ASSERT_EQ(h.sceneName(), "ProbeLevel");
        h.advance(3.1);
        ASSERT_TRUE(probe->isKeypadEnabled());
        Share_On = c.share;
        Reward_On = c.reward;
        h.back();
        EXPECT_EQ(probe->left, c.leaves ? 1 : 0);
        EXPECT_EQ(eng::Director::get().isInTransition(), c.leaves);
        EXPECT_EQ(probe->isKeypadEnabled(), !c.leaves);
        Share_On = Reward_On = false;
        h.advance(1.2);
    }
}

// The standard enabling clears Share_On; the main screen's form tells the host the home
// screen shows and leaves Share_On alone.
TEST_F(SceneFrameTest, KeyBackForms) {
    Share_On = true;
    h.advance(3.1);
    EXPECT_TRUE(level->isKeypadEnabled());
    EXPECT_FALSE(Share_On);

    eng::Director::get().replaceScene(MainScreen::scene().get());
    h.frame();
    ASSERT_EQ(h.sceneName(), "MainScreen");
    eng::Layer* main = h.mainLayer();
    Share_On = true;
    const size_t before = shelltest::callsOf(h, "mainScreenTrue").size();
    h.advance(1.9);
    EXPECT_FALSE(main->isKeypadEnabled());
    h.advance(0.2);
    EXPECT_TRUE(main->isKeypadEnabled());
    EXPECT_TRUE(Share_On);
    EXPECT_EQ(shelltest::callsOf(h, "mainScreenTrue").size(), before + 1);
    Share_On = false;
}

// The overlay globals are non-owning: once their overlay is freed they read null.
TEST_F(SceneFrameTest, OverlayGlobalsNeverDangle) {
    auto popup = view::build<ProbeLevel>();
    auto panel = view::build<ProbeLevel>();
    auto other = view::build<ProbeLevel>();
    level->addChild(popup.get(), 10000, 2373);
    level->addChild(panel.get(), 100);
    language1 = popup.get();
    language = other.get();
    setpanel = panel.get();
    popup = nullptr;
    panel = nullptr;

    level->removeChildByTag(2373);
    EXPECT_EQ(language1, nullptr);
    EXPECT_EQ(language, other.get());  // a global pointing elsewhere is left alone
    EXPECT_EQ(setpanel, h.mainLayer()->getChildren().back().get());

    // Replacing the scene releases the panel with it.
    eng::Director::get().replaceScene(MainScreen::scene().get());
    level = nullptr;
    h.frame();
    EXPECT_EQ(setpanel, nullptr);
    other = nullptr;
    EXPECT_EQ(language, nullptr);
}

TEST_F(SceneFrameTest, AFailedBuildGivesNothing) {
    shelltest::LogCapture log;
    EXPECT_FALSE(view::build<FailingBuild>());
    EXPECT_FALSE(view::sceneWith(view::build<FailingBuild>()));
    EXPECT_FALSE(view::build<ThrowingBuild>());
    EXPECT_TRUE(log.hasPart("picture table damaged"));
    // The splash's form still gives the engine an (empty) scene to run.
    auto empty = view::sceneWith(view::build<FailingBuild>(), view::OnFailure::EmptyScene);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

// A level layer on a tall narrow landscape screen ends 44 points right of the origin, in
// both forms of the shift. In portrait the forms part: the design size is always landscape,
// so the standard form adds I5_Width (0 there) while the keypad group adds 44 to x.
TEST(SceneFrameLayout, ScreenOffsets) {
    struct Case {
        eng::Size window;
        eng::Vec2 standard, keypad;
    } cases[] = {
        {{1136, 640}, {44, 0}, {44, 0}}, {{568, 320}, {44, 0}, {44, 0}}, {{1334, 750}, {44, 0}, {44, 0}},
        {{2208, 1242}, {44, 0}, {44, 0}}, {{480, 320}, {0, 0}, {0, 0}}, {{1024, 768}, {0, 0}, {0, 0}},
        {{480, 800}, {0, 0}, {0, 0}},     {{2048, 1536}, {0, 0}, {0, 0}}, {{640, 1136}, {0, 0}, {44, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        eng::Harness h(shelltest::options(c.window));
        ASSERT_TRUE(h.launch());
        auto standard = view::build<ProbeLevel>();
        auto keypad = eng::make<ProbeLevel>();
        keypad->moveByScreenOffsetKeypadGroup();
        EXPECT_EQ(standard->getPosition(), c.standard);
        EXPECT_EQ(keypad->getPosition(), c.keypad);
    }
}
