// The painting tools (ointment bottle, cotton, cream tube) and the four canvases they erase:
// each stroke reveals what lies under a canvas, and fixed sample rectangles or counted moves
// tell when an area is done. Pixels are never read back for that. The stamping is the erase
// canvas's whole-point stroke: a move of under one point draws nothing.
#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

eng::Vec2 design(eng::Vec2 p) { return layout::point(p.x, p.y); }

// The corners become the rectangles' origins. Taking the array by reference lets the compiler
// reject a table that doesn't hold exactly fifteen points.
std::array<eng::Rect, 15> boxesAt(const eng::Vec2 (&corners)[15], float width, float height) {
    std::array<eng::Rect, 15> out;
    for (int i = 0; i < 15; ++i) out[i] = eng::Rect(corners[i].x, corners[i].y, width, height);
    return out;
}

}  // namespace

// The table is built on the first call and then shared by reference. Its values are plain design
// numbers: no layout conversion happens here.
const std::array<eng::Rect, 15>& P2_Docter_view::legSampleRects() {
    static const std::array<eng::Rect, 15> rects = [] {
        const eng::Vec2 corners[15] = {
            {677.694763f, 411.886017f}, {713.687134f, 418.857513f}, {729.575684f, 442.852448f},
            {729.575684f, 471.792267f}, {724.711853f, 493.760620f}, {706.715637f, 500.732117f},
            {683.693481f, 501.704865f}, {658.725769f, 497.732727f}, {647.701050f, 483.708679f},
            {639.756836f, 452.823303f}, {639.756836f, 429.801147f}, {670.723267f, 455.822662f},
            {699.744141f, 460.767578f}, {684.666260f, 442.852448f}, {720.658630f, 459.794800f}};
        return boxesAt(corners, 5, 1);
    }();
    return rects;
}

// Marks come from faceWipeMarker_, a child of the scene layer, so these corners lie around y 187
// to 265, whereas the face pictures sit near y 786 in the close-up's own coordinates.
const std::array<eng::Rect, 15>& P2_Docter_view::faceSampleRects() {
    static const std::array<eng::Rect, 15> rects = [] {
        const eng::Vec2 corners[15] = {
            {489.139954f, 265.160217f}, {506.974030f, 265.160217f}, {519.944275f, 265.160217f},
            {547.019653f, 264.106384f}, {490.112732f, 246.191254f}, {516.053223f, 246.191254f},
            {537.940491f, 239.138702f}, {555.936646f, 239.138702f}, {490.112732f, 223.169098f},
            {512.0f, 215.224823f},      {523.024719f, 200.227997f}, {544.911987f, 187.257751f},
            {562.908142f, 207.199493f}, {536.967712f, 220.169724f}, {546.046875f, 234.193787f}};
        return boxesAt(corners, 1, 1);
    }();
    return rects;
}

// Copies at most fifteen marks. With fewer samples the remaining flags stay false; surplus ones
// are ignored.
std::array<bool, 15> P2_Docter_view::flagsOf(const SampleAreas& samples) {
    std::array<bool, 15> out{};
    for (size_t i = 0; i < out.size() && i < samples.size(); ++i) out[i] = samples.marked()[i];
    return out;
}

// ---------------------------------------------------------------------------------------------
// Ointment bottle

void P2_Docter_view::bottle_sound_on() { bottleSound_->reopen(); }

// The leg wins if the nozzle touches both areas. Its test uses the ointment picture itself, which
// bottleLegDone parks, so afterwards only the face part can be reached.
void P2_Docter_view::moveBottle(eng::Touch* touch) {
    // Has to come before the box is read, or the test would use the place of the previous move.
    bottleNozzle_->setPosition(touchPoint_ + design(kBottleNozzle));
    const eng::Rect nozzle = bottleNozzle_->getBoundingBox();
    const bool onLeg = nozzle.intersectsRect(legOintment_->getBoundingBox());
    if (!onLeg && !nozzle.intersectsRect(faceTarget_->getBoundingBox())) return;

    (onLeg ? legArrows_ : faceArrows_)[Bottle]->setPosition(kPark);
    bottleSound_->play();
    if (onLeg) {
        // Counts moves that hit, not the area uncovered: a move too short to draw anything still
        // brings the end nearer.
        ++legOintmentCount_;
        legCoverCanvas_->stroke(touch, kBottleStamp);
        if (legOintmentCount_ >= kLegOintmentMoves) bottleLegDone();
    } else {
        ++faceOintmentCount_;
        faceCoverCanvas_->stroke(touch, kBottleStamp);
        // The count rises by one at a time, so equality is met on a single move and the ending
        // can't start again on a later one.
        if (faceOintmentCount_ == kFaceOintmentMoves) bottleFaceDone();
    }
}

