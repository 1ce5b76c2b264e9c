// The butter scene: the knife's states, the scoop, spreading along the finger's path with its
// check points and sound gate, and the hand-over to the fruit scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"
#include "tests/game/KitchenTestKit.h"

namespace {

using K = Kitchen_View_ButterApply;

// Drives the scene through the finger alone and reads the outcome from its getters. The helpers
// build on one another: pickKnife presses on the resting knife, loadKnife goes on to dip it, and
// spreadOnEveryPoint needs the knife loaded. None of them lifts the finger, so a test can go on
// with moveTo at once.
struct KitchenButterTest : kitchentest::KitchenFixture<Kitchen_View_ButterApply> {
    // Where the finger goes to put the eraser's last stamp on `p`.
    static eng::Vec2 fingerFor(eng::Vec2 p) { return p + K::kEraserBelowFinger; }
    void pickKnife() {
        downAt(K::kKnifeRest);
        // A failed ASSERT leaves only this helper; the calling test still runs on, so the later
        // failures of such a test follow from this one.
        ASSERT_EQ(v->knifeState(), K::Held);
    }
    void loadKnife() {
        pickKnife();
        // The butter hangs at the finger minus kButterBelowFinger, so adding that offset puts the
        // butter itself, not the finger, on the scoop spot.
        moveTo(K::kScoopAt + K::kButterBelowFinger);
        ASSERT_EQ(v->knifeState(), K::Loaded);
    }
    void spreadOnEveryPoint() {
        // One move per point, because a move counts at most one check point however many the
        // eraser meets.
        for (const eng::Vec2& p : K::kCheckPointAt) moveTo(fingerFor(p));
    }
};

TEST_F(KitchenButterTest, PickingTheKnifeTurnsItAndPointsAtTheButter) {
    pickKnife();
    EXPECT_EQ(v->knife()->getRotation(), -90);
    // It bobs down from its place above the butter.
    EXPECT_EQ(v->butterPointer()->getPositionX(), K::kPointerAt.x);
    EXPECT_LE(v->butterPointer()->getPositionY(), K::kPointerAt.y);
    EXPECT_GE(v->butterPointer()->getPositionY(), K::kPointerAt.y - 50);
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
    moveTo({600, 600});
    EXPECT_EQ(v->knife()->getPosition(), eng::Vec2(600, 600) - K::kKnifeBelowFinger);
    EXPECT_EQ(v->butterOnKnife()->getPosition(), eng::Vec2(600, 600) - K::kButterBelowFinger);
    // The hidden butter already travels with the knife, so it is in the right place when the dip
    // shows it.
    EXPECT_FALSE(v->butterOnKnife()->isVisible());
    EXPECT_EQ(v->knifeState(), K::Held);
}

TEST_F(KitchenButterTest, TheKnifeDippedInTheButterIsLoaded) {
    loadKnife();
    EXPECT_TRUE(v->butterOnKnife()->isVisible());
    EXPECT_TRUE(v->sliceArrow(1)->isVisible());
    EXPECT_TRUE(v->sliceArrow(2)->isVisible());
    EXPECT_EQ(v->butterPointer()->getPosition(), K::kPark);
    EXPECT_EQ(timesPlayed("spoon scoop in butter.mp3"), 1u);
    EXPECT_EQ(timesPlayed("THAT'S RIGHT .mp3"), 1u);
    EXPECT_EQ(v->butter()->getTexture()->name(), "KV_Butter_Butter-Cut.png");
}

TEST_F(KitchenButterTest, LettingGoBeforeTheButterSendsTheKnifeBack) {
    pickKnife();
    moveTo({600, 650});
    upAt({600, 650});
    // Touches are off while the knife slides home, so it can't be picked up halfway; 0.35 s is
    // enough for the slide to end and touches to return.
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(v->butterPointer()->getPosition(), K::kPark);
    h.advance(0.35);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(v->knife()->getPosition(), K::kKnifeRest);
    EXPECT_EQ(v->knife()->getRotation(), 0);
    EXPECT_EQ(v->knifeState(), K::AtRest);
}

TEST_F(KitchenButterTest, ALoadedKnifeFollowsAnyDragAfterBeingLetGo) {
    loadKnife();
    upAt({300, 650});
    EXPECT_EQ(v->knifeState(), K::Loaded);
    downAt({900, 700});  // far from the knife
    moveTo({880, 690});
    // The knife jumps to its usual offset from the finger; the distance between the press and the
    // knife is not kept.
    EXPECT_EQ(v->knife()->getPosition(), eng::Vec2(880, 690) - K::kKnifeBelowFinger);
}

TEST_F(KitchenButterTest, AMoveThatDoesNotTravelStampsOnceBelowTheFinger) {
    loadKnife();
    const eng::Vec2 finger = fingerFor({530, 230});
    moveTo(finger);
    const int before = v->stampsDrawn();
    moveTo(finger);  // the previous and the current point coincide
    EXPECT_EQ(v->stampsDrawn(), before + 1);
    const eng::Vec2 e = v->eraser()->getPosition();
    // A travel of zero length has no direction, and dividing by that length would give NaN for the
    // eraser's place.
    ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
    EXPECT_EQ(e, finger - K::kEraserBelowFinger);
    // Over a slice, so its check point there counts as on any other move.
    EXPECT_EQ(v->pointsCounted(), 2);
}

TEST_F(KitchenButterTest, AMoveStampsOncePerPointOfTravelAndOnceMore) {
    loadKnife();
    moveTo({500, 450});
    const int before = v->stampsDrawn();
    moveTo({530.5f, 490});  // 50.1 points away
    // 30.5 across and 40 up: 30.5² + 40² = 2530.25, whose root has the whole part 50, so 50 stamps
    // and the one more.
    EXPECT_EQ(v->stampsDrawn(), before + 51);
    EXPECT_EQ(v->eraser()->getPosition(), eng::Vec2(530.5f, 490) - K::kEraserBelowFinger);
}

TEST_F(KitchenButterTest, OneMoveCountsAtMostOneCheckPoint) {
    loadKnife();
    // The eraser on point 3 also meets points 0 and 1: one a move, in test order.
    const int expected[3] = {0, 1, 3};
    for (int m = 0; m < 3; ++m) {
        moveTo(fingerFor(K::kCheckPointAt[3]));
        EXPECT_EQ(v->pointsCounted(), m + 1);
        // An opacity of 254 tells a counted point from a fresh one at 255. The counted point is
        // also parked, so the same finger position reaches the next point on the next move.
        EXPECT_EQ(v->checkPoint(expected[m])->getOpacity(), 254);
        EXPECT_EQ(v->checkPoint(expected[m])->getPosition(), K::kPark);
        for (int later = m + 1; later < 3; ++later) EXPECT_EQ(v->checkPoint(expected[later])->getOpacity(), 255);
    }
}

TEST_F(KitchenButterTest, TheSpreadSoundPlaysOverTheSlicesAtMostEverySevenTenths) {
    loadKnife();
    moveTo({300, 700});  // the eraser at (300, 490): above both slices
    EXPECT_EQ(timesPlayed(K::kSpreadSound), 0u);
    EXPECT_TRUE(v->sliceArrow(1)->isVisible());
    moveTo(fingerFor({530, 220}));
    EXPECT_EQ(timesPlayed(K::kSpreadSound), 1u);
    EXPECT_FALSE(v->spreadGateOpen());
    EXPECT_FALSE(v->sliceArrow(1)->isVisible());
    // The x switches between 530 and 531, so the eraser keeps travelling over the slice while the
    // gate is shut. With a gate of 0.7 s these moves must take less than that, yet at least 0.4 s
    // for the following 0.3 s to open it.
    for (int i = 0; i < 30; ++i) moveTo(fingerFor({530 + static_cast<float>(i % 2), 220}));
    EXPECT_EQ(timesPlayed(K::kSpreadSound), 1u);
    h.advance(0.3);
    EXPECT_TRUE(v->spreadGateOpen());
    moveTo(fingerFor({540, 220}));
    EXPECT_EQ(timesPlayed(K::kSpreadSound), 2u);
}

TEST_F(KitchenButterTest, EighteenPointsButterBothSlicesAndHandOverToTheFruit) {
    loadKnife();
    spreadOnEveryPoint();
    EXPECT_EQ(v->pointsCounted(), 18);
    // Both fill calls come with the eighteenth point; after seventeen there are none.
    EXPECT_EQ(v->fillProgressCalls(), 2);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_FALSE(v->butterOnKnife()->isVisible());
    EXPECT_TRUE(v->spreadGateOpen());
    // The knife is home after 0.3 s while this scene still runs; the fruit scene has taken over by
    // 1.1 s.
    h.advance(0.3);
    EXPECT_EQ(v->knifeState(), K::Finished);
    EXPECT_EQ(v->knife()->getPosition(), K::kKnifeRest);
    EXPECT_EQ(running(), "Kitchen_View_ButterApply");
    h.advance(0.8);
    EXPECT_EQ(running(), "Kitchen_View_FruitCollect");
}

TEST_F(KitchenButterTest, SeventeenPointsAreNotEnough) {
    loadKnife();
    for (int i = 0; i < 17; ++i) moveTo(fingerFor(K::kCheckPointAt[i]));
    EXPECT_EQ(v->pointsCounted(), 17);
    EXPECT_EQ(v->fillProgressCalls(), 0);
    // Longer than the 1.1 s in which a finished spread changes the scene, so a late hand-over
    // would show here.
    h.advance(2);
    EXPECT_EQ(running(), "Kitchen_View_ButterApply");
}

}  // namespace
