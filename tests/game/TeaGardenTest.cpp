// The garden sweeping on the harness: the heaps landing, the broom picked up and moved, the
// pushes that add up, each side cleared by its own edge, the celebration and the way on.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/DustRemoveView.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/ShellTestKit.h"

namespace {

struct GardenOn : ::testing::Test {
    explicit GardenOn(eng::Size window) : h{shelltest::options(window)} {}
    eng::Harness h;
    DustRemoveView* v = nullptr;
    double start = 0;  // harness time at the build

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        eng::RefPtr<eng::Scene> scene = DustRemoveView::scene();
        ASSERT_TRUE(scene) << "the garden did not build (assets missing?)";
        eng::Director::get().runWithScene(scene.get());
        h.frame();
        v = dynamic_cast<DustRemoveView*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
        h.audio()->clear();
        start = h.time();
    }

    size_t played(const std::string& file) const { return shelltest::timesPlayed(h, file); }

    // The broom has arrived at its rest; the finger goes down on it.
    void takeBroom() {
        if (h.time() - start < 7) h.advance(7 - (h.time() - start));
        h.down(v->convertToWorldSpace({540, 600}));
        h.frame();
        ASSERT_TRUE(v->broomHeld());
    }
    // A move to a point of the scene layer (shifted on tall screens).
    void moveTo(eng::Vec2 p) {
        h.move(v->convertToWorldSpace(p));
        h.frame();
    }
    // One move event with the broom's box (hanging below the finger) centred on heap i.
    void onHeap(int i) {
        const eng::Vec2 at = v->heap(i)->getPosition();
        moveTo({at.x, at.y + 150});
    }
    // Moves that follow heap i with the broom until its side clears (or `limit` moves).
    void sweepOff(int i, int limit = 400) {
        const bool left = i <= DustRemoveView::kLastLeftHeap;
        for (int n = 0; n < limit && !(left ? v->leftClear() : v->rightClear()); ++n) onHeap(i);
    }
    // A move far from every heap (the finger at the top middle, the broom hanging in the sky).
    void moveAway() { moveTo({512, 760}); }
};

struct GardenFixture : GardenOn {
    GardenFixture() : GardenOn({1024, 768}) {}
};

struct TallGardenFixture : GardenOn {
    TallGardenFixture() : GardenOn({1136, 640}) {}
};

