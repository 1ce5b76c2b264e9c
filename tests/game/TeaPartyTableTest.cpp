// The tea party's table tasks on the harness: the pick order, the marks and their opacity
// states, serving the girls, clearing the table in its fixed order, the close-ups skipped
// while they cannot be made, and the flag that keeps the table still while one is open.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/menus/SettingPanel.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/TeaPartyTestKit.h"

namespace {

using teatest::PartyFixture;

TEST_F(PartyFixture, TheLayerCarriesItsTagAndClearsALeftoverPourFlag) {
    EXPECT_EQ(v->getTag(), 121314);
    EXPECT_EQ(v->topSaucer(), 2);
    teaPourLoad = true;  // left set by a party abandoned during a close-up
    build();
    EXPECT_FALSE(teaPourLoad);
    // The first hint leads from the tray to saucer mark 3.
    h.advance(0.5);
    EXPECT_TRUE(v->hint()->hand()->isVisible());
    EXPECT_NE(v->hint()->hand()->getPosition(), HintAnimation::kHandPark);
}

TEST_F(PartyFixture, OnlyTheTopSaucerOfTheStackCanBePicked) {
    // Saucer 2 below the top one, touched where the top saucer's box does not reach.
    const eng::Rect top = v->traySaucer(3)->getBoundingBox();
    const eng::Vec2 lower{v->traySaucer(2)->getPositionX(), top.minY() - 4};
    ASSERT_TRUE(v->traySaucer(2)->getBoundingBox().containsPoint(lower));
    down(lower);
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    EXPECT_EQ(played("tap button.mp3"), 0u);
    up(lower);
    down(v->traySaucer(3)->getPosition());
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::TraySaucer);
    EXPECT_EQ(v->itemIndex(), 3);
    EXPECT_EQ(v->traySaucer(3)->getLocalZOrder(), TeaParty::kHandZ);
    EXPECT_EQ(played("tap button.mp3"), 1u);
}

TEST_F(PartyFixture, ASaucerLaysItselfOnAMarkAndTheMarkFills) {
    carry(v->traySaucer(3)->getPosition(), v->saucerMark(1)->getPosition());
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    EXPECT_EQ(v->saucerMark(1)->getOpacity(), 151);
    EXPECT_EQ(v->topSaucer(), 1);
    EXPECT_EQ(played("Plates Put.mp3"), 1u);
    h.advance(0.6);
    EXPECT_EQ(v->saucerMark(1)->getOpacity(), 255);
    EXPECT_FALSE(v->traySaucer(3)->isVisible());
    EXPECT_EQ(v->traySaucer(3)->getPosition(), v->saucerMarkPlace(1));
    EXPECT_EQ(v->fillProgressCalls(), 1);
}

TEST_F(PartyFixture, AMarkBeingFilledAcceptsNothing) {
    carry(v->traySaucer(3)->getPosition(), v->saucerMark(3)->getPosition());
    ASSERT_EQ(v->saucerMark(3)->getOpacity(), 151);
    // The next saucer over the same mark while it fills stays in the hand.
    down(v->traySaucer(2)->getPosition());
    moveTo(v->saucerMark(3)->getPosition());
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::TraySaucer);
    EXPECT_EQ(v->topSaucer(), 1);
    up(v->saucerMark(3)->getPosition());
    // Let go there, it flies back to the stack in 1 s.
    h.advance(1.1);
    EXPECT_EQ(v->traySaucer(2)->getPosition(), eng::Vec2(113, 128));
    EXPECT_EQ(v->traySaucer(2)->getLocalZOrder(), 20);
    EXPECT_TRUE(v->traySaucer(2)->isVisible());
}

