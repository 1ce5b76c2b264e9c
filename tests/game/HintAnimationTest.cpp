#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/ShellTestKit.h"

namespace {

// A running scene whose only layer is a fresh hint layer. Times in the tests are counted in
// whole frames from the moment the fixture (or a test) calls mark().
struct HintAnimationTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<HintAnimation> hint;
    long framesAtMark = 0;
    long frames = 0;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);  // past the splash
        hint = HintAnimation::create();
        ASSERT_TRUE(hint);
        eng::Director::get().replaceScene(view::sceneWith(hint).get());
        h.frame();
        ASSERT_EQ(h.sceneName(), "HintAnimation");
        mark();
    }
    void mark() { framesAtMark = frames; }
    // Runs frames until `seconds` have passed since the mark.
    void at(double seconds) {
        const long target = framesAtMark + std::lround(seconds * 60);
        for (; frames < target; ++frames) h.frame();
    }
    eng::Sprite* hand() const { return hint->hand(); }
};

void expectAt(const eng::Node* n, float x, float y, float tolerance, const char* when) {
    EXPECT_NEAR(n->getPositionX(), x, tolerance) << when;
    EXPECT_NEAR(n->getPositionY(), y, tolerance) << when;
}

}  // namespace

// A fresh layer keeps every picture parked and transparent, and a touch only moves the
// stored touch point.
TEST_F(HintAnimationTest, BuildParksEveryPictureTransparent) {
    struct Case {
        const char* name;
        eng::Sprite* picture;
        eng::Vec2 park;
        std::string file;
    } cases[] = {
        {"hand", hint->hand(), {1000000, 1000000}, "Common_Indication_Hand.png"},
        {"arrow", hint->arrow(), {1000000, 1000000}, "arrow1.png"},
        {"round blink hand", hint->roundBlinkHand(), {100000, 100000}, "RoundBlinkHand.png"},
        {"blink hand", hint->blinkHand(), {100000, 1000000}, "BlinkHand.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.picture, nullptr);
        EXPECT_EQ(c.picture->getParent(), hint.get());
        EXPECT_EQ(c.picture->getPosition(), c.park);
        EXPECT_EQ(c.picture->getOpacity(), 0);
        EXPECT_EQ(c.picture->getScaleX(), 1.0f);
        EXPECT_EQ(c.picture->getScaleY(), 1.0f);
        EXPECT_EQ(c.picture->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(hint->hintRotation(), 0);
    EXPECT_TRUE(hint->isTouchEnabled());

    h.tap({300, 320});
    EXPECT_EQ(hint->touchPoint(), eng::Vec2(300, 320));
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(1000000, 1000000));
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

// OneWayHintAnimation(1, 100, 200, 500, 200, 3, 2): the hand shows after 1 s at (150, 200),
// travels in 2 s to (550, 200), jumps back and rests 0.2 s, three passes, then stays visible
// at the start.
TEST_F(HintAnimationTest, OneWayHintMakesThreePassesWithPausesAndRestsVisibleAtTheStart) {
    hint->OneWayHintAnimation(1, 100, 200, 500, 200, 3, 2);
    // Placed at once with the fingertip shift, but not shown before the delay.
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(150, 200));
    at(59.0 / 60);
    EXPECT_EQ(hand()->getOpacity(), 0);
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(150, 200));
    at(1.0);
    EXPECT_EQ(hand()->getOpacity(), 255);
    EXPECT_TRUE(hand()->isVisible());
    expectAt(hand(), 150, 200, 0.01f, "start of the first pass");

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const double start = 1 + 2.2 * pass;
        at(start + 1.0);
        EXPECT_TRUE(hand()->isVisible());
        expectAt(hand(), 350, 200, 0.5f, "halfway");
        at(start + 2.0 - 1.0 / 60);
        EXPECT_TRUE(hand()->isVisible());
        expectAt(hand(), 550, 200, 4.0f, "just before the end of the pass");
        at(start + 2.1);
        EXPECT_FALSE(hand()->isVisible()) << "hidden during the pause";
        expectAt(hand(), 150, 200, 0.01f, "back at the start during the pause");
        at(start + 2.25);
        EXPECT_TRUE(hand()->isVisible()) << "shown again after the pause";
        if (pass < 2) {
            EXPECT_GT(hand()->getPositionX(), 150.5f) << "the next pass has begun";
        }
    }

    // No fourth pass: the hand stays visible where it started.
    at(12);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getOpacity(), 255);
    expectAt(hand(), 150, 200, 0.01f, "after the last pass");
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);

    hint->HideHint();
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(10000, 100000));
    EXPECT_EQ(hand()->getOpacity(), 0);
}

