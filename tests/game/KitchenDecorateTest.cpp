// The lunch box: the paged thing panel, copies placed, dragged in their band, pinched within
// the scale limits and taken away through the close marks, the end when every thing has been
// used, the one photo, the share, and what the camera overlay leaves behind.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/levels/kitchen/Kitchen_View_Decorate.h"
#include "game/menus/CameraView.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/PlacedCopies.h"
#include "tests/game/KitchenTestKit.h"

namespace {

using D = Kitchen_View_Decorate;

// Heights of the four thing buttons on a page, top to bottom; they share x = 92 with the two page
// arrows.
constexpr float kRowY[4] = {590, 450, 310, 170};
constexpr eng::Vec2 kUp{92, 691};
constexpr eng::Vec2 kDown{92, 73};
constexpr eng::Vec2 kCopyAt{693, 253};
constexpr eng::Vec2 kDelete{950, 620};
constexpr eng::Vec2 kCamera{800, 720};

// Plays the scene by taps at fixed screen points. useThing finds the page and row of a thing and
// places a copy of it, and useAll repeats that for every thing, which brings the scene to its
// finished state. Each helper waits out the animation it starts, since a tap during a pulse is
// ignored.
struct KitchenDecorateTest : kitchentest::KitchenFixture<Kitchen_View_Decorate> {
    // The flag is a global and outlives the fixture: a test that ends with the overlay still up
    // would hand it on to the next one.
    void TearDown() override { isCameraOpen = false; }