TEST_F(PartyFixture, ACupDropCuttingAHopShortPutsTheMarkBackInItsPlace) {
    laySaucers({1, 2});
    // The third saucer makes cup mark 3 hop and enables the cups; a cup dropped on the mark
    // while it is up stops the hop.
    carry(v->traySaucer(1)->getPosition(), v->saucerMark(3)->getPosition());
    ASSERT_TRUE(v->cupsEnabled());
    h.advance(0.25);
    const eng::Vec2 place = v->cupMarkPlace(3);
    ASSERT_GT(v->cupMark(3)->getPositionY(), place.y + 100) << "the mark should be up in its hop";
    carry(v->trayCup(1)->getPosition(), v->cupMark(3)->getPosition());
    EXPECT_EQ(v->cupMark(3)->getOpacity(), 151);
    EXPECT_EQ(v->cupMark(3)->getPosition(), place);
    h.advance(1);
    EXPECT_EQ(v->cupMark(3)->getPosition(), place);
    EXPECT_EQ(v->cupMark(3)->getOpacity(), 255);
}

TEST_F(PartyFixture, CupsNeedOnlyOverlapAMarkAndTheJugComesAfterThem) {
    laySaucers();
    EXPECT_FALSE(v->jugEnabled());
    // Tray cups before the saucers are laid do nothing; afterwards a cup overlapping mark 2
    // by its edge stands on it.
    const eng::Vec2 mark = v->cupMarkPlace(2);
    const float w = v->cupMark(2)->getBoundingBox().size.width;
    carry(v->trayCup(2)->getPosition(), {mark.x + w - 2, mark.y});
    EXPECT_EQ(v->cupMark(2)->getOpacity(), 151);
    carry(v->trayCup(1)->getPosition(), v->cupMarkPlace(1));
    carry(v->trayCup(3)->getPosition(), v->cupMarkPlace(3));
    EXPECT_TRUE(v->jugEnabled());
    // The jug released away from its mark goes home; on the mark the close-up is asked for.
    carry(v->jug()->getPosition(), {400, 600});
    h.advance(1.1);
    EXPECT_EQ(v->jug()->getPosition(), TeaParty::kJugHome);
    EXPECT_TRUE(v->jugShadow()->isVisible());
    carry(v->jug()->getPosition(), v->jugMark()->getPosition());
    EXPECT_TRUE(v->jugPlaced());
    EXPECT_TRUE(teaPourLoad);
}

TEST_F(PartyFixture, WhileACloseUpIsAboutToOpenNothingIsTaken) {
    laySaucers();
    layCups();
    carry(v->jug()->getPosition(), v->jugMark()->getPosition());
    ASSERT_TRUE(teaPourLoad);
    // The tree, the whole cake, anything: no touch reaches the table.
    const size_t taps = played("tap button.mp3");
    down(v->leftTree()->getPosition());
    up(v->leftTree()->getPosition());
    EXPECT_EQ(played("tap button.mp3"), taps);
    EXPECT_EQ(v->leftTree()->getNumberOfRunningActions(), 0u);
    // A second later the tea close-up opens on top; the flag stays set until it reports.
    h.advance(1.1);
    EXPECT_TRUE(v->skippedViews().empty());
    ASSERT_NE(closeUp<TeaPartyZoomView>(), nullptr);
    EXPECT_TRUE(teaPourLoad);
    EXPECT_FALSE(v->teaServed());
    playZoom();
    EXPECT_FALSE(teaPourLoad);
    EXPECT_TRUE(v->teaServed());
    EXPECT_EQ(played("LET'S SERVE THE TEA TO EVERY 1.mp3"), 1u);
    EXPECT_FALSE(v->jugMark()->isVisible());
    EXPECT_TRUE(v->jug()->isVisible());
    EXPECT_EQ(v->jug()->getPosition(), TeaParty::kJugHome);
}

