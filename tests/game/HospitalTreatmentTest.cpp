// The Hospital treatment: the scene, the tap on the girl, tool picking, the plucker, the
// bandage roll and the plaster, the step sequence, the back key.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/menus/SettingPanel.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"
#include "tests/game/HospitalTestKit.h"

namespace {

using hospitaltest::HospitalFixture;
using V = P2_Docter_view;

struct HospitalTreatmentTest : HospitalFixture {};

TEST_F(HospitalTreatmentTest, BuildsLyingGirlWithToolsHidden) {
    EXPECT_EQ(Dressup_View, 0);
    EXPECT_FLOAT_EQ(v->closeUpLayer()->getScale(), 0.5f);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, -100));
    EXPECT_EQ(v->roomBackground()->getFileName(), "Dress_up_BG-Ipad.png");
    EXPECT_EQ(v->sceneBackground()->getScale(), 0.0f);
    for (int tool = V::Plucker; tool <= V::Plaster; ++tool) EXPECT_EQ(v->restTool(tool)->getScale(), 0.0f) << tool;
    EXPECT_LT(v->plate()->getPositionX(), 0.0f);
    EXPECT_FALSE(v->isKeypadEnabled());
    // Four canvases of the design width, made once.
    for (eng::RenderTexture* c : {v->legWoundCanvas(), v->faceWoundCanvas(), v->legCoverCanvas(), v->faceCoverCanvas()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getContentSize(), eng::Size(1024, 900));
        EXPECT_EQ(c->getPosition(), eng::Vec2(512, 453));
    }
    h.advance(1.05);
    EXPECT_EQ(timesPlayed("SHE FELL DOWN WHILE PLAYING LET'S HELP HER.mp3"), 1u);
    EXPECT_EQ(timesPlayed("LEVEL SCREEN.mp3"), 1u);
}

TEST_F(HospitalTreatmentTest, TapOnGirlZoomsInAndBringsThePlucker) {
    h.tap({20, 20});  // not the girl
    EXPECT_FALSE(v->girlTapped());
    tapGirl();
    EXPECT_TRUE(v->girlTapped());
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
    EXPECT_EQ(v->girlMarker()->getPosition(), V::kPark);
    EXPECT_FLOAT_EQ(v->closeUpLayer()->getScale(), 1.0f);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->roomBackground()->getFileName(), "P2_docter_BG-Ipad.png");
    EXPECT_TRUE(v->legHint()->isVisible());
    EXPECT_FLOAT_EQ(v->restTool(V::Plucker)->getScale(), 1.0f);
    EXPECT_NEAR(v->plate()->getPositionX(), 173.639008f, 1e-3);
    // A second tap on her does nothing more.
    h.audio()->clear();
    const eng::Rect box = v->girl()->getBoundingBox();
    h.tap({box.midX(), box.midY()});
    EXPECT_EQ(timesPlayed("tap button.mp3"), 0u);
}

// Each hint sweeps from its home to its goal in 1 s, jumps back to the whole point (329, 225)
// (not the fractional place it was built at) and waits 2 s there while it fades in again.
TEST_F(HospitalTreatmentTest, HandHintsSweepToTheirGoalAndRestartAtTheirHome) {
    struct Case {
        const char* name;
        eng::Sprite* hint;
        eng::Vec2 goal;
    };
    const Case cases[] = {{"leg", v->legHint(), V::kLegHintGoal}, {"face", v->faceHint(), V::kFaceHintGoal}};
    h.advance(1.05);  // past the first sweep
    int framesAtHome[2] = {0, 0};
    float nearestGoal[2] = {1e9f, 1e9f};
    for (int f = 0; f < 200; ++f) {  // more than one 3 s cycle
        h.frame();
        for (int k = 0; k < 2; ++k) {
            const eng::Vec2 at = cases[k].hint->getPosition();
            if (at == eng::Vec2(329, 225)) ++framesAtHome[k];
            nearestGoal[k] = std::min(nearestGoal[k], (at - cases[k].goal).length());
        }
    }
    for (int k = 0; k < 2; ++k) {
        // The 2 s of fade and wait of a 3 s cycle are spent at home.
        EXPECT_GT(framesAtHome[k], 100) << cases[k].name;
        // Within one frame's step of the goal (the jump home follows in the frame the sweep ends).
        EXPECT_LT(nearestGoal[k], 10.0f) << cases[k].name;
    }
}

