// The desk clean-up's drag and tap games: the gloves onto the girl's hands, the six items into
// their bins, the bees, the peeking pens and the floating bubbles.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/DeskCleanUpTestKit.h"

namespace {

using desktest::DeskFixture;
using desktest::View;

// The arrow bobs 50 points down from the place it is shown at.
testing::AssertionResult arrowAt(const View* v, eng::Vec2 at) {
    const eng::Vec2 p = v->arrow()->getPosition();
    if (p.x == at.x && p.y <= at.y && p.y >= at.y - 50) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the arrow is at (" << p.x << ", " << p.y << ")";
}

// ---------------------------------------------------------------------------------------------
// Gloves

// The glove is ignored while the store room grows, while it slides in with its voice, and
// whenever the room's horizontal scale is anything but exactly 1.
TEST_F(DeskFixture, GlovesIgnoredWhileTheRoomGrowsAndDuringTheirVoice) {
    h.tap(View::kDeskTop);
    h.advance(0.3);
    ASSERT_GT(v->storeRoom()->getScaleX(), 0.0f);
    ASSERT_NE(v->storeRoom()->getScaleX(), 1.0f);
    tapNode(v->leftGlove());
    EXPECT_EQ(v->leftGlove()->getOpacity(), 255);

    h.advance(1.0);  // in place, its voice playing
    ASSERT_EQ(v->storeRoom()->getScaleX(), 1.0f);
    ASSERT_GT(v->leftGlove()->getNumberOfRunningActions(), 0u);
    h.down(desktest::centre(v->leftGlove()->getBoundingBox()));
    h.frame();
    EXPECT_EQ(v->leftGlove()->getOpacity(), 255);
    h.up({600, 600});
    h.frame();

    h.advance(1.4);  // the voice is over
    ASSERT_EQ(v->leftGlove()->getNumberOfRunningActions(), 0u);
    v->storeRoom()->setScale(0.999f);
    h.down(desktest::centre(v->leftGlove()->getBoundingBox()));
    h.frame();
    EXPECT_EQ(v->leftGlove()->getOpacity(), 255);
    h.up({600, 600});
    h.frame();
    h.advance(0.4);

    v->storeRoom()->setScale(1);
    h.down(desktest::centre(v->leftGlove()->getBoundingBox()));
    h.frame();
    EXPECT_EQ(v->leftGlove()->getOpacity(), 254);
    EXPECT_EQ(v->leftGlove()->getScale(), 1.0f);
    EXPECT_TRUE(arrowAt(v, View::kLeftArrow));
}

struct Drop {
    eng::Vec2 at;
    bool on;
};

// The drop zones are inclusive rectangles; a point just outside leaves the glove in hand and
// the release sends it home at its plate size.
TEST_F(DeskFixture, GloveGoesOnOnlyInsideItsZone) {
    openStoreRoom();
    const Drop left[] = {{{349, 80}, false}, {{451, 150}, false}, {{400, 221}, false}, {{350, 80}, true}};
    for (const Drop& d : left) {
        SCOPED_TRACE(testing::Message() << "left glove at " << d.at.x << ", " << d.at.y);
        h.down(desktest::centre(v->leftGlove()->getBoundingBox()));
        h.frame();
        ASSERT_EQ(v->leftGlove()->getOpacity(), 254);
        h.move(d.at);
        h.frame();
        EXPECT_EQ(v->leftGlove()->getOpacity(), d.on ? 253 : 254);
        h.up(d.at);
        h.frame();
        h.advance(0.4);
        if (!d.on) {
            EXPECT_EQ(v->leftGlove()->getPosition(), eng::Vec2(875, 571));
            EXPECT_FLOAT_EQ(v->leftGlove()->getScaleX(), 0.65f);
            EXPECT_EQ(v->leftGlove()->getOpacity(), 255);
        }
    }
    EXPECT_FALSE(v->leftGlove()->isVisible());
    EXPECT_EQ(v->fillProgressCalls(), 1);
    EXPECT_EQ(timesPlayed("put sound.mp3"), 1u);
    EXPECT_EQ(v->leftHand()->getTexture()->name(), "DC_Left_Gloves-hand.png");

    h.advance(0.5);  // the right glove slides in
    const Drop right[] = {{{699, 150}, false}, {{781, 250}, false}, {{780, 250}, true}};
    for (const Drop& d : right) {
        SCOPED_TRACE(testing::Message() << "right glove at " << d.at.x << ", " << d.at.y);
        h.down(desktest::centre(v->rightGlove()->getBoundingBox()));
        h.frame();
        ASSERT_EQ(v->rightGlove()->getOpacity(), 254);
        h.move(d.at);
        h.frame();
        EXPECT_EQ(v->rightGlove()->getOpacity(), d.on ? 253 : 254);
        h.up(d.at);
        h.frame();
        h.advance(0.4);
    }
    EXPECT_EQ(v->taskState(), View::Sorting);
    EXPECT_EQ(v->fillProgressCalls(), 2);
    EXPECT_EQ(v->rightHand()->getTexture()->name(), "DC_Right_Gloves-hand.png");
    h.advance(1.5);
    EXPECT_EQ(v->storeRoom()->getScaleX(), 0.0f);
    EXPECT_EQ(v->glovedHand()->getPosition(), View::kHandHome);
    EXPECT_EQ(v->bin(1)->getPosition(), eng::Vec2(919, 563));
    EXPECT_EQ(v->bin(3)->getPosition(), eng::Vec2(922, 169));
    EXPECT_EQ(v->girl()->getPosition(), eng::Vec2(1381, 210));
}

// ---------------------------------------------------------------------------------------------
// Sorting

// An item carried over a wrong bin's mouth plays the wrong sound once per carry, whatever the
// number of moves there; its own bin then takes it. The next carry may be warned again.
TEST_F(DeskFixture, WrongBinWarnsOncePerCarryAndTheRightBinTakesTheItem) {
    gloves();
    grab(3);
    ASSERT_EQ(v->carriedItem(), 3);
    overMouth(1);
    overMouth(1);
    overMouth(3);
    EXPECT_EQ(timesPlayed("wrong tap.mp3"), 1u);
    EXPECT_EQ(v->item(3)->getOpacity(), 254);
    overMouth(2);
    EXPECT_EQ(v->item(3)->getOpacity(), 253);
    EXPECT_EQ(v->carriedItem(), 0);
    EXPECT_EQ(timesPlayed("put in dust bin.mp3"), 1u);
    EXPECT_EQ(v->fillProgressCalls(), 3);
    h.frame();
    EXPECT_EQ(v->bin(2)->getTexture()->name(), "DC_Main_DustBin2_2.png");
    lift();
    h.advance(0.3);
    EXPECT_EQ(v->item(3)->getPosition(), View::kPark);
    EXPECT_EQ(v->bin(2)->getTexture()->name(), "DC_Main_DustBin2_1.png");
    EXPECT_EQ(timesPlayed("dust bin close.mp3"), 1u);

    grab(5);
    overMouth(1);
    EXPECT_EQ(timesPlayed("wrong tap.mp3"), 2u);
    overMouth(3);
    EXPECT_EQ(v->item(5)->getOpacity(), 253);
}

// Lifting the finger while carrying sends the item home to its own drawing order and the hand
// to its place; what was binned stays binned, and the task goes on from there.
TEST_F(DeskFixture, ReleasedItemGoesHomeAndTheBinnedOnesStay) {
    gloves();
    carry(1, 1);
    ASSERT_EQ(v->item(1)->getOpacity(), 253);
    grab(2);
    ASSERT_EQ(v->item(2)->getLocalZOrder(), 19);
    h.move({700, 300});
    h.frame();
    lift();
    EXPECT_EQ(v->item(2)->getPosition(), v->itemHome(2));
    EXPECT_EQ(v->item(2)->getLocalZOrder(), 2);
    EXPECT_EQ(v->item(2)->getOpacity(), 255);
    EXPECT_EQ(v->glovedHand()->getPosition(), View::kHandHome);
    EXPECT_EQ(v->glovedHand()->getOpacity(), 255);
    EXPECT_EQ(v->carriedItem(), 0);
    EXPECT_EQ(v->item(1)->getOpacity(), 253);
    EXPECT_EQ(v->fillProgressCalls(), 3);
    for (int i = 2; i <= 6; ++i) carry(i, (i + 1) / 2);
    EXPECT_EQ(v->taskState(), View::SortingDone);
    EXPECT_EQ(v->fillProgressCalls(), 8);
}

// Binning item 1 takes the arrow away for good; it shows over the item only while it waits.
TEST_F(DeskFixture, ArrowOverTheFirstItemGoesWhenItIsBinned) {
    gloves();
    h.down(desktest::centre(v->glovedHand()->getBoundingBox()));
    h.frame();
    EXPECT_TRUE(arrowAt(v, View::kItemOneArrow));
    h.move(desktest::fingerUnder(v->itemHome(1)));
    h.frame();
    EXPECT_TRUE(arrowAt(v, View::kBinOneArrow));
    overMouth(1);
    EXPECT_EQ(v->arrow()->getPosition(), View::kPark);
    lift();
    h.down(desktest::centre(v->glovedHand()->getBoundingBox()));
    h.frame();
    EXPECT_EQ(v->arrow()->getPosition(), View::kPark);
}

// The sixth item ends the sorting: the hand and the bins leave, the girl comes back and the
// bees come 0.9 s later with their voice and their looping buzz.
TEST_F(DeskFixture, LastItemHandsOverToTheBees) {
    gloves();
    for (int i = 1; i <= 5; ++i) carry(i, (i + 1) / 2);
    grab(6);
    overMouth(3);
    EXPECT_EQ(v->taskState(), View::SortingDone);
    EXPECT_EQ(v->item(1)->getOpacity(), 252);
    EXPECT_EQ(v->glovedHand()->getOpacity(), 252);
    h.up({600, 300});
    h.frame();
    EXPECT_EQ(v->glovedHand()->getOpacity(), 252) << "no release once the sorting is over";
    h.advance(0.8);
    EXPECT_EQ(v->taskState(), View::SortingDone);
    h.advance(0.2);
    EXPECT_EQ(v->taskState(), View::Bees);
    EXPECT_EQ(timesPlayed("NOW LET'S GET RID OF THIS BEES .mp3"), 1u);
    EXPECT_TRUE(looping("Bee Sound.mp3"));
    EXPECT_EQ(v->glovedHand()->getPosition(), View::kPark);
    EXPECT_EQ(v->bin(2)->getPosition(), eng::Vec2(1423, 366));
    EXPECT_EQ(v->girl()->getPosition(), eng::Vec2(881, 210));
}

// ---------------------------------------------------------------------------------------------
// Bees

TEST_F(DeskFixture, BeeSoundStopsOnlyWithTheSixthBee) {
    sortAll();
    for (int i = 1; i <= 5; ++i) {
        tapBee(i);
        EXPECT_EQ(v->bee(i)->getOpacity(), 253) << "bee " << i;
        EXPECT_TRUE(looping("Bee Sound.mp3")) << "after bee " << i;
    }
    EXPECT_EQ(timesPlayed("insect kill.mp3"), 5u);
    EXPECT_EQ(v->taskState(), View::Bees);
    const int fills = v->fillProgressCalls();
    tapBee(6);
    EXPECT_FALSE(looping("Bee Sound.mp3"));
    EXPECT_EQ(v->taskState(), View::ChooseShovel);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    EXPECT_EQ(v->leftHand()->getPosition(), View::kPark);
    h.advance(0.5);
    EXPECT_EQ(v->storeRoom()->getScaleX(), 1.0f);
    EXPECT_EQ(v->storeRoom()->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(timesPlayed("PICK UP A SHOVEL .mp3"), 1u);
    EXPECT_EQ(v->speechBubble()->getTexture()->name(), "DC_SR_popup_Tool1.png");
    h.advance(0.3);
    EXPECT_EQ(v->bee(6)->getScaleX(), 0.0f);
}

// A tap on a bee already hit, or on nothing, changes nothing.
TEST_F(DeskFixture, HitBeeStopsAndShrinksAndCannotBeHitAgain) {
    sortAll();
    tapBee(2);
    const eng::Vec2 at = v->bee(2)->getPosition();
    h.advance(0.1);
    EXPECT_EQ(v->bee(2)->getPosition(), at);
    h.advance(0.2);
    EXPECT_EQ(v->bee(2)->getScaleX(), 0.0f);
    h.tap(at);
    EXPECT_EQ(timesPlayed("insect kill.mp3"), 1u);
}

// ---------------------------------------------------------------------------------------------
// Pens

// The pens' game starts half a second after the drawer's drawing is erased. A pen outside the
// screen cannot be caught; one that peeks in can. The fifth opens the store room for the sponge.
TEST_F(DeskFixture, PensAreCaughtOnlyWhilePeekingIn) {
    sortAll();
    killBees();
    choose(View::Shovel);
    v->ShovelTable_Done();
    v->ShovelDrawer_Done();
    choose(View::Eraser);
    v->EraserTable_Done();
    v->EraserDrawer_Done();
    ASSERT_EQ(v->taskState(), View::Pens);
    eng::Sprite* pen1 = v->pen(1);
    h.advance(0.45);
    EXPECT_EQ(pen1->getPosition(), View::kPark);
    h.advance(0.07);
    ASSERT_GT(pen1->getNumberOfRunningActions(), 0u);
    EXPECT_GT(pen1->getPositionX(), 1200.0f) << "it comes from (1255, -198)";
    h.tap({905, 102});  // where it will peek in, but it is not there yet
    EXPECT_EQ(pen1->getOpacity(), 255);
    h.advance(0.5);
    EXPECT_EQ(pen1->getPosition(), eng::Vec2(905, 102));
    EXPECT_TRUE(v->pen(2)->isFlipX());
    EXPECT_TRUE(v->pen(5)->isFlipY());
    for (int i = 1; i <= 5; ++i) {
        tapNode(v->pen(i));
        EXPECT_EQ(v->pen(i)->getOpacity(), 253) << "pen " << i;
        EXPECT_EQ(timesPlayed("color" + std::to_string(i) + ".mp3"), 1u);
    }
    EXPECT_EQ(v->taskState(), View::ChooseSponge);
    h.advance(0.1);
    EXPECT_EQ(v->pen(3)->getScaleX(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Bubbles

TEST_F(DeskFixture, AllEightBubblesPoppedOpenTheStoreRoomForTheShower) {
    sortAll();
    killBees();
    choose(View::Shovel);
    v->ShovelTable_Done();
    v->ShovelDrawer_Done();
    choose(View::Eraser);
    v->EraserTable_Done();
    v->EraserDrawer_Done();
    h.advance(1.1);
    for (int i = 1; i <= 5; ++i) tapNode(v->pen(i));
    choose(View::SpongeTool);
    ASSERT_EQ(v->taskState(), View::Sponge);
    v->Sponge_Done();
    h.advance(0.6);
    ASSERT_EQ(v->taskState(), View::Bubbles);
    EXPECT_EQ(timesPlayed("POP ALL THE BUBBLES .mp3"), 1u);
    EXPECT_GT(v->floatingBubble(1)->getNumberOfRunningActions(), 1u) << "floating and turning";
    EXPECT_EQ(v->floatingBubble(2)->getNumberOfRunningActions(), 1u) << "floating only";
    const int fills = v->fillProgressCalls();
    for (int i = 1; i <= 8; ++i) {
        tapNode(v->floatingBubble(i));
        EXPECT_EQ(v->floatingBubble(i)->getOpacity(), 253) << "bubble " << i;
    }
    EXPECT_EQ(timesPlayed("bubble_1.mp3") + timesPlayed("bubble_2.mp3") + timesPlayed("bubble_3.mp3"), 8u);
    EXPECT_EQ(v->taskState(), View::ChooseShower);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    h.advance(0.6);
    EXPECT_EQ(timesPlayed("PICK A SHOWER .mp3"), 1u);
    EXPECT_EQ(v->floatingBubble(8)->getScaleX(), 0.0f);
}

}  // namespace
