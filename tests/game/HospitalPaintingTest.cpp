// The Hospital's painting tools: the ointment bottle, the cotton and the cream tube, counted
// moves, sample rectangles, stamping along the finger's path, and what the erased canvases
// show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "game/toolkit/ParticleSetup.h"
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
    // Not erased, on the cover picture and the ointment, clear of both strokes: the canvas's
    // clean leg shows, not the ointment.
    const eng::Vec2 covered = v->legOintment()->getPosition() + eng::Vec2(0, 45 + 3);
    ASSERT_EQ(alphaAt(v->legCoverCanvas(), int(covered.x), int(covered.y) - 3), 255);
    EXPECT_NE(pixel(a, covered), pixel(b, covered));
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

// The pieces the painting tools work on, as the scene builds them.
TEST_F(HospitalPaintingTest, PaintingPiecesAndCanvasesStandAsBuilt) {
    struct Piece {
        const char* what;
        eng::Sprite* sprite;
        const char* file;
        eng::Vec2 at;
        int z;
        float scale;
    };
    const Piece pieces[] = {
        {"leg ointment", v->legOintment(), "Ointment-on-Leg-Purple.png", {681.747925f, 459.794800f}, 43, 0.8f},
        {"leg stamp", v->legOintmentStamp(), "Ointment-on-Leg-Purple.png", {681.747925f, 459.794800f}, 0, 0},
        {"leg wound 1", v->legWound(1), "Lag_Injury-1.png", {694.718201f, 443.825195f}, 44, 1},
        {"leg wound 2", v->legWound(2), "Lag_Injury-2.png", {691.637756f, 461.821411f}, 44, 1},
        {"face wound 1", v->faceWound(1), "Injury-on-Face-1.png", {516.863831f, 790.297668f}, 100, 0.9f},
        {"face wound 2", v->faceWound(2), "Injury-on-Face-2.png", {516.863831f, 810}, 100, 0.9f},
        {"face ointment", v->faceOintment(), "Ointment-Purple-on-face.png", {526.834045f, 786}, 44, 0.82f},
        {"face stamp", v->faceOintmentStamp(), "Ointment-Purple-on-face.png", {526.834045f, 786}, 0, 0.77f},
        {"face cream", v->faceCream(), "Ointment-blue-on-Face.png", {526.834045f, 786}, 0, 0.82f},
    };
    for (const Piece& p : pieces) {
        ASSERT_NE(p.sprite, nullptr) << p.what;
        EXPECT_EQ(p.sprite->getFileName(), p.file) << p.what;
        EXPECT_EQ(p.sprite->getParent(), v->closeUpLayer()) << p.what;
        EXPECT_EQ(p.sprite->getPosition(), p.at) << p.what;
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z) << p.what;
        EXPECT_FLOAT_EQ(p.sprite->getScale(), p.scale) << p.what;
    }
    // Of each pair of cover pictures the first went into its canvas and hid; the second waits.
    for (const char* cover : {"Dumy_LEG_R.png", "Face_new.png"}) {
        int shown = 0;
        for (eng::Sprite* s : h.spritesShowing(cover)) shown += s->isVisible();
        EXPECT_EQ(h.spritesShowing(cover).size(), 2u) << cover;
        EXPECT_EQ(shown, 1) << cover;
    }
    for (eng::Sprite* s : h.spritesShowing("Dumy_LEG_R.png")) {
        EXPECT_FLOAT_EQ(s->getScaleX(), 0.9f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 0.85f);
    }
    // The covers start whole: a clean leg over the ointment, a clean face.
    EXPECT_EQ(alphaAt(v->legCoverCanvas(), 681, 459), 255);
    EXPECT_EQ(alphaAt(v->faceCoverCanvas(), 523, 795), 255);
    EXPECT_EQ(alphaAt(v->legWoundCanvas(), 694, 443), 0);
    EXPECT_EQ(alphaAt(v->faceWoundCanvas(), 516, 790), 0);

    struct Canvas {
        eng::RenderTexture* canvas;
        int z;
    };
    for (const Canvas& c : {Canvas{v->legWoundCanvas(), 40}, Canvas{v->faceWoundCanvas(), 40},
                            Canvas{v->legCoverCanvas(), 43}, Canvas{v->faceCoverCanvas(), 51}}) {
        EXPECT_EQ(c.canvas->getParent(), v->closeUpLayer());
        EXPECT_EQ(c.canvas->getLocalZOrder(), c.z);
    }
    EXPECT_EQ(v->legWoundCanvas()->getSprite()->getBlendFunc(), eng::BlendFunc::straightAlpha());
    // Each cover canvas lies above the picture of its own z that it hides.
    auto indexIn = [&](eng::Node* n) {
        const auto& kids = v->closeUpLayer()->getChildren();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == n) return int(i);
        return -1;
    };
    EXPECT_GT(indexIn(v->legCoverCanvas()), indexIn(v->legOintment()));

    eng::Sprite* e = v->eraser();
    EXPECT_EQ(e->getFileName(), V::kMarker);
    EXPECT_EQ(e->getParent(), static_cast<eng::Node*>(v));
    EXPECT_EQ(e->getLocalZOrder(), -100);
    EXPECT_EQ(e->getBlendFunc(), eng::BlendFunc::eraser());
    EXPECT_EQ(v->faceWipeMarker()->getBoundingBox().size, e->getBoundingBox().size);
}

