// The build of the Hospital scene: the scene layer's tools and markers, the close-up layer
// with the girl, and the painting pieces with their four canvases.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

// A design x of the plate's side, which keeps its place on tall screens by moving left.
float plateX(double designX) { return layout::x(designX) - static_cast<float>(I5_Width); }

// One cycle lasts a second: half a second to one scale, half a second to the other. Both are
// absolute scales, so the second must equal the node's resting scale, as the callers pass it, or
// the node would change size for good.
eng::RefPtr<eng::RepeatForever> pulse(float to, float back) {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.5f, to).get(), eng::ScaleTo::create(0.5f, back).get()}).get());
}

}  // namespace

// Gives the step code a picture whose bounding box serves as a hit area. The scale goes through
// the layout, so 1.5 makes the box half as large again and 0 shrinks it to a point.
eng::RefPtr<eng::Sprite> P2_Docter_view::marker(eng::Node* parent, eng::Vec2 at, int z, float scale) {
    eng::RefPtr<eng::Sprite> m = createSprite(parent, kMarker, at, z);
    m->setScale(layout::scale(scale));
    return m;
}

// Takes a position already converted by the layout, unlike handHint. The pulse starts at once
// while the arrow is still hidden, so showing it later needs nothing but setVisible. As a child of
// the close-up, it slides along with the girl.
eng::RefPtr<eng::Sprite> P2_Docter_view::arrow(eng::Vec2 at, float rotation) {
    eng::RefPtr<eng::Sprite> a = createSprite(closeUp_.get(), "arrow1.png", at, 500);
    a->setScale(LayoutScale());
    a->setRotation(rotation);
    a->setVisible(false);
    a->runAction(pulse(layout::scale(1.1), LayoutScale()).get());
    return a;
}

// The goal comes in design units and is converted here, so callers must not convert it first. The
// loop runs from the start, hidden; a later showAfter therefore reveals the hand at whatever point
// of the loop it has reached.
eng::RefPtr<eng::Sprite> P2_Docter_view::handHint(eng::Vec2 goal) {
    eng::RefPtr<eng::Sprite> h =
        createSprite(this, "Common_Indication_Hand.png", layout::point(kHintHome.x, kHintHome.y), 100);
    h->setScale(LayoutScale());
    h->setVisible(false);
    // Each later sweep starts from the whole-point home, a fraction off the place it was built at.
    const eng::Vec2 loopHome = layout::point(329, 225);
    // One round takes three seconds: a one-second sweep to the goal, an instant jump home and
    // fade-out, a second of waiting and a second of fading in. The jump and the fade take no time,
    // so the hand isn't seen travelling back.
    h->runAction(eng::RepeatForever::create(
                     eng::Sequence::create({eng::MoveTo::create(1, layout::point(goal.x, goal.y)).get(),
                                            eng::MoveTo::create(0, loopHome).get(), eng::FadeOut::create(0).get(),
                                            eng::DelayTime::create(1).get(), eng::FadeIn::create(1).get()})
                         .get())
                     .get());
    return h;
}

