// The cake eating close-up: scooping, feeding, the six bites and the hand-over.
#include <gtest/gtest.h>

#include "game/levels/tea_party/CakeEatingView.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/TeaPartyTestKit.h"

namespace {

using teatest::PartyFixture;

struct EatingFixture : PartyFixture {
    CakeEatingView* e = nullptr;

    void SetUp() override {
        PartyFixture::SetUp();
        laySaucers();
        layCups();
        placeJug();
        serveTea();
        laySlices();
        for (int i = 1; i <= 3; ++i) carry(v->saucerMarkPlace(i), v->girlPlateInLayer(i));
        h.advance(1.2);
        e = closeUp<CakeEatingView>();
        ASSERT_NE(e, nullptr);
        h.advance(3.1);
        h.audio()->clear();
    }
    bool handOn(HintAnimation* hint) const {
        return hint->isVisible() && hint->hand()->isVisible() && hint->hand()->getPositionX() < 2000;
    }
};

TEST_F(EatingFixture, AScoopLoadsTheSpoonOnceAndTakesABiteOffTheCake) {
    EXPECT_TRUE(teaPourLoad);
    EXPECT_EQ(e->spoon()->getPosition(), CakeEatingView::kSpoonHome);
    EXPECT_TRUE(handOn(e->spoonHint()));
    down(centre(e->spoon()));
    EXPECT_TRUE(e->spoonHeld());
    EXPECT_EQ(played("tap button.mp3"), 1u);
    EXPECT_FALSE(handOn(e->spoonHint()));
    moveTo(fingerOver(e->cakeArea()));
    EXPECT_TRUE(e->spoonLoaded());
    EXPECT_EQ(e->bites(), 1);
    EXPECT_TRUE(e->biteOnSpoon()->isVisible());
    // A loaded spoon over the cake again takes nothing more.
    moveTo({900, 600});
    moveTo(fingerOver(e->cakeArea()));
    EXPECT_EQ(e->bites(), 1);
    up(fingerOver(e->cakeArea()));
    EXPECT_FALSE(e->spoonHeld());
    EXPECT_EQ(e->spoon()->getPosition(), CakeEatingView::kSpoonHome);
    EXPECT_TRUE(e->spoonLoaded()) << "the bite stays on the spoon sent home";
    // Picked up again, the spoon feeds that bite.
    down(centre(e->spoon()));
    moveTo(fingerOver(e->mouth()));
    EXPECT_EQ(e->eaten(), 1);
    EXPECT_EQ(e->fillProgressCalls(), 1);
    EXPECT_EQ(played("eating.mp3"), 1u);
    EXPECT_EQ(e->girl()->getCurrentAnimationName(1), "Eat");
    up(fingerOver(e->mouth()));
}

TEST_F(EatingFixture, AnEmptySpoonAtTheMouthDoesNothing) {
    down(centre(e->spoon()));
    moveTo(fingerOver(e->mouth()));
    EXPECT_TRUE(e->spoonHeld());
    EXPECT_EQ(e->eaten(), 0);
    EXPECT_EQ(e->fillProgressCalls(), 0);
    EXPECT_EQ(played("eating.mp3"), 0u);
    up(fingerOver(e->mouth()));
}

TEST_F(EatingFixture, AFedBiteLetsTheSpoonGoAndTouchRestsTwoSeconds) {
    feedBite(e);
    EXPECT_FALSE(e->spoonHeld());
    EXPECT_FALSE(e->spoonLoaded());
    EXPECT_EQ(e->spoon()->getPosition(), CakeEatingView::kSpoonHome);
    EXPECT_FALSE(e->biteOnSpoon()->isVisible());
    EXPECT_TRUE(e->biteAtMouth()->isVisible());
    // The hint from cake to mouth showed after the scoop; it is gone for good after the bite.
    EXPECT_FALSE(handOn(e->mouthHint()));
    // A touch beside the spoon once touch is back does not carry it.
    h.advance(2.1);
    EXPECT_FALSE(e->biteAtMouth()->isVisible());
    down({100, 700});
    moveTo({200, 650});
    EXPECT_EQ(e->spoon()->getPosition(), CakeEatingView::kSpoonHome);
    up({200, 650});
    // The next scoop starts the hint's animation again, but it is not seen.
    down(centre(e->spoon()));
    moveTo(fingerOver(e->cakeArea()));
    EXPECT_EQ(e->bites(), 2);
    EXPECT_FALSE(handOn(e->mouthHint()));
    up(fingerOver(e->cakeArea()));
}

TEST_F(EatingFixture, TheSixthBiteEndsTheViewAndTheCakeCannotBeScoopedAgain) {
    for (int n = 1; n <= 6; ++n) {
        closeReward();  // the bar fills up on the way
        down(centre(e->spoon()));
        moveTo(fingerOver(e->cakeArea()));
        ASSERT_EQ(e->bites(), n);
        if (n == 6) {
            EXPECT_FALSE(e->cake()->isVisible());
            EXPECT_EQ(e->cakeArea()->getPosition(), eng::Vec2(10000, 10000));
        }
        moveTo(fingerOver(e->mouth()));
        ASSERT_EQ(e->eaten(), n);
        up(fingerOver(e->mouth()));
        h.advance(2.1);
    }
    EXPECT_EQ(e->fillProgressCalls(), 6);
    EXPECT_EQ(played("Girl_Happy.mp3"), 1u);
    // Too late to scoop: the spoon over where the cake was takes nothing.
    down(centre(e->spoon()));
    moveTo({700, 290});
    EXPECT_EQ(e->bites(), 6);
    up({700, 290});
    eng::RefPtr<CakeEatingView> keep(e);
    h.advance(1);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_FALSE(teaPourLoad);
    EXPECT_TRUE(v->eatingDone());
}

}  // namespace
