// The cake cutting close-up: the two cuts along their checkpoints, the trail, the cut sound's
// gate, and what happens after the second cut.
#include <gtest/gtest.h>

#include "engine/scene/MotionStreak.h"
#include "game/levels/tea_party/CakeCuttingView.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/TeaPartyTestKit.h"

namespace {

using teatest::PartyFixture;

// Plays the party up to the cake cutting, then drives the view with simulated touches and reads
// back its indices, sprites and sounds. The two cuts share one chain of checkpoints, 1 to 5 and
// then 6 to 10, and each cut has an index naming the next checkpoint due. Sounds are cleared last
// in SetUp, so those of earlier stages stay out of the counts.
struct CuttingFixture : PartyFixture {
    CakeCuttingView* c = nullptr;

    void SetUp() override {
        PartyFixture::SetUp();
        laySaucers();
        layCups();
        placeJug();
        // The third cup served asks for the drinking close-up, which opens a second later; the 1.2
        // s wait covers that, so playDrinking finds it open.
        for (int i = 1; i <= 3; ++i) carry(v->cupMarkPlace(i), v->girlCupInLayer(i));
        h.advance(1.2);
        playDrinking();
        c = closeUp<CakeCuttingView>();
        ASSERT_NE(c, nullptr);
        h.advance(3.1);
        h.audio()->clear();
    }
    eng::Vec2 finger(int checkpoint) const { return fingerFor(c, checkpoint); }
};

TEST_F(CuttingFixture, TheCakeAndKnifeComeInAndTheGuideAndVoicesFollow) {
    EXPECT_FALSE(teaPourLoad) << "the drinking view cleared it before the cutting opened";
    EXPECT_EQ(c->knife()->getPosition(), CakeCuttingView::kKnifeHome);
    EXPECT_EQ(c->cake()->getPosition(), eng::Vec2(545, 395));
    EXPECT_EQ(c->firstIndex(), 1);
    EXPECT_EQ(c->secondIndex(), 6);
    // The waits add up from the end of SetUp: 1 s, 2.5 s, then 5.1 s, just past the moment the
    // hint starts.
    h.advance(1);
    EXPECT_EQ(played("DELICIOUS .mp3"), 1u);
    h.advance(1.5);
    EXPECT_EQ(played("LET'S CUT THE CAKE .mp3"), 1u);
    h.advance(2.6);
    EXPECT_EQ(c->guide(1)->getOpacity(), 255);
    EXPECT_LT(c->hint()->hand()->getPositionX(), 2000) << "the hint runs from 5 s";
}

TEST_F(CuttingFixture, ACheckpointSkippedHoldsTheCutBackUntilItIsPassed) {
    down(centre(c->knife()));
    EXPECT_TRUE(c->knifeHeld());
    EXPECT_FALSE(c->hint()->isVisible());
    moveTo(finger(1));
    moveTo(finger(3));  // over 3 before 2: not taken
    // Checkpoint 1 was taken, so the index stands at 2; passing over 3 neither moves it nor adds a
    // second fill.
    EXPECT_EQ(c->firstIndex(), 2);
    EXPECT_EQ(c->fillProgressCalls(), 1);
    // Lifting keeps the index; the cut goes on in a new stroke.
    up(finger(3));
    EXPECT_EQ(c->knife()->getPosition(), CakeCuttingView::kKnifeHome);
    EXPECT_EQ(c->tip()->getPosition(), CakeCuttingView::kTipRest);
    cutAlong(c, 2, 4);
    EXPECT_EQ(c->firstIndex(), 5);
    EXPECT_EQ(c->fillProgressCalls(), 4);
    EXPECT_FALSE(c->hint()->isVisible()) << "the hint never comes back once the knife was taken";
}

TEST_F(CuttingFixture, TheCutSoundPlaysAtMostEvery06Seconds) {
    down(centre(c->knife()));
    moveTo({500, 400});
    moveTo({520, 400});
    moveTo({540, 400});
    EXPECT_EQ(played("cake cut.mp3"), 1u);
    // The three moves above share one sound; 0.65 s is just over the gate, so the next move sounds
    // again.
    h.advance(0.65);
    moveTo({560, 400});
    EXPECT_EQ(played("cake cut.mp3"), 2u);
    up({560, 400});
}

TEST_F(CuttingFixture, TheFirstCutTiltsTheKnifeForTheSecond) {
    cutAlong(c, 1, 5);
    EXPECT_TRUE(c->firstCutDone());
    EXPECT_TRUE(c->secondCutActive());
    EXPECT_FALSE(c->knifeHeld()) << "the knife is let go at the end of a cut";
    EXPECT_EQ(c->fillProgressCalls(), 5);
    EXPECT_EQ(played("GREAT WORK .mp3"), 1u);
    EXPECT_FALSE(c->cake()->isVisible());
    EXPECT_TRUE(c->half(1)->isVisible());
    EXPECT_FALSE(c->guide(1)->isVisible());
    EXPECT_TRUE(c->guide(2)->isVisible());
    EXPECT_EQ(c->knife()->getPosition(), CakeCuttingView::kKnifeHome);
    // Touch is off for a second.
    down(centre(c->knife()));
    EXPECT_FALSE(c->knifeHeld());
    up(centre(c->knife()));
    h.advance(1.05);
    down(centre(c->knife()));
    EXPECT_TRUE(c->knifeHeld());
    EXPECT_EQ(c->knife()->getRotation(), 70);
    moveTo({600, 300});
    // The tilted knife holds its tip 50 left of the finger and 170 above it: 600 - 50 = 550 and
    // 300 + 170 = 470.
    EXPECT_EQ(c->tip()->getPosition(), eng::Vec2(550, 470));
    up({600, 300});
    EXPECT_EQ(c->knife()->getRotation(), 0);
}

TEST_F(CuttingFixture, AfterTheSecondCutNothingIsFilledAndNoIndexGoesPastTheLast) {
    cutAlong(c, 1, 5);
    h.advance(1.05);
    // The second cut, then the finger keeps moving back over the first line in the same
    // stroke: nothing is taken, filled or read past checkpoint 10.
    down(centre(c->knife()));
    for (int i = 6; i <= 10; ++i) moveTo(fingerFor(c, i));
    EXPECT_TRUE(c->secondCutDone());
    EXPECT_FALSE(c->knifeHeld());
    // 11 is one past the last checkpoint: it marks the cut as finished and names no checkpoint to
    // look up.
    EXPECT_EQ(c->secondIndex(), 11);
    for (int i = 1; i <= 5; ++i) moveTo(fingerFor(c, i));
    moveTo(fingerFor(c, 6));
    up(fingerFor(c, 6));
    EXPECT_EQ(c->firstIndex(), 6);
    EXPECT_EQ(c->secondIndex(), 11);
    EXPECT_EQ(c->fillProgressCalls(), 5) << "only the first cut's checkpoints fill";
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(c->piece(i)->isVisible()) << i;
    EXPECT_EQ(played("WOW .mp3"), 1u);
    h.advance(1.5);
    EXPECT_EQ(played("SUPER JOB .mp3"), 1u);
    // Opacity is read because visibility says too little: the pieces already counted as visible
    // right after the cut.
    EXPECT_EQ(c->half(1)->getOpacity(), 0);
    EXPECT_EQ(c->piece(3)->getOpacity(), 255);
    // A new touch after the pause does not take the knife on its way out.
    down(centre(c->knife()));
    EXPECT_FALSE(c->knifeHeld());
    up(centre(c->knife()));
    h.advance(1);
    EXPECT_EQ(c->knife()->getPosition(), CakeCuttingView::kKnifeAway);
    // The view leaves the party during the next wait, which could destroy it; this reference keeps
    // it alive so its parent can still be asked for.
    eng::RefPtr<CakeCuttingView> keep(c);
    h.advance(1.6);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_TRUE(v->cakeCut());
    EXPECT_EQ(played("SERVE THE CAKE TO EVERY 1.mp3"), 1u);
}

TEST_F(CuttingFixture, TheTrailFollowsTheTip) {
    down(centre(c->knife()));
    moveTo({700, 600});
    h.frame();
    // The trail is compared with the tip because finger and tip can lie apart, as the second cut's
    // offset shows.
    EXPECT_EQ(c->trail()->getPosition(), c->tip()->getPosition());
    moveTo({760, 560});
    h.frame();
    EXPECT_GE(c->trail()->getPointCount(), 2u);
    up({760, 560});
}

TEST_F(CuttingFixture, ATouchBesideTheKnifeDoesNothing) {
    down({200, 650});
    EXPECT_FALSE(c->knifeHeld());
    moveTo(finger(1));
    EXPECT_EQ(c->firstIndex(), 1);
    up(finger(1));
    // The hint counts as visible even before its hand starts at 5 s, so this shows that it was not
    // dismissed, as it is when the knife is taken.
    EXPECT_TRUE(c->hint()->isVisible());
}

}  // namespace