TEST_F(HospitalTreatmentTest, ToolsAtScaleZeroCannotBePicked) {
    for (int tool = V::Plucker; tool <= V::Plaster; ++tool) {
        h.down(v->restTool(tool)->getPosition());
        h.frame();
        EXPECT_EQ(v->toolInHand(), V::None) << tool;
        release();
    }
    tapGirl();
    for (int tool : {V::Bottle, V::Cotton, V::Tube, V::Roll, V::Plaster}) {
        h.down(v->restTool(tool)->getPosition());
        h.frame();
        EXPECT_NE(v->toolInHand(), tool) << tool;
        release();
    }
    pick(V::Plucker);
    EXPECT_EQ(v->toolInHand(), V::Plucker);
    EXPECT_EQ(v->voiceType(), 1);
    h.frame();
    EXPECT_EQ(timesPlayed("REMOVE THE THORNS .mp3"), 1u);
    release();
    // The prompt is played on the first pick only.
    pick(V::Plucker);
    release();
    h.frame();
    EXPECT_EQ(timesPlayed("REMOVE THE THORNS .mp3"), 1u);
}

TEST_F(HospitalTreatmentTest, TouchesStartNothingWhileTheCameraIsOpen) {
    isCameraOpen = true;
    const eng::Rect box = v->girl()->getBoundingBox();
    h.tap({box.midX(), box.midY()});
    EXPECT_FALSE(v->girlTapped());
    isCameraOpen = false;
    tapGirl();
    isCameraOpen = true;
    pick(V::Plucker);
    EXPECT_EQ(v->toolInHand(), V::None);
    moveFinger(v->thornPoint(1)->getPosition() - V::kPluckerTip);
    EXPECT_EQ(v->grippedThorn(), 0);
    release();
    isCameraOpen = false;
}

TEST_F(HospitalTreatmentTest, ClosedPluckerGripsNoSecondThorn) {
    tapGirl();
    pick(V::Plucker);
    moveFinger(v->thornPoint(1)->getPosition() - V::kPluckerTip);
    EXPECT_EQ(v->grippedThorn(), 1);
    EXPECT_TRUE(v->pluckerClosed());
    EXPECT_FALSE(v->legThorn(1)->isVisible());
    EXPECT_EQ(v->handTool(V::Plucker)->getFileName(), "Plucker-Closed-joint.png");
    EXPECT_EQ(v->thornArrow(1)->getOpacity(), 0);
    EXPECT_EQ(timesPlayed("plucker pick.mp3"), 1u);
    EXPECT_EQ(v->girl()->getCurrentAnimationName(1), "Pain");
    EXPECT_EQ(v->girlShadow()->getCurrentAnimationName(1), "Idle_No_movement_EB");
    EXPECT_EQ(timesPlayed("Girl_Pain2.mp3"), 1u);
    moveFinger(v->thornPoint(2)->getPosition() - V::kPluckerTip);
    EXPECT_EQ(v->grippedThorn(), 1);
    EXPECT_TRUE(v->legThorn(2)->isVisible());
    EXPECT_EQ(timesPlayed("plucker pick.mp3"), 1u);
    // The idle waits behind the wince on her track 1.
    h.advance(v->girl()->getAnimationDuration("Pain") + 0.1);
    EXPECT_EQ(v->girl()->getCurrentAnimationName(1), "Idle_No_movement_EB");
}