// Hands over from leg to face: the leg's ointment and the first wounds are moved into the wound
// canvases for the cotton to wipe later, the bottle is put down, and the close-up turns to the
// face.
void P2_Docter_view::bottleLegDone() {
    // The stamp was built at scale 0, so it must grow before setRenderTexture draws it, or nothing
    // would reach the canvas. The wound is drawn after it and so lies over the ointment.
    legOintmentStamp_->setScale(layout::scale(0.9));
    setRenderTexture();
    setRenderTexture_injury_remove();
    setRenderTexture_injury_remove_face();
    settingShow();
    tool_ = None;
    hand_[Bottle]->setPosition(layout::point(589.029755, 492.706787));
    timing::hideAfter(hand_[Bottle].get(), 1);
    timing::showAfter(rest_[Bottle].get(), 1);
    slideCloseUp(1.5f, kFaceView);
    faceTargetBack(0.8f);
    timing::showAfter(faceHint_.get(), 2.4f);
    ointmentDoneLeg_ = true;
    clearRenderTexture_oinment();
    // Parking also switches off the leg test in moveBottle, which compares the nozzle with this
    // picture's box.
    legOintment_->setPosition(kPark);
    legOintment_->setScale(0);
    legOintment_->setOpacity(0);
    burst(legOintmentStamp_->getPosition());
    // Girl and shadow get the same reset and the same looping idle, which keeps the shadow in step
    // with her.
    for (SkeletonNode* g : {girlShadow_.get(), girl_.get()}) {
        g->setToSetupPose();
        g->clearTracks();
        g->addAnimation(1, kGirlIdle, true, 0);
    }
    fillProgress();
    playEffect("Girl_Wonder.mp3");
}

void P2_Docter_view::bottleFaceDone() {
    // The burst reads the target's position, so it must come before the target is parked.
    burst(faceTarget_->getPosition());
    settingShow();
    faceTarget_->setPosition(kPark);
    tool_ = None;
    hand_[Bottle]->setRotation(100);
    faceOintmentStamp_->setScale(layout::scale(0.9));
    setRenderTexture_face();
    hand_[Bottle]->setPosition(layout::point(426, 256.162140));
    timing::hideAfter(hand_[Bottle].get(), 1);
    timing::showAfter(rest_[Bottle].get(), 1);
    // The plate waits one second, leaves in 0.1, stays away for another and returns in 0.2, so it
    // is back after 2.3 seconds. The bottle vanishes at 1 and the cotton grows at 2, while the
    // plate is out of view; the hint follows at 2.4.
    plateOutAndBack();
    slideCloseUp(1.5f, {0, 0});
    timing::scaleAfter(rest_[Bottle].get(), 1, 0, 0);
    timing::scaleAfter(rest_[Cotton].get(), 2, POSX(), POSY());
    playEffect("THIS WILL REALLY HELP HER .mp3");
    timing::showAfter(legHint_.get(), 2.4f);
    clearRenderTexture_oinment_face();
    faceOintment_->setPosition(kPark);
    playEffect("Girl_Wonder.mp3");
    fillProgress();
}

// ---------------------------------------------------------------------------------------------
// Cotton

void P2_Docter_view::cotturn_sound_call() { cottonSound_->reopen(); }