// These pieces hang on the scene layer, so sliding the close-up leaves them in place. Build them
// before buildTools, which hands the rest and in-hand pictures to the tray, and before
// buildCanvases, which passes the eraser on as the brush.
bool P2_Docter_view::buildScenePieces() {
    const float s = LayoutScale();
    girlMarker_ = createSprite(this, "Indication2.png",
                               layout::point(isIphone5 ? 635.818848 : 601.818848, 327.984802), 100);
    girlMarker_->setScale(s);
    girlMarker_->runAction(pulse(layout::scale(0.8), s).get());

    // Starts well left of the spot it returns to in plateOutAndBack: design x -300 here against
    // 173 there, both shifted by the same width.
    plate_ = createSprite(this, "p2_Plate.png", {plateX(-300), layout::y(244.164658)}, 1);
    plate_->setScale(s);

    // A resting tool is built at scale 0 and so can't be seen; the end of the preceding step grows
    // it, as pluckerDone does for the bottle and bottleFaceDone for the cotton.
    auto rest = [&](int tool, const char* picture, double x, double y, int z) {
        rest_[tool] = createSprite(this, picture, {plateX(x), layout::y(y)}, z);
        rest_[tool]->setScale(0);
    };
    // In-hand pictures wait off screen until the first move puts them under the finger.
    auto hand = [&](int tool, const char* picture, int z, bool hidden) {
        hand_[tool] = createSprite(this, picture, kPark, z);
        hand_[tool]->setScale(s);
        hand_[tool]->setVisible(!hidden);
    };

    rest(Plucker, "Plucker-Open.png", 238.490189, 283.075378, 5);
    hand(Plucker, "Plucker-Open.png", 5, true);
    pluckerTip_ = marker(this, kPark, -1, 1);
    // Slot 0 is left empty so that the index equals the number in the branch picture's name. The
    // same index ties together a thorn's hit point, its picture on the leg, its arrow and its copy
    // on the plate.
    const eng::Vec2 thornAt[5] = {{}, {699.744141f, 490.761230f}, {737.682068f, 463.766937f},
                                  {644.782776f, 471.792267f}, {650.781494f, 423.883484f}};
    const double plateThornX[5] = {0, 249.352753, 160, 300, 249.352753};
    for (int i = 1; i <= 4; ++i) {
        // At scale 0 the hit area is a mere point that the plucker's tip has to reach. It belongs
        // to the scene layer like the tip, so movePlucker can compare the two boxes directly.
        thornPoints_[i] = marker(this, layout::point(thornAt[i].x, thornAt[i].y), 0, 0);
        plateThorns_[i] = createSprite(this, "branch_" + std::to_string(i) + ".png",
                                       {plateX(plateThornX[i]), layout::y(285.101959)}, 1);
        plateThorns_[i]->setScale(s);
        plateThorns_[i]->setVisible(false);
    }

    rest(Bottle, "Ointment-Bottle-Blue.png", 228.438248, 346.953766, 1);
    hand(Bottle, "Ointment-Bottle-Blue_use.png", 1, true);
    hand_[Bottle]->setRotation(50);
    bottleNozzle_ = marker(this, kPark, -1, 1);
    // Both targets are moved about to switch steps on and off: parking one ends its part, and it
    // has to be brought back before a later tool can hit it.
    legTarget_ = marker(this, layout::point(kLegTargetAt.x, kLegTargetAt.y), -1, 1);
    faceTarget_ = marker(this, layout::point(kFaceTargetAt.x, kFaceTargetAt.y), -1, 1);

    rest(Cotton, "clean_Cotton.png", 252.433182, 307.070312, 1);
    hand(Cotton, "clean_Cotton.png", 100, false);
    rest(Tube, "tube.png", 251.460419, 300.098785, 1);
    hand(Tube, "tube.png", 1, true);
    tubeNozzle_ = marker(this, kPark, -100, 1.5f);
    rest(Roll, "fascia.png", 235.409760, 321.986053, 1);
    hand(Roll, "fascia.png", 1, true);
    rest(Plaster, "bandaid-on-Plate.png", 242.381256, 280.075989, 1);
    hand(Plaster, "bandaid-on-Plate.png", 1, false);

    legHint_ = handHint(kLegHintGoal);
    faceHint_ = handHint(kFaceHintGoal);

    // The four canvases share this one brush, and its blend function makes strokes remove pixels
    // instead of adding them. After a stroke on the leg, its box also marks the samples reached.
    eraser_ = marker(this, kPark, -100, 1);
    eraser_->setBlendFunc(eng::BlendFunc::eraser());
    faceWipeMarker_ = marker(this, kPark, -100, 1);
    return true;
}

