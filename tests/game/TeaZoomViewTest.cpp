// The tea close-up: pouring into the three cups, stirring their sugar, the hand-over.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "game/levels/tea_party/TeaPartyZoomView.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/TeaPartyTestKit.h"

namespace {

using teatest::PartyFixture;
using Part = TeaPartyZoomView::Part;

struct ZoomFixture : PartyFixture {
    TeaPartyZoomView* z = nullptr;

    void SetUp() override {
        PartyFixture::SetUp();
        laySaucers();
        layCups();
        carry(v->jug()->getPosition(), v->jugMark()->getPosition());
        h.advance(1.2);
        z = closeUp<TeaPartyZoomView>();
        ASSERT_NE(z, nullptr);
        h.audio()->clear();
    }
    void pourAll() {
        for (int i = 1; i <= 3; ++i) {
            pourCup(z, i);
            h.advance(3);
        }
        h.advance(0.5);
        ASSERT_EQ(z->part(), Part::Stirring);
    }
    // Whether the round hint over cup i points at it now.
    bool hintOn(int i) const {
        eng::Sprite* arrow = z->roundHint(i)->arrow();
        return arrow->isVisible() && arrow->getPositionX() < 2000;
    }
};

TEST_F(ZoomFixture, OpensOnTheSideViewWithTheKettleHintAndHoldsTheParty) {
    EXPECT_TRUE(teaPourLoad);
    EXPECT_EQ(z->getLocalZOrder(), TeaParty::kSubViewZ);
    EXPECT_TRUE(z->sideView()->isVisible());
    EXPECT_FALSE(z->topView()->isVisible());
    EXPECT_EQ(z->kettle()->getPosition(), eng::Vec2(833, 500));
    EXPECT_FALSE(z->stream()->isVisible());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(z->stirSpoon(i)->isVisible()) << i;
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(z->sugar(i, k)->isVisible()) << i << k;
    }
    h.advance(0.3);
    EXPECT_TRUE(z->pourHint()->hand()->isVisible());
    // The party below takes nothing meanwhile.
    down(v->cupMarkPlace(1));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    up(v->cupMarkPlace(1));
}

TEST_F(ZoomFixture, AFilledCupIsNotFilledAgainAndItsHintStaysOff) {
    pourCup(z, 2);
    EXPECT_TRUE(z->cupDone(2));
    EXPECT_EQ(z->filledCups(), 1);
    EXPECT_EQ(z->fillProgressCalls(), 1);
    EXPECT_EQ(z->kettle()->getPosition(), eng::Vec2(458, 382)) << "the kettle tips at the cup's pour point";
    h.advance(2.5);
    EXPECT_TRUE(z->stream()->isVisible() == false);
    EXPECT_EQ(played("Tea pour.mp3"), 1u);
    EXPECT_EQ(played("WOW .mp3"), 1u);
    h.advance(0.5);
    // The kettle over cup 2 again: it stays in the hand and nothing is poured.
    down(centre(z->kettle()));
    h.advance(0.6);  // the round hints come after 0.5 s
    EXPECT_TRUE(hintOn(1));
    EXPECT_FALSE(hintOn(2));
    EXPECT_TRUE(hintOn(3));
    const eng::Vec2 tea = centre(z->sideTea(2));
    moveTo({tea.x + 250, tea.y + 90});
    EXPECT_TRUE(z->kettleHeld());
    EXPECT_EQ(z->filledCups(), 1);
    EXPECT_EQ(z->fillProgressCalls(), 1);
    up({tea.x + 250, tea.y + 90});
    EXPECT_EQ(played("Tea pour.mp3"), 1u);
}

TEST_F(ZoomFixture, NoTouchIsTakenFor28SecondsAfterAPour) {
    pourCup(z, 1);
    h.advance(2.6);
    down(centre(z->kettle()));
    EXPECT_FALSE(z->kettleHeld());
    up(centre(z->kettle()));
    h.advance(0.3);
    down(centre(z->kettle()));
    EXPECT_TRUE(z->kettleHeld());
}