// The eraser steps from the finger's current point towards its previous one, one stamp per
// point, in the close-up layer's coordinates (so 560 points up in the face view).
TEST_F(HospitalPaintingTest, StampsStepFromCurrentTowardsPreviousInCloseUpPoints) {
    ointmentLeg();
    ASSERT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    pick(V::Bottle);
    const eng::Vec2 a = v->faceTarget()->getPosition() - V::kBottleNozzle + eng::Vec2(-5, 2);
    const eng::Vec2 b = a + eng::Vec2(10.5f, 0);
    moveFinger(a);
    const int counted = v->faceOintmentMoves();
    moveFinger(b);
    ASSERT_EQ(v->faceOintmentMoves(), counted + 1);
    const eng::Vec2 lift{0, 560};
    const eng::Vec2 current = b + lift, previous = a + lift;
    const eng::Vec2 last = current + V::kBottleStamp + (previous - current) * (9.0f / 10.5f);
    EXPECT_NEAR(v->eraser()->getPositionX(), last.x, 0.01);
    EXPECT_NEAR(v->eraser()->getPositionY(), last.y, 0.01);
    // Erased on the face, where the face lies in the layer.
    const eng::Vec2 mid = current + V::kBottleStamp + eng::Vec2(-5, 0);
    EXPECT_EQ(alphaAt(v->faceCoverCanvas(), int(mid.x), int(mid.y)), 0);
    release();
}

// The end of the ointment on the leg: what goes into the wound canvases, what is cleared, and
// the timed steps after it.
TEST_F(HospitalPaintingTest, BottleLegEndFillsTheWoundCanvasesAndClearsTheCover) {
    pick(V::Bottle);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, V::kLegOintmentMoves);
    ASSERT_TRUE(v->ointmentDoneOnLeg());
    EXPECT_FLOAT_EQ(v->legOintmentStamp()->getScale(), 0.9f);
    EXPECT_GT(alphaAt(v->legWoundCanvas(), 681, 420), 0);  // the ointment, clear of the wound
    EXPECT_GT(alphaAt(v->legWoundCanvas(), 694, 443), 0);
    EXPECT_GT(alphaAt(v->faceWoundCanvas(), 516, 790), 0);
    EXPECT_EQ(alphaAt(v->faceWoundCanvas(), 526, 760), 0);  // the face ointment comes later
    const eng::Image cover = v->legCoverCanvas()->newImage();
    EXPECT_TRUE(std::all_of(cover.pixels.begin(), cover.pixels.end(), [](uint32_t p) { return (p >> 24) == 0; }));
    for (bool b : v->legSamples()) EXPECT_FALSE(b);
    EXPECT_FLOAT_EQ(v->legOintment()->getScale(), 0.0f);
    EXPECT_EQ(v->legOintment()->getOpacity(), 0);
    EXPECT_EQ(v->particles()->pendingPoint(), v->legOintmentStamp()->getPosition());
    for (SkeletonNode* g : {v->girl(), v->girlShadow()}) {
        EXPECT_EQ(g->getCurrentAnimationName(1), "Idle_No_movement_EB");
        EXPECT_EQ(g->getCurrentAnimationName(0), "");
    }
    EXPECT_EQ(v->handTool(V::Bottle)->getPosition(), eng::Vec2(589.029755f, 492.706787f));
    release();
    EXPECT_TRUE(v->handTool(V::Bottle)->isVisible());
    EXPECT_FALSE(v->restTool(V::Bottle)->isVisible());
    h.advance(1.05);
    EXPECT_FALSE(v->handTool(V::Bottle)->isVisible());
    EXPECT_TRUE(v->restTool(V::Bottle)->isVisible());
    EXPECT_FALSE(v->faceHint()->isVisible());
    h.advance(1.4);
    EXPECT_TRUE(v->faceHint()->isVisible());
}