// Tests the whole cotton picture against the two targets, the leg first. Since cottonLegDone parks
// the leg target, the same tool then goes on to the face.
void P2_Docter_view::moveCotton(eng::Touch* touch) {
    const eng::Rect cotton = hand_[Cotton]->getBoundingBox();
    const bool onLeg = cotton.intersectsRect(legTarget_->getBoundingBox());
    if (!onLeg && !cotton.intersectsRect(faceTarget_->getBoundingBox())) return;

    if (onLeg) legArrows_[Cotton]->setPosition(kPark);
    else {
        faceArrows_[Cotton]->setPosition(kPark);
        hideHints();
    }
    cottonSound_->play();
    if (onLeg) {
        legWoundCanvas_->stroke(touch, kCottonStamp);
        // Must follow the stroke, because the box being read is that of the brush the canvas draws
        // with.
        legSamples_.mark(eraser_->getBoundingBox());
        if (legSamples_.complete()) cottonLegDone();
    } else {
        // On the face a separate marker in the scene layer is placed under the cotton and does the
        // marking, since the face samples are not given in the close-up's coordinates.
        faceWipeMarker_->setPosition(touchPoint_ + design(kCottonStamp));
        faceWoundCanvas_->stroke(touch, kCottonStamp);
        faceSamples_.mark(faceWipeMarker_->getBoundingBox());
        if (faceSamples_.complete()) cottonFaceDone();
    }
}

void P2_Docter_view::cottonLegDone() {
    burst(layout::point(683.693481, 470.738434));
    tool_ = None;
    hand_[Cotton]->setVisible(false);
    rest_[Cotton]->setVisible(true);
    slideCloseUp(2, kFaceView);
    faceTargetBack(0.8f);
    legOintmentStamp_->setScale(0);
    legOintmentStamp_->setPosition(kPark);
    legTarget_->setPosition(kPark);
    // The fifteen samples are small and leave gaps between them, so bits of ointment and wound can
    // remain when they are complete. Clearing the canvas removes these remains at once.
    legWoundCanvas_->clearAll();
    cottonDoneLeg_ = true;
    settingShow();
    timing::showAfter(faceHint_.get(), 2.4f);
    fillProgress();
}

// Ends the cotton for good: its resting picture shrinks away after one second and the tube grows
// after two, while the close-up returns to the leg.
void P2_Docter_view::cottonFaceDone() {
    settingShow();
    burst(faceTarget_->getPosition());
    faceTarget_->setPosition(kPark);
    tool_ = None;
    hand_[Cotton]->setVisible(false);
    rest_[Cotton]->setVisible(true);
    faceOintmentStamp_->setPosition(kPark);
    faceOintmentStamp_->setScale(0);
    faceOintmentStamp_->setVisible(false);
    faceWoundCanvas_->clearAll();
    slideCloseUp(2, {0, 0});
    timing::scaleAfter(rest_[Cotton].get(), 1, 0, 0);
    timing::scaleAfter(rest_[Tube].get(), 2, LayoutScale(), LayoutScale());
    timing::showAfter(legHint_.get(), 2.4f);
    // The leg samples still hold the marks of the cotton's wiping. Without this reset they would
    // count as complete, and the tube's first stroke on the leg would finish that step.
    clearRenderTexture_oinment();
    playEffect("Girl_Wonder2.mp3");
    fillProgress();
}

// ---------------------------------------------------------------------------------------------
// Cream tube

void P2_Docter_view::cream_sound_call() { creamSound_->reopen(); }

void P2_Docter_view::moveTube(eng::Touch* touch) {
    tubeNozzle_->setPosition(touchPoint_ + design(kTubeNozzle));
    // Runs ahead of the hit test, so the leg's second cover is on the canvas before a stroke can
    // erase it, wherever the tube is first moved.
    setRenderTexture_tube();
    const eng::Rect nozzle = tubeNozzle_->getBoundingBox();
    // Picking the tube brings the leg target back, also during the face part: the step flag,
    // not the target alone, keeps the leg part from running twice.
    const bool onLeg = !creamDoneLeg_ && nozzle.intersectsRect(legTarget_->getBoundingBox());
    // A move that misses both areas ends here, with no sound, stroke or count; the cover drawn
    // above stays.
    if (!onLeg && !nozzle.intersectsRect(faceTarget_->getBoundingBox())) return;

    creamSound_->play();
    if (onLeg) {
        legCream_->setScale(1);
        legArrows_[Tube]->setPosition(kPark);
        legCoverCanvas_->stroke(touch, kTubeLegStamp);
        legSamples_.mark(eraser_->getBoundingBox());
        if (legSamples_.complete()) tubeLegDone();
        return;
    }
    ++faceCreamCount_;
    // Once is enough: a reorder on every move would resort the close-up every frame.
    if (faceCream_->getLocalZOrder() != 44) closeUp_->reorderChild(faceCream_.get(), 44);
    // The cover has to be in the canvas before the stroke below, since the stroke uncovers the
    // cream by erasing it.
    setRenderTexture_tube_face();
    hideHints();
    faceArrows_[Tube]->setPosition(kPark);
    faceCoverCanvas_->stroke(touch, kTubeFaceStamp);
    // The face part ends by number of moves; its samples are not marked here, unlike in the leg
    // part, which waits for all its sample areas.
    if (faceCreamCount_ >= kFaceCreamMoves) tubeFaceDone();
}