// Everything here rides on the close-up layer. The girl must exist before the cream and the
// plaster, which are attached to her bones; if one of these skeleton pieces can't be built, the
// result is false.
bool P2_Docter_view::buildCloseUp() {
    const float s = LayoutScale();
    createSprite(closeUp_.get(), "P2_docter_Chair.png", layout::point(696.663696, 255.108292), 0);

    // The shadow is the same skeleton, tinted grey and set one design unit lower. Both share z 31,
    // so being added first is what puts it behind the girl.
    girlShadow_ = createSkeletonAnimation(closeUp_.get(), "Injured_girl.json", "Injured_girl.atlas", 0.9f,
                                          layout::point(645.861938, -221), 31);
    girl_ = createSkeletonAnimation(closeUp_.get(), "Injured_girl.json", "Injured_girl.atlas", 0.9f,
                                    layout::point(645.861938, -220), 31);
    if (!girl_ || !girlShadow_) {
        eng::log::error("P2_Docter_view: the girl \"Injured_girl\" could not be built");
        return false;
    }
    girlShadow_->setScale(0.9f * POSX(), 0.9f * POSY());
    girl_->setScale(0.9f * POSX(), 0.9f * POSY());
    girlShadow_->setColor({166, 166, 166});

    // Places of the visible thorn pictures, which differ a little from the hit points in
    // buildScenePieces. Moving a thorn means changing both tables.
    const eng::Vec2 legThornAt[5] = {{}, {692.772644f, 485.735291f}, {733.628906f, 441.798615f},
                                     {665.697266f, 455.822662f}, {656.780212f, 425.829010f}};
    const float legThornTurn[5] = {0, -55, 0, 50, -50};
    const eng::Vec2 arrowAt[5] = {{}, {722.604187f, 577.580750f}, {802.533264f, 462.794159f},
                                  {640.729553f, 554.639648f}, {591.929077f, 427.855591f}};
    const float arrowTurn[5] = {0, 0, 90, 0, -90};
    for (int i = 1; i <= 4; ++i) {
        legThorns_[i] = createSprite(closeUp_.get(), "branch_" + std::to_string(i) + ".png",
                                     layout::point(legThornAt[i].x, legThornAt[i].y), 50);
        legThorns_[i]->setScale(s);
        legThorns_[i]->setRotation(legThornTurn[i]);
        thornArrows_[i] = arrow(layout::point(arrowAt[i].x, arrowAt[i].y), arrowTurn[i]);
    }

    eng::RefPtr<eng::Sprite> bandagePicture = eng::Sprite::create("Fascia-on-Leg.png");
    bandage_ = eng::ProgressTimer::create(bandagePicture.get());
    bandage_->setType(eng::ProgressTimer::Type::Bar);
    // The bar changes along y only, at full width, starting from the edge at y 0. Each run in
    // moveRoll adds 33.33 percent to the current value, and the step ends once it passes 99.
    bandage_->setMidpoint({1, 0});
    bandage_->setBarChangeRate({0, 1});
    bandage_->setPercentage(0);
    bandage_->setPosition(layout::point(688.719421, 423.883484));
    bandage_->setScale(s);
    closeUp_->addChild(bandage_.get(), 60);

    // The plucker and the plaster get no entry here, which is why buildTools tests for an arrow
    // before handing it to the tray. The roll likewise has no face arrow.
    for (int tool : {Bottle, Cotton, Tube, Roll}) legArrows_[tool] = arrow(layout::point(687.746704, 538.792908), 0);
    for (int tool : {Bottle, Cotton, Tube, Plaster})
        faceArrows_[tool] = arrow(layout::point(466.928436, 766.297668), -100);

    legCream_ = SkeletonSprite::create("Ointment-on-Leg-Blue.png", girl_.get());
    faceBandaid_ = SkeletonSprite::create("bandaid-on-Face.png", girl_.get());
    if (!legCream_ || !faceBandaid_) {
        eng::log::error("P2_Docter_view: the cream or the plaster on the girl could not be built");
        return false;
    }
    legCream_->AttachBone("LEG_R", 0, -80);
    // With scaling by the bone switched off, the scale 0 set next hides the cream until moveTube
    // raises it to 1.
    legCream_->CanUpdateScaling(false);
    legCream_->setScale(0);
    faceBandaid_->AttachBone("Injury", 0, -25);
    faceBandaid_->CanUpdateScaling(false);
    faceBandaid_->setScale(0);
    return true;
}