TEST_F(HospitalPaintingTest, BottleFaceEndStampsTheFaceOintment) {
    ointmentLeg();
    EXPECT_EQ(alphaAt(v->faceWoundCanvas(), 526, 760), 0);
    pick(V::Bottle);
    rubAround(v->faceTarget()->getPosition(), V::kBottleNozzle, V::kFaceOintmentMoves);
    ASSERT_EQ(v->toolInHand(), V::None);
    EXPECT_FLOAT_EQ(v->faceOintmentStamp()->getScale(), 0.9f);
    EXPECT_GT(alphaAt(v->faceWoundCanvas(), 526, 760), 0);
    EXPECT_EQ(alphaAt(v->faceCoverCanvas(), 523, 795), 0);
    for (bool b : v->faceSamples()) EXPECT_FALSE(b);
    EXPECT_EQ(v->faceOintment()->getPosition(), V::kPark);
    EXPECT_EQ(v->handTool(V::Bottle)->getPosition(), eng::Vec2(426, 256.162140f));
    EXPECT_EQ(timesPlayed("Girl_Wonder.mp3"), 2u);
    release();
    h.advance(1.05);
    EXPECT_LT(v->plate()->getPositionX(), 0.0f);  // out, and back with the cotton
    EXPECT_FALSE(v->legHint()->isVisible());
    h.advance(1.4);
    EXPECT_TRUE(v->legHint()->isVisible());
    EXPECT_GT(v->plate()->getPositionX(), 0.0f);
}

// Each rubbing sound comes again only once its gate has reopened, after the tool's own interval.
TEST_F(HospitalPaintingTest, RubbingSoundsWaitForTheirOwnIntervals) {
    auto check = [&](const char* sound, double interval, eng::Vec2 finger) {
        SCOPED_TRACE(sound);
        const size_t before = timesPlayed(sound);
        moveFinger(finger);
        EXPECT_EQ(timesPlayed(sound), before + 1);
        h.advance(interval - 0.06);
        moveFinger(finger + eng::Vec2(1.5f, 0));
        EXPECT_EQ(timesPlayed(sound), before + 1);
        h.advance(0.08);
        moveFinger(finger);
        EXPECT_EQ(timesPlayed(sound), before + 2);
    };
    pick(V::Bottle);
    check("liquid Drop.mp3", 0.39, v->legOintment()->getPosition() - V::kBottleNozzle);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, V::kLegOintmentMoves);
    release();
    h.advance(2.5);
    ointmentFace();
    pick(V::Cotton);
    check("cotton rub.mp3", 0.55, v->legTarget()->getPosition() - V::kCottonInHand);
    release();
    cottonLeg();
    cottonFace();
    pick(V::Tube);
    check("cream.mp3", 0.31, v->legTarget()->getPosition() - V::kTubeNozzle);
    release();
}

