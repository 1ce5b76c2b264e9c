// The bread-collect scene: falling slices, the plate and its catch box, the cheers, ten
// catches, and a scene that stays the same size however long the slices keep falling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"
#include "tests/game/KitchenTestKit.h"

namespace {

using B = Kitchen_View_BreadCollect;

constexpr const char* kCheers[] = {"YUMMY .mp3", "DELICIOUS .mp3", "HMM WOW .mp3", "WONDERFUL '.mp3",
                                   "THAT LOOKS TASTY .mp3"};

size_t nodesUnder(const eng::Node* n) {
    size_t count = 1;
    for (const auto& c : n->getChildren()) count += nodesUnder(c.get());
    return count;
}

struct KitchenBreadCollectTest : kitchentest::KitchenFixture<Kitchen_View_BreadCollect> {
    size_t cheers() const {
        size_t n = 0;
        for (const char* c : kCheers) n += timesPlayed(c);
        return n;
    }
    // The newest slice, stopped and held on the catch box (an endless delay keeps it alive).
    eng::Sprite* holdNewestOnTheBox() {
        eng::Sprite* s = v->liveSlices().back().sprite.get();
        s->stopAllActions();
        s->runAction(eng::DelayTime::create(100).get());
        s->setPosition(v->catchBox()->getPosition());
        return s;
    }
    // The plate slid off the table to the left, where no slice falls.
    void plateAway() {
        downAt(v->plate()->getPosition());
        moveTo({-400, 300});
        upAt({-400, 300});
        ASSERT_EQ(v->catchBox()->getPositionX(), -400);
    }
    // Holds the plate and keeps it under the lowest falling slice until `done` or `seconds`.
    void chaseSlices(const std::function<bool()>& done, double seconds) {
        eng::Vec2 finger = v->plate()->getPosition();
        downAt(finger);
        ASSERT_TRUE(v->plateHeld());
        for (int f = 0; f < seconds * 60 && !done(); ++f) {
            const eng::Sprite* lowest = nullptr;
            for (const B::Slice& s : v->liveSlices())
                if (!s.caught && s.sprite->getTag() > 1 && (!lowest || s.sprite->getPositionY() < lowest->getPositionY()))
                    lowest = s.sprite.get();
            if (lowest) finger.x = lowest->getPositionX();
            h.move(finger);
            h.frame();
        }
    }
};

TEST_F(KitchenBreadCollectTest, BuildsThePlateTheBoxAndTheFirstParkedSlice) {
    EXPECT_EQ(v->slicesMade(), 1);
    EXPECT_EQ(v->plate()->getPosition(), B::kPlateAt);
    EXPECT_FLOAT_EQ(v->plate()->getScaleX(), 0.85f);
    EXPECT_EQ(v->catchBox()->getPosition(), B::kCatchBoxAt);
    EXPECT_FALSE(v->catchBox()->isVisible());
    h.advance(1.05);
    EXPECT_EQ(v->slicesMade(), 2);
    const eng::Sprite* second = v->liveSlices().back().sprite.get();
    EXPECT_EQ(second->getTag(), 2);
    EXPECT_GE(second->getRotation(), 25);
    EXPECT_LT(second->getRotation(), 180);
    EXPECT_GE(second->getPositionX(), 100);
    EXPECT_LT(second->getPositionX(), 720);
    h.advance(2);
    EXPECT_EQ(v->slicesMade(), 3);
    // The slice made with the build never falls: it stays parked.
    const eng::Sprite* first = v->liveSlices().front().sprite.get();
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(first->getPosition(), B::kPark);
    EXPECT_EQ(first->getParent(), v);
}

TEST_F(KitchenBreadCollectTest, TheBuildPlaysTheFunTimeVoice) {
    // The fixture cleared the sounds of the build; a new scene plays it at once.
    h.audio()->clear();
    eng::RefPtr<eng::Scene> again = B::scene();
    ASSERT_TRUE(again);
    EXPECT_EQ(timesPlayed(B::kEntryVoice), 1u);
}

TEST_F(KitchenBreadCollectTest, ThePlateFollowsOnlyTheFingersX) {
    downAt({100, 500});  // outside the plate
    moveTo({300, 520});
    EXPECT_EQ(v->plate()->getPosition(), B::kPlateAt);
    upAt({300, 520});
    downAt(B::kPlateAt);
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
    moveTo({-150, 700});  // off the table, far up: only x follows
    EXPECT_EQ(v->plate()->getPosition(), eng::Vec2(-150, B::kPlateAt.y));
    EXPECT_EQ(v->catchBox()->getPosition(), eng::Vec2(-150, B::kCatchBoxAt.y));
    upAt({-150, 700});
    EXPECT_FALSE(v->plateHeld());
}

TEST_F(KitchenBreadCollectTest, ASliceOnTheBoxForManyFramesCountsOnce) {
    plateAway();
    h.advance(1.05);
    holdNewestOnTheBox();
    frames(20);
    EXPECT_EQ(v->slicesCaught(), 1);
    EXPECT_EQ(v->fillProgressCalls(), 2);
}

TEST_F(KitchenBreadCollectTest, TheCheerFollowsTheParityOfSlicesMade) {
    plateAway();
    h.advance(1.05);  // slice 2: an even number made
    holdNewestOnTheBox();
    frames(2);
    EXPECT_EQ(v->slicesCaught(), 1);
    EXPECT_EQ(cheers(), 0u);
    h.advance(2);  // slice 3
    holdNewestOnTheBox();
    frames(2);
    EXPECT_EQ(v->slicesCaught(), 2);
    EXPECT_EQ(cheers(), 1u);
}

TEST_F(KitchenBreadCollectTest, TenCatchesFillTwentyTimesAndHandOverToTheButter) {
    chaseSlices([&] { return v->slicesCaught() == B::kEnded; }, 60);
    ASSERT_EQ(v->slicesCaught(), B::kEnded);
    EXPECT_EQ(v->fillProgressCalls(), 20);
    EXPECT_FALSE(v->isScheduled("Create_Bread"));
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(1.4);
    EXPECT_EQ(running(), "Kitchen_View_BreadCollect");
    h.advance(0.2);
    EXPECT_EQ(running(), "Kitchen_View_ButterApply");
}

TEST_F(KitchenBreadCollectTest, SixtyMissedSlicesStillLeaveTenCatchesToEndTheScene) {
    plateAway();
    size_t mostLive = 0;
    while (v->slicesMade() < 62) {
        h.advance(1);
        mostLive = std::max(mostLive, v->liveSlices().size());
    }
    // A slice falls for 5 s and one starts every 2 s: never more than three in the air, besides
    // the parked first one.
    EXPECT_LE(mostLive, 4u);
    EXPECT_EQ(v->slicesCaught(), 0);
    chaseSlices([&] { return v->slicesCaught() == B::kEnded; }, 60);
    ASSERT_EQ(v->slicesCaught(), B::kEnded);
    EXPECT_EQ(v->fillProgressCalls(), 20);
    h.advance(1.6);
    EXPECT_EQ(running(), "Kitchen_View_ButterApply");
}

TEST_F(KitchenBreadCollectTest, TenMinutesOfMissedSlicesKeepTheSceneTheSameSize) {
    plateAway();
    h.advance(10);
    const size_t settled = nodesUnder(v);
    size_t most = settled;
    for (int s = 10; s < 600; s += 5) {
        h.advance(5);
        most = std::max(most, nodesUnder(v));
    }
    EXPECT_GE(v->slicesMade(), 300);
    // The live slices come and go; nothing else grows.
    EXPECT_LE(most, settled + 2);
    EXPECT_LE(v->liveSlices().size(), 4u);
    // The first slice is still parked where the build put it.
    ASSERT_FALSE(v->liveSlices().empty());
    const eng::Sprite* first = v->liveSlices().front().sprite.get();
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(first->getPosition(), B::kPark);
}

}  // namespace
