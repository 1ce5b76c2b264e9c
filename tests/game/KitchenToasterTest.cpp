// The toaster scene: breads into their own slots, the switch, the lever, the red button and
// the hand-over to the bread-collect scene.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/KitchenTestKit.h"

namespace {

using T = ToastBreadView;

struct KitchenToasterTest : kitchentest::KitchenFixture<ToastBreadView> {
    // Bread k picked at its rest point and carried to `to` in two moves; released there.
    void carry(int k, eng::Vec2 to) {
        downAt(T::kBreadRest[k]);
        moveTo((T::kBreadRest[k] + to) * 0.5f);
        moveTo(to);
        upAt(to);
    }
    void breadsIn() {
        carry(1, T::kSlotAt[1]);
        carry(2, T::kSlotAt[2]);
    }
    // The controls close-up comes a second after the second bread went in.
    void toControls() {
        breadsIn();
        h.advance(1.1);
        ASSERT_EQ(v->controlsView()->getPosition(), eng::Vec2(0, 0));
    }
    void tapSwitch() { h.tap(v->switchButton()->getPosition()); }
    void tapRedButton() { h.tap(v->redButton()->getPosition()); }
    void tapLever() { h.tap(v->lever()->getPosition()); }
};

TEST_F(KitchenToasterTest, BuildsTheTableViewWithTheCloseUpsAway) {
    EXPECT_EQ(v->tableView()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->controlsView()->getPosition(), T::kPark);
    EXPECT_EQ(v->toasterView()->getPosition(), T::kPark);
    EXPECT_TRUE(v->bread(1)->isFlipX());
    EXPECT_FALSE(v->bread(2)->isFlipX());
    EXPECT_FALSE(v->slotBread(1)->isVisible());
    EXPECT_FALSE(v->slotBread(2)->isVisible());
    EXPECT_EQ(v->switchButton()->getRotation(), 90);
    h.advance(1.0);
    EXPECT_EQ(timesPlayed(T::kEntryVoice), 1u);
}

TEST_F(KitchenToasterTest, EachBreadFitsOnlyItsOwnSlot) {
    // Each bread held over the other one's slot, then released: back to rest, nothing filled.
    carry(1, T::kSlotAt[2]);
    carry(2, T::kSlotAt[1]);
    EXPECT_EQ(v->fillProgressCalls(), 0);
    EXPECT_EQ(v->bread(1)->getPosition(), T::kBreadRest[1]);
    EXPECT_EQ(v->bread(2)->getPosition(), T::kBreadRest[2]);
    EXPECT_EQ(v->bread(1)->getLocalZOrder(), 9);
    EXPECT_EQ(v->bread(2)->getLocalZOrder(), 10);
    EXPECT_EQ(v->breadInHand(), 0);

    carry(1, T::kSlotAt[1]);
    EXPECT_EQ(v->fillProgressCalls(), 1);
    EXPECT_TRUE(v->slotBread(1)->isVisible());
    EXPECT_FALSE(v->slotBread(2)->isVisible());
    EXPECT_FALSE(v->bread(1)->isVisible());
    EXPECT_EQ(v->slotArrow(1)->getPosition(), T::kPark);
    EXPECT_EQ(timesPlayed("put sound.mp3"), 1u);
}

TEST_F(KitchenToasterTest, ABreadPutInCannotBePutInAgain) {
    carry(1, T::kSlotAt[1]);
    ASSERT_EQ(v->fillProgressCalls(), 1);
    // The hidden bread lies over its slot; a finger there must not pick it up again.
    const eng::Vec2 hiddenAt = v->bread(1)->getPosition();
    downAt(hiddenAt);
    EXPECT_EQ(v->breadInHand(), 0);
    moveTo(hiddenAt + eng::Vec2(3, 0));
    moveTo(hiddenAt);
    upAt(hiddenAt);
    EXPECT_EQ(v->fillProgressCalls(), 1);
    EXPECT_EQ(v->breadsPutIn(), 1);
    // With one bread in, the scene stays on the table.
    h.advance(2);
    EXPECT_EQ(v->tableView()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->controlsView()->getPosition(), T::kPark);
}

TEST_F(KitchenToasterTest, FirstPickPlaysTheBreadPromptOnce) {
    carry(1, {600, 400});
    carry(1, {600, 400});
    carry(2, {600, 400});
    EXPECT_EQ(timesPlayed(T::kBreadVoice), 1u);
    EXPECT_EQ(timesPlayed(T::kTapSound), 3u);
}

TEST_F(KitchenToasterTest, TheWholeToastingFillsFiveTimesAndHandsOver) {
    toControls();
    EXPECT_EQ(timesPlayed(T::kSwitchVoice), 1u);
    EXPECT_FALSE(v->redButtonHint()->isVisible());
    tapSwitch();
    EXPECT_EQ(v->switchButton()->getOpacity(), 254);
    h.advance(1.1);
    EXPECT_EQ(v->toasterView()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->controlsView()->getPosition(), T::kPark);

    tapLever();
    EXPECT_TRUE(v->toasting());
    EXPECT_EQ(v->toasterLid(1)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(timesPlayed(T::kWaitVoice), 1u);
    h.advance(1);
    EXPECT_EQ(v->lever()->getPosition(), T::kLeverDown);
    EXPECT_EQ(v->toast(1)->getPosition(), T::kToastDown[1]);
    EXPECT_EQ(v->toast(2)->getPosition(), T::kToastDown[2]);
    EXPECT_TRUE(v->smoke(1)->isVisible());
    // Four seconds after the lever the controls come back with the alarm, not the first prompt.
    h.advance(3.1);
    EXPECT_EQ(v->controlsView()->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(v->redButtonHint()->isVisible());
    EXPECT_EQ(timesPlayed(T::kStopVoice), 1u);
    EXPECT_EQ(timesPlayed("Toaster Ready Alarm.mp3"), 1u);
    EXPECT_EQ(timesPlayed(T::kSwitchVoice), 1u);

    tapRedButton();
    EXPECT_TRUE(v->toastReady());
    EXPECT_EQ(v->fillProgressCalls(), 5);
    h.advance(1.05);
    EXPECT_EQ(v->toasterView()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->smoke(1)->getPosition(), T::kPark);
    h.advance(0.55);
    // The toasts are on their way up out of the toaster when the scene changes.
    EXPECT_GT(v->toast(1)->getPositionY(), T::kToastAt[1].y);
    EXPECT_EQ(running(), "ToastBreadView");
    h.advance(0.3);
    EXPECT_EQ(running(), "Kitchen_View_BreadCollect");
}

TEST_F(KitchenToasterTest, RedButtonInTheSecondAfterTheSwitchEndsWithFourFills) {
    toControls();
    tapSwitch();
    h.advance(0.3);
    tapRedButton();
    EXPECT_FALSE(v->toasting());
    EXPECT_EQ(v->fillProgressCalls(), 4);
    h.advance(1.9);
    EXPECT_EQ(running(), "Kitchen_View_BreadCollect");
}

TEST_F(KitchenToasterTest, UsedControlsIgnoreFurtherTaps) {
    toControls();
    tapRedButton();  // the switch is not on yet
    EXPECT_EQ(v->redButton()->getOpacity(), 255);
    tapSwitch();
    tapSwitch();
    EXPECT_EQ(v->fillProgressCalls(), 3);
    EXPECT_EQ(timesPlayed("Toaster Switch.mp3"), 1u);
    h.advance(1.1);
    tapLever();
    tapLever();
    EXPECT_EQ(v->fillProgressCalls(), 4);
}

TEST_F(KitchenToasterTest, ControlsOfAParkedViewCannotBeHit) {
    // On the table view the red button's and lever's places are plain table: nothing happens.
    tapSwitch();
    h.tap(v->lever()->getPosition());
    EXPECT_EQ(v->switchButton()->getOpacity(), 255);
    EXPECT_EQ(v->lever()->getOpacity(), 255);
    EXPECT_EQ(v->fillProgressCalls(), 0);
}

TEST_F(KitchenToasterTest, TheBoyStopsChangingOnceTheControlsShow) {
    h.advance(2.1);
    EXPECT_NE(v->boy()->getCurrentAnimationName(1), T::kBoyIdle);
    toControls();
    EXPECT_EQ(v->boy()->getOpacity(), 254);
    EXPECT_FALSE(v->isScheduled("boy_expression"));
    h.audio()->clear();
    h.advance(7);
    for (const char* s : {"HAPPY.mp3", "SMILE.mp3", "SAD.mp3"}) EXPECT_EQ(timesPlayed(s), 0u) << s;
    EXPECT_EQ(v->tableView()->getPosition(), T::kPark);
}

}  // namespace