TEST_F(HospitalTreatmentTest, ReleasedThornGoesBackOnTheLegAndCountsOnceLater) {
    tapGirl();
    pick(V::Plucker);
    moveFinger(v->thornPoint(3)->getPosition() - V::kPluckerTip);
    ASSERT_FALSE(v->legThorn(3)->isVisible());
    ASSERT_NE(v->settingPanel(), nullptr);
    EXPECT_FALSE(v->settingPanel()->gearButton()->isVisible()) << "the panel hides while a tool is dragged";
    EXPECT_FALSE(v->legHint()->isVisible());
    EXPECT_FALSE(v->restTool(V::Plucker)->isVisible());
    EXPECT_TRUE(v->handTool(V::Plucker)->isVisible());
    release();
    EXPECT_TRUE(v->settingPanel()->gearButton()->isVisible());
    EXPECT_FALSE(v->handTool(V::Plucker)->isVisible());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(v->thornArrow(i)->isVisible()) << i;
    EXPECT_TRUE(v->legThorn(3)->isVisible());
    EXPECT_FALSE(v->pluckerClosed());
    EXPECT_EQ(v->handTool(V::Plucker)->getFileName(), "Plucker-Open.png");
    EXPECT_TRUE(v->restTool(V::Plucker)->isVisible());
    EXPECT_EQ(v->thornArrow(1)->getOpacity(), 255);

    // An empty plucker over the plate drops nothing.
    pick(V::Plucker);
    moveFinger(v->plate()->getPosition() - V::kPluckerTip);
    EXPECT_EQ(v->thornsDropped(), 0);
    EXPECT_FALSE(v->plateThorn(3)->isVisible());
    release();

    pluckThorn(3);
    EXPECT_EQ(v->thornsDropped(), 1);
    EXPECT_TRUE(v->plateThorn(3)->isVisible());
    EXPECT_EQ(v->thornPoint(3)->getPosition(), V::kPark);
    EXPECT_EQ(v->fillProgressCalls(), 1);
}

TEST_F(HospitalTreatmentTest, PassingOverThePlateSeveralTimesCountsOnce) {
    tapGirl();
    pick(V::Plucker);
    moveFinger(v->thornPoint(2)->getPosition() - V::kPluckerTip);
    for (int pass = 0; pass < 3; ++pass) {
        moveFinger(v->plate()->getPosition() - V::kPluckerTip);
        moveFinger({900, 700});
    }
    EXPECT_EQ(v->thornsDropped(), 1);
    EXPECT_EQ(timesPlayed("put in plate.mp3"), 1u);
    EXPECT_EQ(v->fillProgressCalls(), 1);
    release();
    // A later drag over the plate does not count it again either.
    pick(V::Plucker);
    moveFinger(v->plate()->getPosition() - V::kPluckerTip);
    release();
    EXPECT_EQ(v->thornsDropped(), 1);
}

TEST_F(HospitalTreatmentTest, FourthThornBringsTheBottle) {
    tapGirl();
    for (int i = 1; i <= 3; ++i) pluckThorn(i);
    EXPECT_EQ(burstsAt(V::kPlateDropBurst), 3u);
    pick(V::Plucker);
    moveFinger(v->thornPoint(4)->getPosition() - V::kPluckerTip);
    moveFinger(v->plate()->getPosition() - V::kPluckerTip);
    h.frame();
    EXPECT_EQ(burstsAt(V::kPlateDropBurst), 4u);
    EXPECT_TRUE(v->plateThorn(4)->isVisible());
    release();
    // The plate leaves just past the left edge after 1 s, then comes back with the bottle.
    h.advance(1.15);
    EXPECT_EQ(v->plate()->getPosition(), eng::Vec2(POSX() - 300, 244));
    h.advance(0.85);  // 2.0 s: still waiting off screen
    EXPECT_EQ(v->plate()->getPosition(), eng::Vec2(POSX() - 300, 244));
    h.advance(0.3);  // 2.3 s
    EXPECT_EQ(v->plate()->getPosition(), eng::Vec2(173, 244));
    EXPECT_EQ(v->restTool(V::Bottle)->getScale(), 0.0f);
    h.advance(0.1);  // 2.4 s
    EXPECT_FLOAT_EQ(v->restTool(V::Bottle)->getScale(), 1.0f);
}