// A blink replaces a running one-way hint at once: the travelling hand stops where it is
// replaced, and the blink starts after its own delay at the new point.
TEST_F(HintAnimationTest, BlinkHintReplacesARunningOneWayHintAtOnce) {
    hint->OneWayHintAnimation(1, 100, 200, 500, 200, 3, 2);
    at(2.0);
    ASSERT_GT(hand()->getPositionX(), 300.0f);

    hint->BlinkHint({600, 400}, 0.5f);
    mark();
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(600, 400));
    EXPECT_EQ(hand()->getScaleX(), 0.0f);
    EXPECT_TRUE(hand()->isVisible());
    // Only the blink's own two actions remain.
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 2u);

    at(0.5 - 1.0 / 60);
    EXPECT_EQ(hand()->getScaleX(), 0.0f) << "nothing shows before the blink's delay";
    at(0.5);
    EXPECT_EQ(hand()->getScaleX(), 1.0f);
    EXPECT_EQ(hand()->getScaleY(), 1.0f);

    // The old hint would have hidden the hand and sent it back to (150, 200) 1 s after the
    // blink began; it no longer acts on it.
    at(1.1);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(600, 400));

    // One blink every 1.5 s: faded out by 1.3 s, in again by 2.0 s, out again by 2.8 s.
    at(1.4);
    EXPECT_EQ(hand()->getOpacity(), 0);
    at(2.0);
    EXPECT_EQ(hand()->getOpacity(), 255);
    at(2.9);
    EXPECT_EQ(hand()->getOpacity(), 0);
    at(3.5);
    EXPECT_EQ(hand()->getOpacity(), 255);
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(600, 400));
}

TEST_F(HintAnimationTest, TwoWayHintGoesThereAndBackWithoutFingertipShift) {
    hint->OneWayHintAnimation(0, 100, 100, 300, 100, -1, 1);  // replaced below
    at(0.3);
    hint->TwoWayHintAnimation(0.5f, 200, 200, 900, 200, 2, 1);
    mark();
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(200, 200));
    at(0.5);
    EXPECT_EQ(hand()->getOpacity(), 255);
    const struct {
        double t;
        float x;
    } path[] = {{1.0, 550}, {1.5, 900}, {2.0, 550}, {2.5, 200}, {3.5, 900}, {4.5, 200}, {6.0, 200}};
    for (const auto& p : path) {
        at(p.t);
        expectAt(hand(), p.x, 200, 0.5f, "on the way");
    }
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