// The tube lays a fresh clean leg (and face) on its canvas once, on its first move there; on
// the face, moves count whatever their length.
TEST_F(HospitalPaintingTest, TubeRedrawsTheCoversOnceAndCountsShortMovesOnTheFace) {
    ointmentLeg();
    ointmentFace();
    cottonLeg();
    cottonFace();
    EXPECT_EQ(alphaAt(v->legCoverCanvas(), 681, 459), 0);
    pick(V::Tube);
    moveFinger({900, 700});  // away from both targets
    EXPECT_EQ(alphaAt(v->legCoverCanvas(), 681, 459), 255);
    for (eng::Sprite* s : h.spritesShowing("Dumy_LEG_R.png")) EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(v->legCream()->getScale(), 0.0f);
    wipeSamples(V::legSampleRects(), V::kTubeLegStamp);
    ASSERT_TRUE(v->creamDoneOnLeg());
    EXPECT_EQ(alphaAt(v->legCoverCanvas(), 681, 459), 0);
    EXPECT_EQ(v->legTarget()->getPosition(), V::kPark);
    EXPECT_TRUE(v->handTool(V::Tube)->isVisible());
    h.advance(1.05);
    EXPECT_FLOAT_EQ(v->legCream()->getScale(), 1.0f);
    EXPECT_FALSE(v->handTool(V::Tube)->isVisible());
    release();
    h.advance(1.5);
    ASSERT_EQ(v->closeUpLayer()->getPosition(), V::kFaceView);
    // Still hidden: no second clean leg on the canvas.
    pick(V::Tube);
    moveFinger({900, 700});
    EXPECT_EQ(alphaAt(v->legCoverCanvas(), 681, 459), 0);
    EXPECT_EQ(alphaAt(v->faceCoverCanvas(), 523, 795), 0);
    const eng::Vec2 at = v->faceTarget()->getPosition() - V::kTubeNozzle;
    moveFinger(at);
    EXPECT_EQ(alphaAt(v->faceCoverCanvas(), 510, 760), 255);  // the clean face, clear of the stroke
    const eng::Image before = v->faceCoverCanvas()->newImage();
    const int counted = v->faceCreamMoves();
    moveFinger(at + eng::Vec2(0.3f, 0.4f));
    EXPECT_EQ(v->faceCreamMoves(), counted + 1);
    EXPECT_TRUE(v->faceCoverCanvas()->newImage().pixels == before.pixels);
    release();
}

// Letting go keeps every bit of progress: the count, the samples and the canvases.
TEST_F(HospitalPaintingTest, ReleasingKeepsCountsSamplesAndCanvases) {
    pick(V::Bottle);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, 10);
    const eng::Image cover = v->legCoverCanvas()->newImage();
    release();
    h.advance(1);
    EXPECT_EQ(v->legOintmentMoves(), 10);
    EXPECT_TRUE(v->legCoverCanvas()->newImage().pixels == cover.pixels);
    pick(V::Bottle);
    rubAround(v->legOintment()->getPosition(), V::kBottleNozzle, V::kLegOintmentMoves - 10);
    EXPECT_TRUE(v->ointmentDoneOnLeg());
    release();
    h.advance(2.5);
    ointmentFace();
    pick(V::Cotton);
    wipeSamples(V::legSampleRects(), V::kCottonStamp, 7);
    const std::array<bool, 15> samples = v->legSamples();
    release();
    EXPECT_TRUE(v->legSamples() == samples);
    pick(V::Cotton);
    wipeSamples(V::legSampleRects(), V::kCottonStamp);
    EXPECT_TRUE(v->cottonDoneOnLeg());
    // The rest cotton is back on the plate at once, ready for the face.
    EXPECT_TRUE(v->restTool(V::Cotton)->isVisible());
    EXPECT_FALSE(v->handTool(V::Cotton)->isVisible());
    EXPECT_FLOAT_EQ(v->legOintmentStamp()->getScale(), 0.0f);
    EXPECT_EQ(v->legOintmentStamp()->getPosition(), V::kPark);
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