TEST_F(ZoomFixture, AKettleDroppedAwayFromTheCupsGoesHomeAndTheHintsHide) {
    down(centre(z->kettle()));
    EXPECT_EQ(played("other button.mp3"), 1u);
    h.advance(0.6);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(hintOn(i)) << i;
    moveTo({900, 700});
    EXPECT_FALSE(z->kettleShadow()->isVisible());
    up({900, 700});
    EXPECT_FALSE(z->kettleHeld());
    EXPECT_TRUE(z->kettleShadow()->isVisible());
    EXPECT_EQ(z->spoutMarker()->getPosition(), eng::Vec2(10000, 10000));
    h.advance(0.2);
    EXPECT_EQ(z->kettle()->getPosition(), eng::Vec2(833, 500));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(hintOn(i)) << i;
    EXPECT_EQ(z->filledCups(), 0);
}

TEST_F(ZoomFixture, TheThirdPourBringsTheTopViewWithTheSideViewHidden) {
    pourAll();
    EXPECT_EQ(played("WOW .mp3"), 1u);
    EXPECT_EQ(played("AWESOME .mp3"), 1u);
    EXPECT_EQ(z->fillProgressCalls(), 3);
    // The cups being stirred must be seen: nothing of the side view lies over them.
    EXPECT_TRUE(z->topView()->isVisible());
    EXPECT_FALSE(z->sideView()->isVisible());
    EXPECT_EQ(z->kettle()->getScaleX(), 0);
    // The two hint layers are apart: hiding the stirring one leaves the other alone and the
    // other way round.
    ASSERT_NE(z->stirHint(), nullptr);
    ASSERT_NE(z->stirHint(), z->pourHint());
    h.advance(0.3);
    EXPECT_TRUE(z->stirHint()->hand()->isVisible());
    EXPECT_LT(z->stirHint()->hand()->getPositionX(), 2000);
    down(centre(z->spoon()));
    EXPECT_TRUE(z->spoonHeld());
    EXPECT_GT(z->stirHint()->hand()->getPositionX(), 2000) << "the stirring hint hides once the spoon is taken";
    h.advance(0.6);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(hintOn(i)) << "stirring hints start afresh: " << i;
    up(centre(z->spoon()));
}

TEST_F(ZoomFixture, TheSpoonStirsWithTheAreaAboveAndRightOfTheFinger) {
    pourAll();
    h.audio()->clear();
    const eng::Rect tea = z->topTea(3)->getBoundingBox();
    down(centre(z->spoon()));
    // Just right of the tea and below it: the area reaches no tea.
    moveTo({tea.maxX() + 5, tea.minY() - 105});
    EXPECT_TRUE(z->spoonHeld());
    // 40 below and left of the tea's lower left corner: the area, 50 x 100, now reaches it.
    moveTo({tea.minX() - 40, tea.minY() - 40});
    EXPECT_FALSE(z->spoonHeld());
    EXPECT_TRUE(z->cupDone(3));
    EXPECT_EQ(played("stir in.mp3"), 1u);
    EXPECT_TRUE(z->stirSpoon(3)->isVisible());
    EXPECT_EQ(z->spoon()->getPosition(), eng::Vec2(10000, 10000));
    up({tea.minX() - 40, tea.minY() - 40});
    h.advance(1.6);
    EXPECT_FALSE(z->stirSpoon(3)->isVisible());
    h.advance(0.5);
    EXPECT_EQ(z->sugar(3, 1)->getOpacity(), 0) << "the sugar has melted";
    EXPECT_EQ(z->spoon()->getPosition(), eng::Vec2(940, 382));
    EXPECT_EQ(played("YOU DOING FINE .mp3"), 1u);
}

TEST_F(ZoomFixture, TheThirdStirServesTheTeaAndTheViewLeaves) {
    pourAll();
    for (int i : {2, 3, 1}) {
        stirCup(z, i);
        h.advance(2.2);
    }
    EXPECT_EQ(played("YOU DOING FINE .mp3"), 1u);
    EXPECT_EQ(played("GREAT JOB .mp3"), 1u);
    EXPECT_EQ(z->fillProgressCalls(), 6);
    EXPECT_TRUE(teaPourLoad);
    eng::RefPtr<TeaPartyZoomView> keep(z);
    h.advance(1);
    EXPECT_FALSE(teaPourLoad);
    EXPECT_TRUE(v->teaServed());
    EXPECT_EQ(played("LET'S SERVE THE TEA TO EVERY 1.mp3"), 1u);
    EXPECT_EQ(closeUp<TeaPartyZoomView>(), nullptr);
    EXPECT_EQ(keep->getParent(), nullptr);
    // The party takes its cups again.
    down(v->cupMarkPlace(1));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::TeaCup);
}

}  // namespace