// Counts of -1 (the largest unsigned count), 2147483647 and 1000000 keep running pass after
// pass, each pass on exact time.
TEST_F(HintAnimationTest, HugeRepeatCountsKeepRunningOnExactTime) {
    for (int count : {-1, 2147483647, 1000000}) {
        SCOPED_TRACE(count);
        hint->OneWayHintAnimation(0.5f, 100, 200, 500, 200, count, 1);
        mark();
        constexpr int kPass = 60;  // 1.2 s per pass: 1 s of travel and the 0.2 s pause
        const double start = 0.5 + 1.2 * kPass;
        at(start + 0.5);
        EXPECT_TRUE(hand()->isVisible());
        expectAt(hand(), 350, 200, 0.5f, "halfway through a late pass");
        at(start + 1.1);
        EXPECT_FALSE(hand()->isVisible()) << "paused at the pass's exact end";
        at(start + 1.25);
        EXPECT_TRUE(hand()->isVisible());
        EXPECT_EQ(hand()->getNumberOfRunningActions(), 1u);
    }

    hint->TwoWayHintAnimation(0, 200, 200, 900, 200, -1, 1);
    mark();
    at(2.0 * 50 + 1.0);
    expectAt(hand(), 900, 200, 0.5f, "two-way, 50 round trips on");
    at(2.0 * 50 + 2.0);
    expectAt(hand(), 200, 200, 0.5f, "two-way, back");
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 1u);
}

TEST_F(HintAnimationTest, ArrowBobsStraightDownWhateverItsRotation) {
    hint->Arrow_Hint({400, 400}, 1, 90);
    eng::Sprite* arrow = hint->arrow();
    EXPECT_EQ(arrow->getLocalZOrder(), 100000);
    EXPECT_EQ(arrow->getRotation(), 90.0f);
    EXPECT_EQ(arrow->getScaleX(), 0.0f);
    at(0.5);
    EXPECT_EQ(arrow->getScaleX(), 0.0f) << "not shown before the delay";
    expectAt(arrow, 400, 350, 0.01f, "bottom of the first bob");
    at(1.05);
    EXPECT_EQ(arrow->getOpacity(), 255);
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(arrow->getScaleY(), 0.8f);
    at(10.0);
    expectAt(arrow, 400, 400, 0.05f, "top after ten bobs");
    at(10.5);
    expectAt(arrow, 400, 350, 0.05f, "bottom after ten and a half");
}

TEST_F(HintAnimationTest, RoundHintPulsesBetweenFullAndSmallSize) {
    hint->RoundHint({300, 300}, 0, 0);
    eng::Sprite* arrow = hint->arrow();
    at(0.5);
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.3f);
    EXPECT_EQ(arrow->getOpacity(), 255);
    at(61.0 / 60);
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.8f);
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(300, 300));
}

// HideRoundHint after RoundHint(p, 0, 90) parks the arrow with rotation 0, so a later arrow
// with rotation 0 points the default way.
TEST_F(HintAnimationTest, HideRoundHintParksTheArrowAndResetsItsRotation) {
    eng::Sprite* arrow = hint->arrow();
    hint->RoundHint({300, 300}, 0, 90);
    at(0.3);
    EXPECT_EQ(arrow->getRotation(), 90.0f);
    EXPECT_EQ(arrow->getOpacity(), 255);

    hint->HideRoundHint();
    EXPECT_EQ(arrow->getRotation(), 0.0f);
    EXPECT_EQ(arrow->getOpacity(), 0);
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(10000, 100000));
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    at(2.0);
    EXPECT_EQ(arrow->getOpacity(), 0) << "no stale pulse or fade brings it back";
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(10000, 100000));

    hint->Arrow_Hint({500, 500}, 0, 0);
    EXPECT_EQ(arrow->getRotation(), 0.0f);
    at(2.1);
    EXPECT_EQ(arrow->getOpacity(), 255);
}