void P2_Docter_view::tubeLegDone() {
    burst(legTarget_->getPosition());
    settingShow();
    playEffect("cream.mp3");
    legCream_->runAction(eng::ScaleTo::create(1, 1).get());
    tool_ = None;
    timing::hideAfter(hand_[Tube].get(), 1);
    timing::showAfter(rest_[Tube].get(), 1);
    slideCloseUp(1.5f, kFaceView);
    faceTargetBack(0.8f);
    legTarget_->setPosition(kPark);
    timing::showAfter(faceHint_.get(), 2.4f);
    creamDoneLeg_ = true;
    // Drops what is left of the leg cover, so the cream shows whole, and empties the face canvas
    // and its marks before the face part begins.
    clearRenderTexture_oinment();
    clearRenderTexture_oinment_face();
    fillProgress();
}

// The face target is not parked here, unlike in the bottle's and cotton's endings: movePlaster
// tests against it, and moveRoll doesn't bring it back.
void P2_Docter_view::tubeFaceDone() {
    burst(faceTarget_->getPosition());
    fillProgress();
    settingShow();
    hand_[Tube]->setRotation(30);
    hand_[Tube]->setPosition(layout::point(433, 278.130463));
    tool_ = None;
    timing::hideAfter(hand_[Tube].get(), 1);
    timing::showAfter(rest_[Tube].get(), 1);
    plateOutAndBack();
    slideCloseUp(1.5f, {0, 0});
    timing::scaleAfter(rest_[Tube].get(), 1, 0, 0);
    // The roll appears at 2.4 seconds, just after the plate has returned at 2.3.
    timing::scaleAfter(rest_[Roll].get(), 2.4f, LayoutScale(), LayoutScale());
    timing::showAfter(legHint_.get(), 2.4f);
    clearRenderTexture_oinment_face();
    settingShow();
    playEffect("Girl_Wonder2.mp3");
}

// ---------------------------------------------------------------------------------------------
// Canvas operations

void P2_Docter_view::setRenderTexture() { legWoundCanvas_->draw(legOintmentStamp_.get()); }
// Plain drawing leaves the stamp picture itself in the scene, so cottonFaceDone has to park and
// hide it.
void P2_Docter_view::setRenderTexture_face() { faceWoundCanvas_->draw(faceOintmentStamp_.get()); }
// The wound changes from a picture into canvas pixels, which is what lets the cotton wipe it away.
void P2_Docter_view::setRenderTexture_injury_remove() { legWoundCanvas_->drawThenHide(legWound1_.get()); }
void P2_Docter_view::setRenderTexture_injury_remove_face() { faceWoundCanvas_->drawThenHide(faceWound1_.get()); }
void P2_Docter_view::setRenderTexture_oinment() { legCoverCanvas_->drawThenHide(legCover1_.get()); }
// Despite the name, this paints the first face cover, not the cream.
void P2_Docter_view::setRenderTexture_cream() { faceCoverCanvas_->drawThenHide(faceCover1_.get()); }
// The tube calls these on every move: once the picture is hidden, not even the canvas is touched.
void P2_Docter_view::setRenderTexture_tube() { legCoverCanvas_->drawThenHide(legCover2_.get()); }
void P2_Docter_view::setRenderTexture_tube_face() { faceCoverCanvas_->drawThenHide(faceCover2_.get()); }

// Pixels and marks are cleared together, because the leg samples are shared by cotton and tube and
// old marks would count for the next tool.
void P2_Docter_view::clearRenderTexture_oinment() {
    legCoverCanvas_->clearAll();
    legSamples_.reset();
}

void P2_Docter_view::clearRenderTexture_oinment_face() {
    faceCoverCanvas_->clearAll();
    faceSamples_.reset();
}
