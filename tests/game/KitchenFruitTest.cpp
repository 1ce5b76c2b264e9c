// The fruit scene: the throws, the swipe that makes the finger a blade, the cut test, halves
// and juice, the cheers, and ten cuts that end the scene however they come.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/MotionStreak.h"
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"
#include "game/toolkit/MySprite.h"
#include "tests/game/KitchenTestKit.h"

namespace {

using F = Kitchen_View_FruitCollect;

constexpr const char* kCheers[] = {"YUMMY .mp3", "DELICIOUS .mp3", "HMM WOW .mp3", "WONDERFUL '.mp3",
                                   "THAT LOOKS TASTY .mp3"};

struct KitchenFruitTest : kitchentest::KitchenFixture<Kitchen_View_FruitCollect> {
    size_t cheers() const {
        size_t n = 0;
        for (const char* c : kCheers) n += timesPlayed(c);
        return n;
    }
    // No more throws: the test places its own fruits.
    void stopThrows() { v->unschedule("Generate_Feathers"); }
    // A fruit thrown, then stopped and held at `at` (an endless delay keeps it in flight).
    MySprite* fruitAt(eng::Vec2 at) {
        v->Generate_Feathers();
        MySprite* f = v->fruits().back().get();
        f->stopAllActions();
        f->runAction(eng::DelayTime::create(100).get());
        f->setPosition(at);
        return f;
    }
    // A finger that comes down at `from` and swipes to `to`, where it stays down.
    void swipe(eng::Vec2 from, eng::Vec2 to) {
        downAt(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
    }
};

TEST_F(KitchenFruitTest, ThrowsOneFruitASecondAndDropsEachWhenItsThrowEnds) {
    EXPECT_EQ(v->firstTag(), 5000);
    EXPECT_EQ(v->nextTag(), 5000);
    EXPECT_FALSE(v->trail()->isVisible());
    h.advance(1.02);
    ASSERT_EQ(v->fruits().size(), 1u);
    const MySprite* first = v->fruits().front().get();
    EXPECT_EQ(first->getTag(), 5000);
    EXPECT_EQ(first->getLocalZOrder(), F::kFruitZ);
    EXPECT_GE(first->getIntUserData(), 1);
    EXPECT_LE(first->getIntUserData(), 6);
    EXPECT_EQ(v->nextTag(), 5001);
    // A 3 s throw every second: three in the air, each gone when it lands.
    h.advance(10);
    EXPECT_LE(v->fruits().size(), 3u);
    EXPECT_GE(v->fruits().front()->getTag(), 5008);
}

TEST_F(KitchenFruitTest, ASwipeOfTenPointsOrLessCutsNothing) {
    stopThrows();
    fruitAt({500, 400});
    downAt({495, 400});
    EXPECT_TRUE(v->trail()->isVisible());
    moveTo({505, 400});  // ten points from the touch-down point
    frames(5);
    EXPECT_FALSE(v->swiping());
    EXPECT_EQ(v->fruitsCut(), 0);
    EXPECT_EQ(v->fruits().size(), 1u);
}

TEST_F(KitchenFruitTest, AFingerHeldStillOnAPassingFruitCutsNothing) {
    stopThrows();
    downAt({500, 400});
    MySprite* f = fruitAt({500, 400});
    frames(10);
    EXPECT_EQ(v->fruitsCut(), 0);
    EXPECT_EQ(f->getParent(), v);
}

TEST_F(KitchenFruitTest, AfterASwipeTheRestingFingerCutsAndTheFruitFallsApart) {
    stopThrows();
    swipe({300, 400}, {500, 400});
    ASSERT_TRUE(v->swiping());
    const int kind = fruitAt({540, 440})->getIntUserData();  // 40 and 40 off: inside the square
    frames(1);
    EXPECT_EQ(v->fruitsCut(), 1);
    EXPECT_TRUE(v->fruits().empty());
    EXPECT_EQ(v->fillProgressCalls(), 1);
    EXPECT_EQ(timesPlayed(F::kCutSound), 1u);
    EXPECT_EQ(cheers(), 1u);
    const std::string half = "KV_FN_Object" + std::to_string(kind);
    EXPECT_EQ(h.spritesShowing(half + "_1.png").size(), 1u);
    EXPECT_EQ(h.spritesShowing(half + "_2.png").size(), 1u);
    // A fruit 60 points off the finger is outside the square.
    MySprite* far = fruitAt({560, 400});
    frames(3);
    EXPECT_EQ(far->getParent(), v);
    EXPECT_EQ(v->fruitsCut(), 1);
    // The halves fall out of sight within the second and leave.
    h.advance(1.1);
    EXPECT_TRUE(h.spritesShowing(half + "_1.png").empty());
}

TEST_F(KitchenFruitTest, AfterTheTouchEndsNoFruitIsCut) {
    stopThrows();
    swipe({300, 400}, {500, 400});
    upAt({500, 400});
    EXPECT_FALSE(v->trail()->isVisible());
    EXPECT_FALSE(v->swiping());
    fruitAt({500, 400});
    frames(5);
    EXPECT_EQ(v->fruitsCut(), 0);
}

TEST_F(KitchenFruitTest, TenCutsFillTenTimesCheerAfterOddCutsAndHandOver) {
    stopThrows();
    swipe({300, 400}, {500, 400});
    for (int cut = 1; cut <= 10; ++cut) {
        fruitAt({500, 400});
        frames(1);
        ASSERT_EQ(v->fruitsCut(), cut);
        EXPECT_EQ(cheers(), static_cast<size_t>((cut + 1) / 2)) << "after cut " << cut;
    }
    EXPECT_EQ(v->fillProgressCalls(), 10);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_FALSE(v->isScheduled("Generate_Feathers"));
    h.advance(0.4);
    EXPECT_EQ(running(), "Kitchen_View_FruitCollect");
    h.advance(0.2);
    EXPECT_EQ(running(), "Kitchen_breadView");
}

TEST_F(KitchenFruitTest, TwoFruitsUnderTheRestingFingerAtTheTenthCutStillEndTheScene) {
    stopThrows();
    swipe({300, 400}, {500, 400});
    for (int cut = 1; cut <= 9; ++cut) {
        fruitAt({500, 400});
        frames(1);
    }
    ASSERT_EQ(v->fruitsCut(), 9);
    fruitAt({500, 400});
    fruitAt({510, 410});
    frames(1);
    EXPECT_EQ(v->fruitsCut(), 10);
    EXPECT_EQ(v->fillProgressCalls(), 10);
    h.advance(0.6);
    EXPECT_EQ(running(), "Kitchen_breadView");
}

}  // namespace
