// The cake cutting close-up's build and its hand-over.
#include "game/levels/tea_party/CakeCuttingView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// Builds the cake cutting close-up, plays its entrance and hands the result back to the tea party.
// init creates every sprite up front, including the halves, pieces and second guide that stay
// hidden until a cut reveals them. The blade is represented by a separate, nearly transparent tip
// sprite, whose overlap with equally faint checkpoints decides the cuts. A scheduled update ties
// the trail to that tip, and the completion method marks the cake as cut and leaves.
constexpr eng::Vec2 kCheckpoint[11] = {{},         {283, 451}, {465, 451}, {599, 451}, {701, 451}, {822, 456},
                                       {564, 578}, {584, 490}, {610, 388}, {633, 295}, {653, 212}};
constexpr eng::Vec2 kPiece[9] = {{},         {530, 287}, {686, 313}, {722, 373}, {526, 481},
                                 {485, 420}, {348, 386}, {319, 310}, {390, 300}};
// Neighbouring pieces overlap, so z settles which lies in front: 1 and 2 on top, 4 at the back.
// Pieces with equal z fall back on creation order.
constexpr int kPieceZ[9] = {0, 2, 2, 1, 0, 1, 1, 1, 1};

eng::Vec2 at(eng::Vec2 design) { return layout::point(design.x, design.y); }

// A fade-in from nothing: fade-out 0 s, show, the given wait, fade-to 255.
eng::RefPtr<eng::FiniteTimeAction> appear(float wait, float seconds) {
    // Opacity drops to zero before the sprite is shown, so it can't flash up at full strength
    // during the wait.
    return timing::Steps().then(eng::FadeOut::create(0)).show().wait(wait).then(eng::FadeTo::create(seconds, 255)).build();
}

}  // namespace

CakeCuttingView::CakeCuttingView() = default;

eng::RefPtr<CakeCuttingView> CakeCuttingView::create() { return view::build<CakeCuttingView>(); }

// Plate, cake, knife, tip, guides and checkpoints are required, since later code uses them
// unchecked. Halves, pieces, trail, hint and sound gate may be null and are tested before each
// use.
bool CakeCuttingView::init() {
    firstIndex_ = 1;
    secondIndex_ = 6;
    if (!beginCloseUp("CakeCuttingView", 100)) return false;
    hint_ = HintAnimation::create();
    if (hint_) addChild(hint_.get(), 10000);
    timing::Steps()
        .wait(4)
        .voice("DELICIOUS .mp3", 1.28f)
        .voice("LET'S CUT THE CAKE .mp3", 1.2f)
        .runOn(this);

    if (isIphone5) createSprite(this, "Garden_clean_Sky I5.png", layout::point(512.972778, 438.799225));
    createSprite(this, isIphone5 ? "ZoomView_Bg_TopView_I5.png" : "ZoomView_Bg_TopView_ipad.png", layout::centre());
    plate_ = createSprite(this, "Cake_Cut_Plate.png", layout::point(1541, 282));
    cake_ = createSprite(this, "Full-Cake.png", layout::point(1500, 395));
    knife_ = createSprite(this, "knife.png", at(kKnifeAway));
    tip_ = createSprite(this, "close.png", at(kTipRest));
    if (!plate_ || !cake_ || !knife_ || !tip_) return false;
    // The scale also shrinks the tip's bounding box, and so sets how near the blade must come to a
    // checkpoint.
    tip_->setScale(0.7f * LayoutScale());
    // Opacity 1 of 255 is practically unseen.
    tip_->setOpacity(1);
    halves_[1] = createSprite(this, "FirstTwoPart_1.png", layout::point(545, 409));
    halves_[2] = createSprite(this, "FirstTwoPart_2.png", layout::point(547, 387));
    for (int i = 1; i <= 2; ++i)
        if (halves_[i]) halves_[i]->setVisible(false);
    guides_[0] = createSprite(this, "Cutting_Line.png", layout::point(549, 454));
    guides_[1] = createSprite(this, "Cutting_Line.png", layout::point(599, 428));
    if (!guides_[0] || !guides_[1]) return false;
    guides_[0]->setRotation(-77);
    guides_[1]->setVisible(false);
    // Both cuts share this array: 1 to 5 run left to right for the first guide, 6 to 10 from top
    // to bottom for the second.
    for (int i = 1; i <= 11; ++i) {
        // The eleventh is made with the others but never placed or tested.
        checkpoints_[i] = createSprite(this, "close.png", i <= 10 ? at(kCheckpoint[i]) : eng::Vec2{});
        if (!checkpoints_[i]) return false;
        checkpoints_[i]->setOpacity(1);
    }
    for (int i = 1; i <= 8; ++i) {
        pieces_[i] = createSprite(this, "Cake_Cut_" + std::to_string(i) + ".png", at(kPiece[i]), kPieceZ[i]);
        if (pieces_[i]) pieces_[i]->setVisible(false);
    }
    trail_ = eng::MotionStreak::create(1, 4, 8.2f, {255, 255, 255}, "arrow1.png");
    if (trail_) {
        trail_->setPosition(tip_->getPosition());
        addChild(trail_.get(), 100);
    }
    cutSound_ = SoundGate::create(this, "cake cut.mp3", 0.6f);

    // Plate, cake and knife start 1000 or so points to the right. Plate and cake arrive after 2 s
    // and the knife after 3 s; the first guide begins to show at 4 s and is full at 6 s.
    plate_->runAction(eng::EaseBounceInOut(timing::Steps().wait(1).then(eng::MoveTo::create(1, layout::point(541, 282))).build()));
    cake_->runAction(eng::EaseBounceInOut(timing::Steps().wait(1).then(eng::MoveTo::create(1, layout::point(545, 395))).build()));
    knife_->runAction(eng::EaseBounceIn(timing::Steps().wait(2).then(eng::MoveTo::create(1, at(kKnifeHome))).build()));
    guides_[0]->runAction(appear(4, 2));
    if (hint_) hint_->OneWayHintAnimation(5, layout::x(812), layout::y(670), layout::x(450), layout::y(393), 2147483647, 1);

    finishCloseUp();
    schedule("strupdate", [this](float) { strupdate(); });
    return true;
}

// Following the tip every frame, not just on moves, also covers the moment a release puts the tip
// back to rest.
void CakeCuttingView::strupdate() {
    if (trail_ && tip_) trail_->setPosition(tip_->getPosition());
}

void CakeCuttingView::CakeSoundTrue() {
    if (cutSound_) cutSound_->reopen();
}

// A missing gate counts as open.
bool CakeCuttingView::cutSoundOpen() const { return !cutSound_ || cutSound_->isOpen(); }

// Reached through the 4 s timer that secondCutFinished starts; secondDone_ keeps that from
// happening twice.
void CakeCuttingView::CakeCuttingViewCompleted() {
    playEffect("SERVE THE CAKE TO EVERY 1.mp3");
    reportAndLeave([](TeaParty& p) { p.setCakeCut(true); });
}