TEST_F(PartyFixture, ServingTriesTheGirlsInOrderAndTheFirstMatchWins) {
    laySaucers();
    layCups();
    placeJug();
    ASSERT_TRUE(v->teaServed());
    // Tea cup 1 dropped on girl 2 while girl 1 has none: girl 2 is served.
    carry(v->cupMarkPlace(1), v->girlCupInLayer(2));
    EXPECT_TRUE(v->girlCup(2)->isVisible());
    EXPECT_FALSE(v->girlCup(1)->isVisible());
    EXPECT_FALSE(v->cupMark(1)->isVisible());
    EXPECT_EQ(played("put sound.mp3"), 1u);
    // A second cup on girl 2, who has hers, is not taken: it flies back to its place.
    carry(v->cupMarkPlace(2), v->girlCupInLayer(2));
    h.advance(1.1);
    EXPECT_TRUE(v->cupMark(2)->isVisible());
    EXPECT_EQ(v->cupMark(2)->getPosition(), v->cupMarkPlace(2));
    carry(v->cupMarkPlace(2), v->girlCupInLayer(1));
    carry(v->cupMarkPlace(3), v->girlCupInLayer(3));
    EXPECT_TRUE(teaPourLoad);
    // A second later the drinking close-up opens; once it has been played through the cake
    // has been cut and the slices come next.
    h.advance(1.1);
    ASSERT_NE(closeUp<Drinking_CoffieView>(), nullptr);
    playDrinking();
    playCutting();
    EXPECT_FALSE(teaPourLoad);
    EXPECT_TRUE(v->cakeCut());
    EXPECT_FALSE(v->wholeCake()->isVisible());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(v->cakePiece(i)->isVisible()) << i;
        EXPECT_EQ(v->saucerMark(i)->getOpacity(), 255) << i;
        EXPECT_EQ(v->girlCup(i)->getOpacity(), 255) << i;
    }
    EXPECT_EQ(played("SERVE THE CAKE TO EVERY 1.mp3"), 1u);
}

TEST_F(PartyFixture, SlicesGoOnSaucersAndSaucersToTheGirls) {
    laySaucers();
    layCups();
    placeJug();
    serveTea();
    ASSERT_TRUE(v->cakeCut());
    carry(v->cakePiece(2)->getPosition(), v->saucerMarkPlace(3));
    EXPECT_EQ(v->slice(3)->getOpacity(), 1);
    EXPECT_TRUE(v->slice(3)->isVisible());
    EXPECT_EQ(v->cakePiece(2)->getOpacity(), 254);
    h.advance(0.6);
    EXPECT_EQ(v->slice(3)->getOpacity(), 255);
    EXPECT_FALSE(v->cakePiece(2)->isVisible());
    // A piece on a saucer that has its slice stays in the hand.
    down(v->cakePiece(1)->getPosition());
    moveTo(v->saucerMarkPlace(3));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::CakePiece);
    moveTo(v->saucerMarkPlace(1));
    up(v->saucerMarkPlace(1));
    carry(v->cakePiece(3)->getPosition(), v->saucerMarkPlace(2));
    EXPECT_TRUE(v->slicesAllLaid());
    h.advance(1);
    serveCake();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(v->girlPlate(i)->getOpacity(), 254) << i;
        EXPECT_EQ(v->girlCup(i)->getOpacity(), 254) << i;
        EXPECT_TRUE(v->girlPlate(i)->isVisible()) << i;
    }
    EXPECT_TRUE(v->eatingDone());
    EXPECT_TRUE(v->skippedViews().empty());
}

TEST_F(PartyFixture, ClearingFollowsItsFixedOrder) {
    upToClearing();
    ASSERT_TRUE(v->eatingDone());
    // Girl 3's cup before her turn, and girl 1's plate before the cake plate: nothing.
    down(clearingAt(7));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    up(clearingAt(7));
    down(clearingAt(2));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    up(clearingAt(2));
    EXPECT_TRUE(v->girlPlate(1)->isVisible());
    // The cake plate comes first; then girl 1's plate may go.
    clearItem(1);
    EXPECT_EQ(v->plateSpot()->getOpacity(), 255);
    EXPECT_EQ(v->girlPlate(1)->getOpacity(), 255);
    down(clearingAt(2));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::Clearing);
    EXPECT_EQ(v->itemIndex(), 2);
    EXPECT_FALSE(v->girlPlate(1)->isVisible());
    EXPECT_TRUE(v->traySaucer(1)->isVisible());
    up(clearingAt(2));
}

