// The drinking close-up: a tap on each girl's cup, in either order, then the hand-over to the
// cake cutting.
#include <gtest/gtest.h>

#include "game/levels/tea_party/Drinking_CoffieView.h"
#include "tests/game/TeaPartyTestKit.h"

namespace {

using teatest::PartyFixture;

struct DrinkingFixture : PartyFixture {
    Drinking_CoffieView* d = nullptr;

    void SetUp() override {
        PartyFixture::SetUp();
        laySaucers();
        layCups();
        placeJug();
        for (int i = 1; i <= 3; ++i) carry(v->cupMarkPlace(i), v->girlCupInLayer(i));
        h.advance(1.2);
        d = closeUp<Drinking_CoffieView>();
        ASSERT_NE(d, nullptr);
        h.advance(3.1);  // the cups have slid in
        h.audio()->clear();
    }
};

TEST_F(DrinkingFixture, TheCupsSlideInAndTheGirlsSitIdle) {
    EXPECT_TRUE(teaPourLoad);
    EXPECT_EQ(d->cup(0)->getPosition(), eng::Vec2(488, 200));
    EXPECT_EQ(d->cup(1)->getPosition(), eng::Vec2(843, 464));
    EXPECT_LT(d->girl(1)->getScaleX(), 0) << "girl B faces the other way";
    EXPECT_EQ(d->girl(0)->getCurrentAnimationName(1), "Idle");
    EXPECT_EQ(d->girl(1)->getCurrentAnimationName(1), "Idle");
}

TEST_F(DrinkingFixture, ATappedCupIsDrunkOnceAndCarriedAway) {
    tap(centre(d->cup(1)));
    EXPECT_TRUE(d->drunk(1));
    EXPECT_FALSE(d->drunk(0));
    EXPECT_EQ(d->girl(1)->getCurrentAnimationName(1), "Drink");
    EXPECT_EQ(played("tap button.mp3"), 1u);
    EXPECT_EQ(d->fillProgressCalls(), 1);
    h.advance(1.5);
    EXPECT_EQ(played("sip.mp3"), 1u);
    // The cup is still at the girl's mouth: a second tap does nothing.
    tap(centre(d->cup(1)));
    EXPECT_EQ(played("tap button.mp3"), 1u);
    EXPECT_EQ(d->fillProgressCalls(), 1);
    h.advance(3.6);
    EXPECT_EQ(d->cup(1)->getPosition(), eng::Vec2(1488, 464));
    EXPECT_EQ(d->tea(1)->getScaleX(), 0) << "the tea is drunk up";
    EXPECT_FALSE(d->done());
}

TEST_F(DrinkingFixture, EitherOrderEndsTheViewSixSecondsAfterTheSecondTap) {
    tap(centre(d->cup(1)));
    tap(centre(d->cup(0)));
    h.audio()->clear();  // the cheers picked at random may include the closing voice
    EXPECT_TRUE(d->done());
    EXPECT_EQ(d->girl(0)->getCurrentAnimationName(1), "Drink");
    EXPECT_EQ(d->fillProgressCalls(), 2) << "girl B's cup and the end";
    h.advance(5.2);
    EXPECT_EQ(played("SUPER JOB .mp3"), 1u);
    EXPECT_TRUE(teaPourLoad);
    eng::RefPtr<Drinking_CoffieView> keep(d);
    h.advance(1);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(closeUp<Drinking_CoffieView>(), nullptr);
}

TEST_F(DrinkingFixture, OneTouchOverBothCupsMakesBothGirlsDrinkAndEndsTheView) {
    // Cup B brought over cup A, so that one finger lands on both.
    d->cup(1)->stopAllActions();
    d->cup(1)->setPosition(d->cup(0)->getPosition());
    tap(centre(d->cup(0)));
    EXPECT_TRUE(d->drunk(0));
    EXPECT_TRUE(d->drunk(1));
    EXPECT_TRUE(d->done());
    EXPECT_EQ(d->fillProgressCalls(), 2);
    h.advance(6.1);
    EXPECT_EQ(closeUp<Drinking_CoffieView>(), nullptr);
}

TEST_F(DrinkingFixture, ATouchBesideTheCupsDoesNothing) {
    tap({100, 700});
    tap({700, 600});
    EXPECT_FALSE(d->drunk(0));
    EXPECT_FALSE(d->drunk(1));
    EXPECT_EQ(played("tap button.mp3"), 0u);
}

}  // namespace