// The two blink pictures share one spot and alternate.
TEST_F(HintAnimationTest, RoundBlinkHintAlternatesTheTwoPicturesAndHidesBoth) {
    eng::Sprite* round = hint->roundBlinkHand();
    eng::Sprite* blink = hint->blinkHand();
    hint->RoundBlinkHint({480, 260}, 0.25f);
    for (eng::Sprite* p : {round, blink}) {
        EXPECT_EQ(p->getPosition(), eng::Vec2(480, 260));
        EXPECT_EQ(p->getScaleX(), 0.0f);
        EXPECT_TRUE(p->isVisible());
    }
    at(0.25);
    for (eng::Sprite* p : {round, blink}) {
        EXPECT_FLOAT_EQ(p->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(p->getScaleY(), 0.7f);
    }
    const struct {
        double t;
        int round, blink;
    } phases[] = {{0.75, 255, 0}, {1.4, 0, 255}, {2.25, 255, 0}, {2.9, 0, 255}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.t);
        at(p.t);
        EXPECT_EQ(round->getOpacity(), p.round);
        EXPECT_EQ(blink->getOpacity(), p.blink);
    }

    hint->HideRoundBlinkHint();
    at(4.0);
    for (eng::Sprite* p : {round, blink}) {
        EXPECT_EQ(p->getPosition(), eng::Vec2(10000, 100000));
        EXPECT_EQ(p->getOpacity(), 0);
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    }
}

// The layer's rotation goes to the hand and the blink pictures when they are shown; the
// arrow takes the rotation of its own call.
TEST_F(HintAnimationTest, LayerRotationIsGivenToTheHandAndTheBlinkPictures) {
    hint->setHintRotation(30);
    hint->OneWayHintAnimation(0, 100, 100, 200, 100, 1, 1);
    EXPECT_EQ(hand()->getRotation(), 30.0f);
    hint->setHintRotation(-45);
    hint->BlinkHint({100, 100}, 0);
    EXPECT_EQ(hand()->getRotation(), -45.0f);
    hint->RoundBlinkHint({100, 100}, 0);
    EXPECT_EQ(hint->roundBlinkHand()->getRotation(), -45.0f);
    EXPECT_EQ(hint->blinkHand()->getRotation(), -45.0f);
    hint->RoundHint({100, 100}, 0, 12);
    EXPECT_EQ(hint->arrow()->getRotation(), 12.0f);
}

// Unusable values are logged; unusable points leave the picture as it was, unusable times
// count as 0.
TEST_F(HintAnimationTest, UnusableValuesAreLoggedAndHandledSafely) {
    shelltest::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    hint->OneWayHintAnimation(0, nan, 200, 500, 200, 3, 2);
    hint->TwoWayHintAnimation(0, 100, 200, inf, 200, 3, 2);
    hint->BlinkHint({nan, 10}, 0);
    hint->RoundBlinkHint({10, inf}, 0);
    hint->Arrow_Hint({nan, nan}, 0, 0);
    EXPECT_TRUE(log.hasPart("HintAnimation::OneWayHintAnimation"));
    EXPECT_TRUE(log.hasPart("HintAnimation::TwoWayHintAnimation"));
    EXPECT_TRUE(log.hasPart("HintAnimation::BlinkHint"));
    EXPECT_TRUE(log.hasPart("HintAnimation::RoundBlinkHint"));
    EXPECT_TRUE(log.hasPart("HintAnimation::Arrow_Hint"));
    at(0.5);
    EXPECT_EQ(hand()->getPosition(), eng::Vec2(1000000, 1000000));
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint->arrow()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint->roundBlinkHand()->getNumberOfRunningActions(), 0u);

    // A negative or non-finite delay shows at once; a negative move time jumps.
    hint->OneWayHintAnimation(-3, 100, 200, 500, 200, 1, -2);
    EXPECT_TRUE(log.hasPart("delay"));
    EXPECT_TRUE(log.hasPart("move time"));
    mark();
    at(1.0 / 60);
    EXPECT_EQ(hand()->getOpacity(), 255);
    at(0.5);
    EXPECT_TRUE(hand()->isVisible());
    expectAt(hand(), 150, 200, 0.01f, "one instant pass done");
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);

    hint->RoundHint({300, 300}, nan, inf);
    mark();
    at(1.0 / 60);
    EXPECT_EQ(hint->arrow()->getRotation(), 0.0f);
    EXPECT_EQ(hint->arrow()->getOpacity(), 255);
}