TEST_F(GardenFixture, HeapsLandOneAfterAnotherAndTheBroomComesIn) {
    EXPECT_EQ(Dressup_View, 0);
    EXPECT_GT(v->heap(1)->getPositionY(), 600);
    h.advance(0.55);
    EXPECT_FLOAT_EQ(v->heap(1)->getPositionY(), 241.165298f);
    EXPECT_GT(v->heap(9)->getPositionY(), 400);
    h.advance(4.0);
    EXPECT_FLOAT_EQ(v->heap(9)->getPositionX(), 700.697266f);
    EXPECT_FLOAT_EQ(v->heap(9)->getPositionY(), 345.00824f);
    // Off screen to the right until 6 s, then in 0.2 s to (540, 665).
    EXPECT_GT(v->broom()->getPositionX(), 1024);
    h.advance(1.8);
    EXPECT_EQ(v->broom()->getPosition(), eng::Vec2(540, 665));
    EXPECT_EQ(v->broom()->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    EXPECT_FALSE(v->dustTrail()->isActive());
}

TEST_F(GardenFixture, ATouchBesideTheBroomMovesNothing) {
    h.advance(7);
    const eng::Vec2 before = v->heap(1)->getPosition();
    h.down({352, 241});
    h.frame();
    for (int n = 0; n < 20; ++n) onHeap(1);
    h.advance(1);
    EXPECT_FALSE(v->broomHeld());
    EXPECT_EQ(v->heap(1)->getPosition(), before);
    EXPECT_EQ(played("tap button.mp3"), 0u);
}

TEST_F(GardenFixture, TakingTheBroomHidesTheHintsAndLiftingPutsItBack) {
    takeBroom();
    EXPECT_EQ(played("tap button.mp3"), 1u);
    EXPECT_EQ(v->handHint()->hand()->getPosition(), HintAnimation::kHiddenAt);
    moveTo({300, 500});
    EXPECT_EQ(v->broom()->getPosition(), eng::Vec2(300, 500));
    EXPECT_TRUE(v->dustTrail()->isActive());
    EXPECT_EQ(v->dustTrail()->getPosition(), eng::Vec2(300, 0));
    h.up({300, 500});
    h.frame();
    EXPECT_FALSE(v->broomHeld());
    EXPECT_EQ(v->broom()->getPosition(), DustRemoveView::kBroomRest);
    EXPECT_FALSE(v->dustTrail()->isActive());
}

TEST_F(GardenFixture, EachGroupIsPushedTowardsItsOwnEdgeAndPushesAddUp) {
    takeBroom();
    // Heap 1 is a left heap: sweeping it rightwards still pushes it left, 10 points a move.
    const float x1 = v->heap(1)->getPositionX();
    const eng::Vec2 at = v->heap(1)->getPosition();
    moveTo({at.x - 20, at.y + 150});
    moveTo({at.x + 20, at.y + 150});
    moveTo({at.x + 30, at.y + 150});
    h.advance(0.6);
    EXPECT_NEAR(v->heap(1)->getPositionX(), x1 - 30, 0.01);
    // Heap 6 is a right heap.
    const float x6 = v->heap(6)->getPositionX();
    onHeap(6);
    h.advance(0.6);
    EXPECT_NEAR(v->heap(6)->getPositionX(), x6 + 10, 0.01);
}

TEST_F(GardenFixture, TheSweepSoundPlaysAtMostOnceIn095Seconds) {
    takeBroom();
    for (int n = 0; n < 50; ++n) onHeap(6);  // 0.83 s of sweeping
    EXPECT_EQ(played("broom stick.mp3"), 1u);
    for (int n = 0; n < 10; ++n) onHeap(6);
    EXPECT_EQ(played("broom stick.mp3"), 2u);
}

TEST_F(GardenFixture, AHeapFlungPastTheEdgeClearsItsSideWithoutBeingTouched) {
    takeBroom();
    // Heap 5 (x 170) is pushed hard, then left alone: its running pushes carry it over the edge.
    for (int n = 0; n < 18; ++n) onHeap(5);
    moveAway();
    for (int n = 0; n < 60 && v->heap(5)->getPositionX() > 0; ++n) h.frame();
    ASSERT_LE(v->heap(5)->getPositionX(), 0) << "the pushes did not carry the heap over the edge";
    EXPECT_FALSE(v->leftClear());
    moveAway();  // a move that touches no heap
    EXPECT_TRUE(v->leftClear());
    EXPECT_EQ(played("WOW .mp3"), 1u);
    EXPECT_EQ(v->fillProgressCalls(), 1);
}

TEST_F(GardenFixture, ClearingTheRightFirstGivesNoWowAndBothSidesFillThreeTimes) {
    takeBroom();
    sweepOff(6);
    ASSERT_TRUE(v->rightClear());
    EXPECT_FALSE(v->leftClear());
    EXPECT_EQ(played("WOW .mp3"), 0u);
    EXPECT_EQ(played("particle 1.mp3"), 1u);
    EXPECT_EQ(v->fillProgressCalls(), 1);
    // The whole right group flies off 600 points.
    const float x8 = v->heap(8)->getPositionX();
    h.advance(1.1);
    EXPECT_GT(v->heap(8)->getPositionX(), x8 + 580);

    sweepOff(3);
    ASSERT_TRUE(v->leftClear());
    EXPECT_EQ(played("WOW .mp3"), 1u);
    EXPECT_TRUE(v->complete());
    EXPECT_EQ(v->fillProgressCalls(), 3);
    EXPECT_EQ(percentage, 9);
    // No touch is taken after completion; the party follows 2 s later, through a 1 s fade.
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(1.9);
    EXPECT_EQ(h.sceneName(), "DustRemoveView");
    h.advance(1.3);
    EXPECT_EQ(h.sceneName(), "TeaParty");
}

// On a tall screen the layer is shifted 44 points right: the right group clears as its heap
// crosses the visible right edge, not 92 points beyond it where the child no longer sees it.
TEST_F(TallGardenFixture, TheRightSideClearsAtTheVisibleEdge) {
    takeBroom();
    const float visibleRight = v->convertToNodeSpace({1024, 0}).x;
    ASSERT_FLOAT_EQ(visibleRight, 980);
    float lastX = 0;
    for (int n = 0; n < 400 && !v->rightClear(); ++n) {
        lastX = v->heap(6)->getPositionX();
        onHeap(6);
    }
    ASSERT_TRUE(v->rightClear());
    EXPECT_LT(lastX, visibleRight + 60) << "cleared only once the heap had gone out of sight";
}

TEST(GardenEdges, TallScreensMirrorTheLeftRuleOnTheRight) {
    const struct {
        eng::Size window;
        float left, right;
    } cases[] = {
        {{1024, 768}, 0, 1024},
        {{1136, 640}, -48.4f, 984.4f},
    };
    for (const auto& c : cases) {
        eng::Harness h{shelltest::options(c.window)};
        ASSERT_TRUE(h.launch());
        EXPECT_NEAR(DustRemoveView::leftEdge(), c.left, 0.01) << c.window.width;
        EXPECT_NEAR(DustRemoveView::rightEdge(), c.right, 0.01) << c.window.width;
    }
}

}  // namespace