TEST_F(HospitalTreatmentTest, FourthThornEndsThePluckerStep) {
    tapGirl();
    for (int i = 1; i <= 4; ++i) pluckThorn(i);
    EXPECT_EQ(v->thornsDropped(), 4);
    EXPECT_EQ(v->fillProgressCalls(), 4);
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->restTool(V::Plucker)->getPosition(), V::kPark);
    EXPECT_EQ(timesPlayed("Girl_Happy2.mp3"), 1u);
    h.advance(2.3);
    EXPECT_EQ(v->restTool(V::Bottle)->getScale(), 0.0f);
    EXPECT_FALSE(v->plateThorn(1)->isVisible());
    h.advance(0.2);
    EXPECT_FLOAT_EQ(v->restTool(V::Bottle)->getScale(), 1.0f);
    EXPECT_TRUE(v->legHint()->isVisible());
    EXPECT_NEAR(v->plate()->getPositionX(), 173.0f, 1e-3);
}

// Up to the bandage roll, by the treatment's own steps.
struct HospitalToRollTest : HospitalFixture {
    void SetUp() override {
        HospitalFixture::SetUp();
        if (HasFatalFailure()) return;
        tapGirl();
        pluckAll();
        ointmentLeg();
        ointmentFace();
        cottonLeg();
        cottonFace();
        creamLeg();
        creamFace();
        ASSERT_GT(v->restTool(V::Roll)->getScale(), 0.0f) << "the roll did not come";
    }
};

TEST_F(HospitalToRollTest, BandageEndsOnTheFirstMovePast99Percent) {
    EXPECT_EQ(v->fillProgressCalls(), 10);
    pick(V::Roll);
    EXPECT_EQ(v->voiceType(), 6);
    const eng::Vec2 onLeg = v->legTarget()->getPosition() - V::kRollInHand;
    int moves = 0;
    // Moves 0.35 s apart: each run of the timer has ended before the next.
    for (; moves < 3; ++moves) {
        moveFinger(onLeg);
        h.advance(0.35);
    }
    EXPECT_GT(v->bandage()->getPercentage(), 99.0f);
    EXPECT_EQ(v->toolInHand(), V::Roll) << "it ends on the next move, not by itself";
    EXPECT_EQ(v->fillProgressCalls(), 10);
    moveFinger({900, 700});  // a move away from the leg still ends it
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->fillProgressCalls(), 11);
    release();
    // The roll, hidden for the second before it leaves, cannot be picked to end it twice.
    pick(V::Roll);
    EXPECT_EQ(v->toolInHand(), V::None);
    moveFinger(onLeg);
    release();
    EXPECT_EQ(v->fillProgressCalls(), 11);
    h.advance(2.1);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    EXPECT_GT(v->restTool(V::Plaster)->getScale(), 0.0f);
    EXPECT_EQ(v->restTool(V::Roll)->getScale(), 0.0f);
}