    PlacedCopies* copies() const { return v->copies(); }
    // The page must be from 1 to 3. The arrows do nothing at either end, so a loop towards page 4
    // would never finish.
    void pageTo(int page) {
        while (v->page() < page) {
            h.tap(kDown);
            h.advance(0.45);
        }
        while (v->page() > page) {
            h.tap(kUp);
            h.advance(0.45);
        }
        ASSERT_EQ(v->page(), page);
    }
    // Taps thing n in the side panel and waits out its pulse.
    void useThing(int n) {
        // Things count from 1, four to a page: thing 7 gives 6 / 4 + 1 = page 2 and 6 % 4 = row 2,
        // at y 310.
        pageTo((n - 1) / 4 + 1);
        h.tap({92, kRowY[(n - 1) % 4]});
        h.advance(0.45);
    }
    void useAll() {
        // Rising order, so the panel only turns downwards and ends on page 3, the page of thing
        // 11.
        for (int n = 1; n <= D::kThings; ++n) useThing(n);
        ASSERT_TRUE(v->isFinished());
    }
    // The copy's close mark, as a finger would meet it on the screen.
    eng::Vec2 markOf(int tag) const {
        // The tag must belong to a copy still on the table, as neither the mark nor the copy is
        // checked for null.
        eng::Node* mark = copies()->closeMark(tag);
        // The mark's position is in the space of its copy, so the copy does the conversion; the
        // result holds wherever the copy was dragged.
        return copies()->copy(tag)->convertToWorldSpace(mark->getPosition());
    }
};

TEST_F(KitchenDecorateTest, TheBuildShowsTheFirstPageAndAsksForMultiTouch) {
    EXPECT_EQ(Dressup_View, 2);
    EXPECT_TRUE(eng::Director::get().touchDispatcher().isMultiTouch());
    EXPECT_EQ(v->page(), 1);
    for (int n = 1; n <= D::kThings; ++n) {
        // Things of the other pages stay in the panel at scale 0 instead of being removed.
        const float expected = n <= 4 ? 0.85f : 0.0f;
        EXPECT_FLOAT_EQ(v->thingButton(n)->getScaleX(), expected) << n;
    }
    // Opacity 150 marks an arrow with no page beyond it, 255 one that can turn.
    EXPECT_EQ(v->column()->upButton()->getOpacity(), 150);
    EXPECT_EQ(v->column()->downButton()->getOpacity(), 255);
    // The delete button already stands in its place and is hidden by scale alone, like the camera
    // button below.
    EXPECT_EQ(copies()->deleteButton()->getScaleX(), 0);
    EXPECT_EQ(copies()->deleteButton()->getPosition(), kDelete);
    EXPECT_EQ(v->cameraButton()->getScaleX(), 0);
    // The panel: gear right of the side panel, no previous button or bar, next in place.
    SettingPanel* panel = v->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPositionX(), 160);
    // The previous button and the bar exist but are moved far off the screen.
    EXPECT_EQ(panel->prevMenu()->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(panel->progressFrame()->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(panel->nextMenu()->convertToWorldSpace(panel->nextButton()->getPosition()).x, 950);
}

TEST_F(KitchenDecorateTest, TheBuildAsksForMoreThings) {
    eng::RefPtr<eng::Scene> again = D::scene();
    ASSERT_TRUE(again);
    EXPECT_EQ(timesPlayed("PUT SOME MORE THINGS IN THE LUNCH BOX .mp3"), 1u);
}

TEST_F(KitchenDecorateTest, ThePagesTurnBetweenOneAndThree) {
    h.tap(kUp);  // nothing above page 1
    h.advance(0.45);
    EXPECT_EQ(v->page(), 1);
    pageTo(2);
    EXPECT_FLOAT_EQ(v->thingButton(5)->getScaleX(), 0.85f);
    EXPECT_EQ(v->thingButton(1)->getScaleX(), 0);
    EXPECT_EQ(v->thingButton(9)->getScaleX(), 0);
    EXPECT_EQ(v->column()->upButton()->getOpacity(), 255);
    pageTo(3);
    EXPECT_FLOAT_EQ(v->thingButton(11)->getScaleX(), 0.85f);
    EXPECT_EQ(v->column()->downButton()->getOpacity(), 150);
    h.tap(kDown);
    h.advance(0.45);
    EXPECT_EQ(v->page(), 3);
    // One sound for each real turn, 1 to 2 and 2 to 3; the taps on the spent arrows at both ends
    // are silent.
    EXPECT_EQ(timesPlayed("other button.mp3"), 2u);
}

TEST_F(KitchenDecorateTest, TheFirstTapsOnAnEmptyBoxAndTheDeleteSpotDoNothing) {
    h.tap(kCopyAt);
    h.tap(kDelete);
    h.tap(kCamera);
    h.frame();
    EXPECT_EQ(copies()->copiesOnTable(), 0);
    EXPECT_EQ(copies()->selectedTag(), 0);
    // Mode 1 means the close marks are hidden, mode 2 that they are shown.
    EXPECT_EQ(copies()->deleteMode(), 1);
    EXPECT_FALSE(h.hasOverlay("CameraView"));
}

TEST_F(KitchenDecorateTest, TheSameThingTwiceGivesTwoCopiesAndTheEndNeedsEveryThing) {
    useThing(1);
    useThing(1);
    EXPECT_EQ(copies()->copiesOnTable(), 2);
    // Tags start at 1 and go to copies, not things: two copies of thing 1 hold tags 1 and 2.
    EXPECT_EQ(copies()->nextTag(), 3);
    ASSERT_NE(copies()->copy(1), nullptr);
    EXPECT_EQ(copies()->copy(1)->getPosition(), kCopyAt);
    EXPECT_EQ(timesPlayed("sparkle for sticker.mp3"), 2u);
    // A second tap while the thing still pulses is not a third copy.
    h.tap({92, kRowY[0]});
    h.tap({92, kRowY[0]});
    // Two copies before, three after two quick taps: the first tap counted and the second fell
    // into the pulse.
    EXPECT_EQ(copies()->copiesOnTable(), 3);
    h.advance(0.45);
    // Twelve copies, but only of ten things: not the end.
    for (int n = 2; n <= 10; ++n) useThing(n);
    // Three copies of thing 1 and one each of things 2 to 10 make 3 + 9 = 12.
    EXPECT_EQ(copies()->copiesOnTable(), 12);
    EXPECT_FALSE(v->isFinished());
    EXPECT_EQ(v->cameraButton()->getScaleX(), 0);
    EXPECT_EQ(timesPlayed("THE LUNCH BOX IS READY GREAT JOB .mp3"), 0u);
    useThing(11);
    EXPECT_TRUE(v->isFinished());
    EXPECT_EQ(timesPlayed("THE LUNCH BOX IS READY GREAT JOB .mp3"), 1u);
    // Running actions show that the camera and next buttons have been set in motion by the end of
    // the game.
    EXPECT_GT(v->cameraButton()->getNumberOfRunningActions(), 0);
    EXPECT_GT(v->panel()->nextButton()->getNumberOfRunningActions(), 0);
    // A copy more does not end it again.
    useThing(11);
    EXPECT_EQ(timesPlayed("THE LUNCH BOX IS READY GREAT JOB .mp3"), 1u);
}

TEST_F(KitchenDecorateTest, ADraggedCopyStaysInsideTheBand) {
    useThing(3);
    // The press lands on the copy's own centre, so the copy and the finger have equal coordinates
    // in the checks that follow.
    h.down(kCopyAt);
    h.frame();
    EXPECT_EQ(copies()->selectedTag(), 1);
    h.move({600, 400});
    h.frame();
    EXPECT_EQ(copies()->copy(1)->getPosition(), eng::Vec2(600, 400));
    h.move({600, 520});
    h.frame();
    h.move({620, 600});  // above the band: the copy stops at its last place inside it
    h.frame();
    // A move out of the band is dropped whole: x stays at 600 as well, although the finger went to
    // 620.
    EXPECT_EQ(copies()->copy(1)->getPosition(), eng::Vec2(600, 520));
    h.up({620, 600});
    h.frame();
    EXPECT_EQ(copies()->selectedTag(), 0);
}

TEST_F(KitchenDecorateTest, APinchCannotLeaveTheScaleRange) {
    useThing(5);
    struct Case {
        const char* name;
        eng::Vec2 a0, b0, a1, b1;
        float scale;
    };
    // The fingers go from 20 to 700 points apart, 35 times as far, and then from 100 to 0.1. Both
    // overshoot the range, so the copy stops at 1.5 and at 0.6. The second pinch starts from the
    // 1.5 that the first one left.
    const Case cases[] = {
        {"wide apart", {680, 260}, {700, 260}, {300, 260}, {1000, 260}, 1.5f},
        {"closer than 0.2", {650, 260}, {750, 260}, {700, 260}, {700.1f, 260}, 0.6f},
    };
    for (const Case& c : cases) {
        h.pinch(c.a0, c.b0, c.a1, c.b1, 0.5);
        EXPECT_FLOAT_EQ(copies()->copy(1)->getScaleX(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(copies()->copy(1)->getScaleY(), c.scale) << c.name;
        EXPECT_EQ(copies()->touchMode(), 1) << c.name;
        // Put the copy back under the first finger for the next case.
        copies()->copy(1)->setPosition(kCopyAt);
    }
}

TEST_F(KitchenDecorateTest, CloseMarksTakeCopiesAwayAndAnEmptyTableShrinksTheDeleteButton) {
    useThing(1);
    useThing(2);
    // The delete button appears with a delay after the first copy, so a tap on its spot before
    // this wait could miss it.
    h.advance(1.2);
    EXPECT_FLOAT_EQ(copies()->deleteButton()->getScaleX(), 1);
    h.tap(kDelete);
    h.advance(0.35);
    EXPECT_EQ(copies()->deleteMode(), 2);
    EXPECT_TRUE(copies()->closeMark(1)->isVisible());
    EXPECT_TRUE(copies()->closeMark(2)->isVisible());
    // Both marks in a row: a tap on a mark leaves the others shown.
    h.tap(markOf(2));
    EXPECT_EQ(copies()->copiesOnTable(), 1);
    EXPECT_TRUE(copies()->closeMark(1)->isVisible());
    h.tap(markOf(1));
    EXPECT_EQ(copies()->copiesOnTable(), 0);
    // The tag of a removed copy finds nothing; it is not passed on to another copy.
    EXPECT_EQ(copies()->copy(1), nullptr);
    h.advance(0.6);
    EXPECT_EQ(copies()->deleteButton()->getScaleX(), 0);
    // The next copy brings it back after 0.8 s.
    useThing(3);
    // useThing has used 0.45 s, still inside the delay; with the next 0.8 s the button is at full
    // size 1.25 s after the tap.
    EXPECT_EQ(copies()->deleteButton()->getScaleX(), 0);
    h.advance(0.8);
    EXPECT_FLOAT_EQ(copies()->deleteButton()->getScaleX(), 1);
}

TEST_F(KitchenDecorateTest, ATouchOffTheMarksHidesThem) {
    useThing(1);
    h.advance(1.2);
    h.tap(kDelete);
    h.advance(0.35);
    ASSERT_TRUE(copies()->closeMark(1)->isVisible());
    h.tap({500, 650});
    EXPECT_FALSE(copies()->closeMark(1)->isVisible());
    EXPECT_EQ(copies()->deleteMode(), 1);
    // A touch beside the marks only ends the delete mode and takes no copy away.
    EXPECT_EQ(copies()->copiesOnTable(), 1);
}

TEST_F(KitchenDecorateTest, AShareWithNoCopyAndWithMarksShownHidesTheControlsAndShowsThemAgain) {
    // First round: nothing has been placed, so hiding and showing must work without a copy or a
    // mark.
    v->hideOverlaysForShare();
    EXPECT_FALSE(v->sidePanel()->isVisible());
    EXPECT_FALSE(v->cameraButton()->isVisible());
    EXPECT_FALSE(copies()->deleteButton()->isVisible());
    EXPECT_FALSE(v->column()->upButton()->isVisible());
    v->showOverlaysAfterShare();
    EXPECT_TRUE(v->sidePanel()->isVisible());
    EXPECT_TRUE(v->thingButton(1)->isVisible());

    useThing(1);
    h.advance(1.2);
    h.tap(kDelete);
    h.advance(0.35);
    v->hideOverlaysForShare();
    EXPECT_FALSE(copies()->closeMark(1)->isVisible());
    v->showOverlaysAfterShare();
    // Second round: marks that were up before the share come back with the other controls, so the
    // delete mode survives it.
    EXPECT_TRUE(copies()->closeMark(1)->isVisible());
}

TEST_F(KitchenDecorateTest, ThePanelsShareButtonWorksBeforeAnyCopy) {
    h.advance(3.1);
    v->panel()->Share();
    // Time for the share to run to its end and put the controls back.
    h.advance(2.5);
    EXPECT_TRUE(v->sidePanel()->isVisible());
    EXPECT_EQ(copies()->copiesOnTable(), 0);
}

TEST_F(KitchenDecorateTest, TheCameraTakesOnePhotoAndTheOverlayStays) {
    useAll();
    h.tap(kCamera);
    EXPECT_TRUE(v->photoTaken());
    EXPECT_TRUE(h.hasOverlay("CameraView"));
    EXPECT_TRUE(isCameraOpen);
    // The photo leaves the button at 254 instead of 255, a difference the eye can't see but a test
    // can.
    EXPECT_EQ(v->cameraButton()->getOpacity(), 254);
    EXPECT_TRUE(v->sidePanel()->isVisible());
    EXPECT_TRUE(h.global("isCameraOpen") == std::optional<std::string>("true"));
    // The scene ignores its touches while the overlay is up.
    h.advance(1);
    // The next tag grows with every copy placed, so an unchanged value shows that the tap placed
    // none.
    const int before = copies()->nextTag();
    // Thing 11 is on page 3, where useAll stopped, so pageTo taps no arrow. For a thing on another
    // page it would loop for ever if the arrows ignored their touches too.
    useThing(11);
    EXPECT_EQ(copies()->nextTag(), before);
    h.advance(5);
    EXPECT_TRUE(h.hasOverlay("CameraView"));
}

TEST_F(KitchenDecorateTest, AfterThePhotoTheNextButtonLeavesAndLaterScenesTakeTouches) {
    useAll();
    h.tap(kCamera);
    ASSERT_TRUE(isCameraOpen);
    h.advance(3);
    // Set by hand so that the step is known: the next button must take it from 4 to 5.
    Running_View = 4;
    h.tap({950, 720});  // the panel's next button
    h.advance(2.5);
    EXPECT_EQ(h.global("Running_View"), std::optional<std::string>("5"));
    EXPECT_NE(running(), "Kitchen_View_Decorate");
    // The overlay went with its scene and took the flag with it.
    EXPECT_FALSE(isCameraOpen);
    // The Hospital treatment answers its first touch.
    eng::RefPtr<eng::Scene> hospital = P2_Docter_view::scene();
    ASSERT_TRUE(hospital);
    eng::Director::get().replaceScene(hospital.get());
    h.frame();
    h.frame();
    // The cast proves that the treatment is the scene now running, not merely that it was built.
    auto* doctor = dynamic_cast<P2_Docter_view*>(h.mainLayer());
    ASSERT_NE(doctor, nullptr);
    ASSERT_TRUE(doctor->isTouchEnabled());
    const eng::Rect girl = doctor->girl()->getBoundingBox();
    h.tap({girl.midX(), girl.midY()});
    h.advance(0.6);
    // The finger stays down on purpose: the tool is checked while it is being held.
    h.down(doctor->restTool(P2_Docter_view::Plucker)->getPosition());
    h.frame();
    EXPECT_EQ(doctor->toolInHand(), P2_Docter_view::Plucker);
}

TEST_F(KitchenDecorateTest, TheBackKeyClearsTheCameraFlagAndReturnsToTheLevelScreen) {
    useAll();
    h.tap(kCamera);
    ASSERT_TRUE(isCameraOpen);
    h.advance(3.1);
    h.back();
    // Checked before any more time passes: the key itself clears the flag, ahead of the change to
    // the level screen.
    EXPECT_FALSE(isCameraOpen);
    h.advance(1.2);
    EXPECT_EQ(running(), "LevelScreen");
}

}  // namespace
