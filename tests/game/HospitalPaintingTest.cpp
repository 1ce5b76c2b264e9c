// The Hospital's painting tools: the ointment bottle, the cotton and the cream tube, counted
// moves, sample rectangles, stamping along the finger's path, and what the erased canvases
// show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"
#include "tests/game/HospitalTestKit.h"

namespace {

using hospitaltest::HospitalFixture;
using V = P2_Docter_view;

// With the bottle on the plate, ready for the leg.
struct HospitalPaintingTest : HospitalFixture {
    void SetUp() override {
        HospitalFixture::SetUp();
        if (HasFatalFailure()) return;
        tapGirl();
        pluckAll();
        ASSERT_GT(v->restTool(V::Bottle)->getScale(), 0.0f);
    }
    // A point of the leg cover canvas, in close-up points, where the nozzle's rubs erase.
    eng::Vec2 legStampPoint() const { return v->legOintment()->getPosition() - V::kBottleNozzle + V::kBottleStamp; }
};

TEST_F(HospitalPaintingTest, BottleLegEndsAtFortyCountedMoves) {
    pick(V::Bottle);
    EXPECT_FLOAT_EQ(v->handTool(V::Bottle)->getRotation(), 50.0f);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, V::kLegOintmentMoves - 1);
    EXPECT_EQ(v->legOintmentMoves(), 39);
    EXPECT_FALSE(v->ointmentDoneOnLeg());
    EXPECT_EQ(v->fillProgressCalls(), 4);
    // A move off the ointment does not count.
    moveFinger({900, 700});
    EXPECT_EQ(v->legOintmentMoves(), 39);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, 1);
    EXPECT_TRUE(v->ointmentDoneOnLeg());
    EXPECT_EQ(v->fillProgressCalls(), 5);
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->legOintment()->getPosition(), V::kPark);
    EXPECT_FALSE(v->legWound(1)->isVisible());
    EXPECT_FALSE(v->faceWound(1)->isVisible());
    EXPECT_EQ(timesPlayed("Girl_Wonder.mp3"), 1u);
    release();
    h.advance(1.45);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    h.advance(0.6);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
}

TEST_F(HospitalPaintingTest, BottleFaceEndsAtExactlyThirty) {
    ointmentLeg();
    pick(V::Bottle);
    rubAround(v->faceTarget()->getPosition(), V::kBottleNozzle, V::kFaceOintmentMoves - 1);
    EXPECT_EQ(v->faceOintmentMoves(), 29);
    EXPECT_EQ(v->toolInHand(), V::Bottle);
    rubAround(v->faceTarget()->getPosition(), V::kBottleNozzle, 1);
    EXPECT_EQ(v->faceOintmentMoves(), 30);
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->faceTarget()->getPosition(), V::kPark);
    EXPECT_FLOAT_EQ(v->handTool(V::Bottle)->getRotation(), 100.0f);
    EXPECT_EQ(v->fillProgressCalls(), 6);
    EXPECT_EQ(timesPlayed("THIS WILL REALLY HELP HER .mp3"), 1u);
    release();
    h.advance(2.1);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->restTool(V::Bottle)->getScale(), 0.0f);
    EXPECT_GT(v->restTool(V::Cotton)->getScale(), 0.0f);
}

TEST_F(HospitalPaintingTest, MoveUnderOnePointCountsButDrawsNothing) {
    pick(V::Bottle);
    const eng::Vec2 at = v->legOintment()->getPosition() - V::kBottleNozzle;
    moveFinger(at);
    const eng::Image before = v->legCoverCanvas()->newImage();
    const int counted = v->legOintmentMoves();
    moveFinger(at + eng::Vec2(0.4f, 0.3f));  // half a point
    EXPECT_EQ(v->legOintmentMoves(), counted + 1);
    EXPECT_TRUE(v->legCoverCanvas()->newImage().pixels == before.pixels);
    // A longer move erases along its whole path, no gaps.
    moveFinger(at + eng::Vec2(30, 0));
    const eng::Vec2 stampAt = at + V::kBottleStamp;
    for (int x = 2; x <= 28; x += 2)
        EXPECT_EQ(alphaAt(v->legCoverCanvas(), int(stampAt.x) + x, int(stampAt.y) - 3), 0) << x;
}