// The end of the bandage, step by step in time; the roll can finish even when the leg target
// was taken away (the cream, rubbed on the leg and the face in one drag, parks it).
TEST_F(HospitalToRollTest, BandageEndPutsTheLegCreamAwayAndBringsThePlaster) {
    const size_t legBursts = burstsAt(V::kLegTargetAt);
    v->legTarget()->setPosition(V::kPark);
    pick(V::Roll);
    EXPECT_EQ(v->legTarget()->getPosition(), V::kLegTargetAt);
    const eng::Vec2 onLeg = v->legTarget()->getPosition() - V::kRollInHand;
    moveFinger(onLeg);
    EXPECT_TRUE(v->handTool(V::Roll)->isVisible());
    EXPECT_FALSE(v->restTool(V::Roll)->isVisible());
    EXPECT_EQ(v->legArrow(V::Roll)->getPosition(), V::kPark);
    EXPECT_EQ(timesPlayed("bandage tape.mp3"), 1u);
    moveFinger(onLeg + eng::Vec2(2, 0));
    EXPECT_EQ(timesPlayed("bandage tape.mp3"), 1u) << "the sound gate holds for 0.39 s";
    h.advance(0.45);
    moveFinger(onLeg);
    EXPECT_EQ(timesPlayed("bandage tape.mp3"), 2u);
    for (int i = 0; i < 3 && v->toolInHand() == V::Roll; ++i) {
        h.advance(0.35);
        moveFinger(onLeg);
    }
    ASSERT_EQ(v->toolInHand(), V::None);
    ASSERT_GT(v->legCream()->getScale(), 0.0f) << "the cream should be on the leg before the bandage";
    EXPECT_EQ(v->legCream()->getPosition(), V::kPark);
    EXPECT_EQ(v->legWound(2)->getPosition(), V::kPark);
    release();
    EXPECT_EQ(burstsAt(V::kLegTargetAt), legBursts + 1);
    h.advance(0.9);
    EXPECT_TRUE(v->handTool(V::Roll)->isVisible());
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    h.advance(0.2);  // 1.1 s
    EXPECT_FALSE(v->handTool(V::Roll)->isVisible());
    EXPECT_EQ(v->restTool(V::Roll)->getScale(), 0.0f);
    // The cream no longer rides on her leg once it is put away.
    EXPECT_EQ(v->legCream()->getPosition(), V::kPark);
    h.advance(0.8);  // 1.9 s: the view is sliding up, the plaster not yet there
    EXPECT_EQ(v->restTool(V::Plaster)->getScale(), 0.0f);
    EXPECT_NE(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    h.advance(0.2);  // 2.1 s
    EXPECT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    EXPECT_FLOAT_EQ(v->restTool(V::Plaster)->getScale(), LayoutScale());
    EXPECT_FALSE(v->faceHint()->isVisible());
    h.advance(0.4);  // 2.5 s
    EXPECT_TRUE(v->faceHint()->isVisible());
}

TEST_F(HospitalToRollTest, PlasterFinishesTheTreatmentAndStartsTheDressup) {
    bandageLeg();
    ASSERT_EQ(v->fillProgressCalls(), 11);
    const int before = percentage;
    h.audio()->clear();
    const eng::Vec2 face = v->faceTarget()->getPosition();
    const size_t faceBursts = burstsAt(face);
    plaster();
    EXPECT_EQ(v->fillProgressCalls(), 12);
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->restTool(V::Plaster)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(v->faceBandaid()->getScale(), 1.0f);
    EXPECT_EQ(timesPlayed("Girl_Happy.mp3"), 1u);
    EXPECT_EQ(v->girl()->getCurrentAnimationName(1), "Happy");
    EXPECT_EQ(v->girlShadow()->getCurrentAnimationName(1), "Happy");
    EXPECT_EQ(v->faceArrow(V::Plaster)->getPosition(), V::kPark);
    EXPECT_EQ(v->faceCream()->getPosition(), V::kPark);
    EXPECT_EQ(v->faceWound(2)->getPosition(), V::kPark);
    h.frame();
    EXPECT_EQ(burstsAt(face), faceBursts + 1);
    EXPECT_EQ(timesPlayed("bandage tape.mp3"), 1u);
    if (v->settingPanel()) {
        EXPECT_EQ(percentage, before + 3);
    }
    h.advance(1.15);
    EXPECT_EQ(v->plate()->getPosition(), eng::Vec2(POSX() - 300, 244));
    h.advance(0.75);
    EXPECT_NE(v->roomLayer()->getPosition(), V::kPark);
    h.advance(0.2);
    // The dress-up's own first step moves the room away and brings its layer in.
    EXPECT_EQ(v->roomLayer()->getPosition(), V::kPark);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), V::kPark);
    if (eng::Layer* dress = v->dressup()->dressupLayer()) {
        EXPECT_EQ(dress->getPosition(), eng::Vec2(0, 0));
    }
}

// The back key: off for 3 s, then the standard way back to the level screen (also closing
// the camera's flag); a share in progress keeps the scene.
TEST_F(HospitalTreatmentTest, BackKeyLeavesForTheLevelScreenAfterThreeSeconds) {
    h.back();
    h.frame();
    EXPECT_EQ(h.sceneName(), "P2_Docter_view");
    h.advance(3);
    Share_On = true;
    h.back();
    h.advance(1.2);
    EXPECT_EQ(h.sceneName(), "P2_Docter_view");
    Share_On = false;
    isCameraOpen = true;
    h.back();
    h.advance(1.2);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
    EXPECT_FALSE(isCameraOpen);
}

}  // namespace