TEST_F(PartyFixture, AReleasedPlateGoesBackIntoTheGirlsHandsAfterOneSecond) {
    upToClearing();
    clearItem(1);
    const eng::Vec2 at = clearingAt(2);
    carry(at, {600, 650});
    EXPECT_FALSE(v->girlPlate(1)->isVisible());
    h.advance(0.9);
    EXPECT_FALSE(v->girlPlate(1)->isVisible());
    h.advance(0.2);
    EXPECT_TRUE(v->girlPlate(1)->isVisible());
    EXPECT_FALSE(v->traySaucer(1)->isVisible());
    EXPECT_EQ(v->traySaucer(1)->getPosition(), at);
    // And it can be taken again.
    down(at);
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::Clearing);
    up(at);
}

TEST_F(PartyFixture, TheClearedTableEndsTheParty) {
    upToClearing();
    for (int k = 1; k <= 7; ++k) clearItem(k);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(clearingSpot(k)->getOpacity(), 255) << k;
    EXPECT_TRUE(v->skippedViews().empty()) << "every close-up opened";
    // A star for each saucer, cup, the jug, each girl's tea, each slice, each girl's cake and
    // each thing cleared.
    EXPECT_EQ(v->fillProgressCalls(), 23);
    h.advance(1.5);
    // The ending replaces the party, which is gone with its scene: only the harness is asked.
    EXPECT_EQ(h.sceneName(), "TeaPartyEnding");
}

TEST_F(PartyFixture, AfterLeavingThroughThePanelDuringACloseUpTheNextPartyTakesPicks) {
    laySaucers();
    layCups();
    placeJug();
    // A close-up lies open on the party (it holds the flag until it reports) when the child
    // leaves through the panel: nothing clears the flag on the way out.
    teaPourLoad = true;
    eng::RefPtr<eng::Layer> closeUp = eng::Layer::create();
    v->addChild(closeUp.get(), TeaParty::kSubViewZ);
    v->panel()->Menu();
    h.advance(2.5);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
    ASSERT_TRUE(teaPourLoad);
    build();
    EXPECT_FALSE(teaPourLoad);
    down(v->traySaucer(3)->getPosition());
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::TraySaucer);
}

TEST_F(PartyFixture, TheBackKeyClearsThePourFlag) {
    h.advance(3);  // the back key comes on 3 s after the build
    laySaucers();
    layCups();
    carry(v->jug()->getPosition(), v->jugMark()->getPosition());
    ASSERT_TRUE(teaPourLoad);
    h.back();
    h.frame();
    EXPECT_FALSE(teaPourLoad);
    h.advance(1.5);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
}

TEST_F(PartyFixture, ATreeShakesOnceAtATime) {
    eng::Sprite* tree = v->leftTree();
    const eng::Vec2 place = tree->getPosition();
    const eng::Vec2 at{place.x, place.y + 150};
    down(at);
    up(at);
    EXPECT_EQ(played("tap button.mp3"), 1u);
    EXPECT_EQ(tree->getNumberOfRunningActions(), 1u);
    h.advance(1);
    down(at);
    up(at);
    EXPECT_EQ(played("tap button.mp3"), 1u);
    h.advance(1.1);  // five shakes of 0.4 s
    EXPECT_EQ(tree->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tree->getPosition(), place);
    down(at);
    up(at);
    EXPECT_EQ(played("tap button.mp3"), 2u);
}