TEST_F(HospitalPaintingTest, BottleSoundRepeatsOnlyAfterItsGateReopens) {
    pick(V::Bottle);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, 20);  // 1/3 s of moves
    EXPECT_EQ(timesPlayed("liquid Drop.mp3"), 1u);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, 5);
    EXPECT_EQ(timesPlayed("liquid Drop.mp3"), 2u);
}

// The canvases show what lies under them where they are erased: the ointment under the leg
// cover, and elsewhere the clean leg picture they were drawn with.
TEST_F(HospitalPaintingTest, ErasedCoverShowsTheOintmentUnderIt) {
    const std::string withCover = h.dataDir() + "/with.png";
    const std::string without = h.dataDir() + "/without.png";
    const eng::Vec2 finger = v->legOintment()->getPosition() - V::kBottleNozzle;
    pick(V::Bottle);
    moveFinger(finger);
    moveFinger(finger + eng::Vec2(40, 0));
    // The stamps' centre line, in screen points (the canvas shows its content 3 points up).
    const eng::Vec2 probe = finger + V::kBottleStamp + eng::Vec2(20, 3);
    ASSERT_EQ(alphaAt(v->legCoverCanvas(), int(probe.x), int(probe.y) - 3), 0);
    // Shots with the bottle out of the way, once with and once without the cover canvas.
    v->handTool(V::Bottle)->setVisible(false);
    ASSERT_TRUE(h.shot(withCover));
    v->legCoverCanvas()->setVisible(false);
    ASSERT_TRUE(h.shot(without));
    v->legCoverCanvas()->setVisible(true);
    eng::Image a, b;
    ASSERT_TRUE(eng::loadPng(withCover, a));
    ASSERT_TRUE(eng::loadPng(without, b));
    ASSERT_EQ(a.width, b.width);
    auto pixel = [](const eng::Image& img, eng::Vec2 p) { return img.at(int(p.x), img.height - 1 - int(p.y)); };
    // Erased: the screen shows what is under the canvas.
    EXPECT_EQ(pixel(a, probe), pixel(b, probe));
    // Not erased, on the cover picture: the canvas's clean leg shows, not the ointment.
    const eng::Vec2 covered = v->legOintment()->getPosition() + eng::Vec2(0, 3);
    if (alphaAt(v->legCoverCanvas(), int(covered.x), int(covered.y) - 3) == 255) {
        EXPECT_NE(pixel(a, covered), pixel(b, covered));
    }
}

TEST_F(HospitalPaintingTest, CottonNeedsEverySampleRectangle) {
    ointmentLeg();
    ointmentFace();
    // The wound canvas holds the ointment and the first wound now.
    const eng::Vec2 wound = v->legWound(1)->getPosition();
    EXPECT_GT(alphaAt(v->legWoundCanvas(), int(wound.x), int(wound.y) - 3), 0);
    pick(V::Cotton);
    const int left = wipeAllButOne(V::legSampleRects(), V::kCottonStamp);
    ASSERT_GE(left, 0);
    int marked = 0;
    for (bool b : v->legSamples()) marked += b;
    EXPECT_EQ(marked, 14);
    EXPECT_FALSE(v->legSamples()[left]);
    EXPECT_FALSE(v->cottonDoneOnLeg());
    // Going over the marked ones once more changes nothing.
    wipeAllButOne(V::legSampleRects(), V::kCottonStamp);
    EXPECT_FALSE(v->cottonDoneOnLeg());
    const eng::Rect& last = V::legSampleRects()[left];
    stopAt({last.midX(), last.midY()}, V::kCottonStamp);
    EXPECT_TRUE(v->cottonDoneOnLeg());
    EXPECT_EQ(v->fillProgressCalls(), 7);
    EXPECT_EQ(v->legTarget()->getPosition(), V::kPark);
    // The wiped canvas is cleared: the clean leg shows.
    EXPECT_EQ(alphaAt(v->legWoundCanvas(), int(wound.x), int(wound.y) - 3), 0);
    release();
}