// Layering carries the effect: ointment and cream lie under a cover canvas, and erasing that
// canvas uncovers them. Pictures at z 0 sit below the girl at 31 and wait there to be drawn into a
// canvas or raised.
bool P2_Docter_view::buildPainting() {
    eng::Node* c = closeUp_.get();
    auto picture = [&](const char* file, double x, double y, int z, float scale) {
        eng::RefPtr<eng::Sprite> p = createSprite(c, file, layout::point(x, y), z);
        p->setScale(layout::scale(scale));
        return p;
    };
    legOintment_ = picture("Ointment-on-Leg-Purple.png", 681.747925, 459.794800, 43, 0.8f);
    legOintmentStamp_ = picture("Ointment-on-Leg-Purple.png", 681.747925, 459.794800, 0, 0);
    legCover1_ = picture("Dumy_LEG_R.png", 650.781494, 263.133636, 0, 1);
    // Two equal covers are needed because drawing one into the canvas hides it: the first serves
    // the ointment, the second the cream tube.
    legCover2_ = picture("Dumy_LEG_R.png", 650.781494, 263.133636, 0, 1);
    // Replaces the uniform scale set by the helper with one for each axis.
    for (eng::Sprite* cover : {legCover1_.get(), legCover2_.get()}) cover->setScale(0.9f * POSX(), 0.85f * POSY());
    legWound1_ = picture("Lag_Injury-1.png", 694.718201, 443.825195, 44, 1);
    legWound2_ = picture("Lag_Injury-2.png", 691.637756, 461.821411, 44, 1);
    faceWound1_ = picture("Injury-on-Face-1.png", 516.863831, 790.297668, 100, 0.9f);
    faceWound2_ = picture("Injury-on-Face-2.png", 516.863831, 810, 100, 0.9f);
    faceOintment_ = picture("Ointment-Purple-on-face.png", 526.834045, 786, 44, 0.82f);
    faceOintmentStamp_ = picture("Ointment-Purple-on-face.png", 526.834045, 786, 0, 0.77f);
    faceCream_ = picture("Ointment-blue-on-Face.png", 526.834045, 786, 0, 0.82f);
    faceCover1_ = picture("Face_new.png", 523, 795, 0, 0.7f);
    faceCover2_ = picture("Face_new.png", 523, 795, 0, 0.7f);
    buildCanvases();
    return true;
}

void P2_Docter_view::buildCanvases() {
    // Added after the pictures they cover, so that each lies above its equal-z picture.
    auto canvas = [&](int z) {
        eng::RefPtr<EraseCanvas> c = EraseCanvas::create(closeUp_.get(), z, {1024 * POSX(), 900 * POSY()},
                                                         layout::point(512, 453), EraseCanvas::Stroke::WholePoints);
        c->setBrush(eraser_);
        return c;
    };
    legWoundCanvas_ = canvas(40);
    legWoundCanvas_->getSprite()->setBlendFunc(eng::BlendFunc::straightAlpha());
    faceWoundCanvas_ = canvas(40);
    legCoverCanvas_ = canvas(43);
    // At 51 the canvas lies above the face ointment at 44 and the cream, which moveTube raises to
    // 44, yet below the face wounds at 100.
    faceCoverCanvas_ = canvas(51);
    legSamples_ = SampleAreas(legSampleRects());
    faceSamples_ = SampleAreas(faceSampleRects());
}