TEST_F(PartyFixture, TheSunWaitsForItsMoodAndFourIdles) {
    SkeletonNode* sun = v->sun();
    ASSERT_NE(sun, nullptr);
    const float idle = v->getAnimationDuration("Idle");
    ASSERT_GT(idle, 0);
    EXPECT_EQ(v->getAnimationDuration("NoSuchAnimation"), 0);
    EXPECT_LT(sun->getScaleX(), sun->getScaleY()) << "15 % narrower than tall";
    // The mood picked at the build, then four idles queued; the next pick comes only when all
    // of them have played.
    const std::string mood = sun->getCurrentAnimationName(1);
    ASSERT_FALSE(mood.empty());
    EXPECT_EQ(sun->state().queuedCount(1), 4u);
    const double cycle = v->getAnimationDuration(mood) + 4 * idle;
    h.advance(cycle - 0.1);
    EXPECT_EQ(sun->state().queuedCount(1), 0u) << "the idles have all started";
    EXPECT_EQ(sun->getCurrentAnimationName(1), "Idle");
    h.advance(0.2);
    EXPECT_EQ(sun->state().queuedCount(1), 4u) << "a new mood with its four idles";
}

// A close-up as the party expects one to behave: it lies on the party while teaPourLoad is
// set, then reports and removes itself. Until then nothing on the table can be taken.
TEST_F(PartyFixture, PicksWorkAgainAsSoonAsACloseUpHasReportedAndGone) {
    laySaucers();
    layCups();
    placeJug();
    ASSERT_TRUE(v->teaServed());
    v->setTeaServed(false);
    teaPourLoad = true;
    eng::RefPtr<eng::Layer> closeUp = eng::Layer::create();
    v->addChild(closeUp.get(), TeaParty::kSubViewZ);
    down(v->cupMarkPlace(1));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::None);
    up(v->cupMarkPlace(1));
    // The report: the flag cleared, the stage's result set, the layer gone.
    teaPourLoad = false;
    v->setTeaServed(true);
    closeUp->removeFromParent();
    h.frame();
    down(v->cupMarkPlace(1));
    EXPECT_EQ(v->itemInHand(), TeaParty::Item::TeaCup);
    moveTo(v->girlCupInLayer(1));
    EXPECT_TRUE(v->girlCup(1)->isVisible());
}

TEST_F(PartyFixture, TheGirlsGlanceEveryTenSecondsAndTheCloudsDrift) {
    auto animations = [&] {
        std::string out;
        for (int n = 1; n <= 3; ++n) out += v->girl(n)->getCurrentAnimationName(1) + ";";
        return out;
    };
    EXPECT_EQ(animations(), "Idle;Idle;Idle;");
    h.advance(10.05);
    EXPECT_NE(animations(), "Idle;Idle;Idle;") << "one girl plays a glance";
    // Clouds 1 and 2 start left of the screen and cross to the right, cloud 3 the other way.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(v->cloud(i)->getTag(), 999 + i);
    EXPECT_GT(v->cloud(1)->getPositionX(), -300);
    EXPECT_LT(v->cloud(3)->getPositionX(), 1324);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GE(v->cloud(i)->getPositionY(), 601) << i;
        EXPECT_LT(v->cloud(i)->getPositionY(), 764) << i;
    }
}

// A cloud sent off again takes its height from one draw and its travel time from the next,
// whichever height band it uses (cloud 2 on the left has a band of its own).
TEST_F(PartyFixture, ACloudTakesItsHeightFromOneDraw) {
    eng::Node* cloud = v->cloud(2);
    ASSERT_NE(cloud, nullptr);
    cloud->stopAllActions();
    cloud->setPosition(-100, 650);
    eng::Random expected = eng::Director::get().random();
    const uint32_t r = expected.next32();
    const double travel = 20 + 10 * expected.fraction();
    v->CloudAction(cloud);
    EXPECT_FLOAT_EQ(cloud->getPositionX(), -300);
    EXPECT_FLOAT_EQ(cloud->getPositionY(), static_cast<float>(602 + r % 159));
    h.advance(travel - 0.1);
    EXPECT_LT(cloud->getPositionX(), 1324 - 1);
    h.advance(0.15);
    EXPECT_NEAR(cloud->getPositionX(), 1324, 0.5);
}

}  // namespace