TEST_F(HospitalPaintingTest, CottonFaceWipesInTheFaceView) {
    ointmentLeg();
    ointmentFace();
    cottonLeg();
    ASSERT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    pick(V::Cotton);
    ASSERT_GE(wipeAllButOne(V::faceSampleRects(), V::kCottonStamp), 0);
    EXPECT_EQ(v->fillProgressCalls(), 7);
    wipeSamples(V::faceSampleRects(), V::kCottonStamp);
    EXPECT_EQ(v->fillProgressCalls(), 8);
    EXPECT_EQ(timesPlayed("Girl_Wonder2.mp3"), 1u);
    release();
    h.advance(2.6);
    EXPECT_EQ(v->closeUpLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_GT(v->restTool(V::Tube)->getScale(), 0.0f);
    EXPECT_EQ(v->restTool(V::Cotton)->getScale(), 0.0f);
}

TEST_F(HospitalPaintingTest, TubeCoversTheLegThenCountsTwentySixOnTheFace) {
    ointmentLeg();
    ointmentFace();
    cottonLeg();
    cottonFace();
    pick(V::Tube);
    EXPECT_EQ(v->legTarget()->getPosition(), V::kLegTargetAt);
    ASSERT_GE(wipeAllButOne(V::legSampleRects(), V::kTubeLegStamp), 0);
    EXPECT_FALSE(v->creamDoneOnLeg());
    EXPECT_FLOAT_EQ(v->legCream()->getScale(), 1.0f);
    wipeSamples(V::legSampleRects(), V::kTubeLegStamp);
    EXPECT_TRUE(v->creamDoneOnLeg());
    EXPECT_EQ(v->fillProgressCalls(), 9);
    release();
    h.advance(2.5);
    ASSERT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    // Picking the tube again brings the leg target back; the leg part must not run twice.
    pick(V::Tube);
    moveFinger(V::kLegTargetAt - V::kTubeNozzle);
    EXPECT_EQ(v->fillProgressCalls(), 9);
    EXPECT_EQ(v->faceCream()->getLocalZOrder(), 0);
    rubAround(v->faceTarget()->getPosition(), V::kTubeNozzle, V::kFaceCreamMoves - 1);
    EXPECT_EQ(v->faceCreamMoves(), 25);
    EXPECT_EQ(v->faceCream()->getLocalZOrder(), 44);
    EXPECT_EQ(v->toolInHand(), V::Tube);
    rubAround(v->faceTarget()->getPosition(), V::kTubeNozzle, 1);
    EXPECT_EQ(v->toolInHand(), V::None);
    EXPECT_EQ(v->fillProgressCalls(), 10);
    release();
}

TEST_F(HospitalPaintingTest, CanvasesAreMadeOnceForTheWholeTreatment) {
    eng::RenderTexture* const canvases[4] = {v->legWoundCanvas(), v->faceWoundCanvas(), v->legCoverCanvas(),
                                             v->faceCoverCanvas()};
    ointmentLeg();
    ointmentFace();
    cottonLeg();
    cottonFace();
    creamLeg();
    creamFace();
    bandageLeg();
    plaster();
    EXPECT_EQ(v->fillProgressCalls(), 12);
    EXPECT_EQ(v->legWoundCanvas(), canvases[0]);
    EXPECT_EQ(v->faceWoundCanvas(), canvases[1]);
    EXPECT_EQ(v->legCoverCanvas(), canvases[2]);
    EXPECT_EQ(v->faceCoverCanvas(), canvases[3]);
    int renderTextures = 0;
    for (const auto& child : v->closeUpLayer()->getChildren())
        renderTextures += dynamic_cast<eng::RenderTexture*>(child.get()) != nullptr;
    EXPECT_EQ(renderTextures, 4);
}

}  // namespace
