/*
 * Runs a drag game of six bites: a touch on the spoon picks it up, moves carry it along with a
 * separate tip area, and the overlap of that area with the cake or the mouth drives the play. The
 * flag loaded_ decides which overlap counts, so scoop and feed take turns, and between calls
 * bites_ is one ahead of eaten_ exactly while the spoon is loaded. The touch handlers use the
 * sprites without testing them, so they rely on init having succeeded. The sixth feed sends spoon
 * and plate away and 3 s later the view reports to the tea party.
 */
#include "game/levels/tea_party/CakeEatingView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

eng::Vec2 at(eng::Vec2 design) { return layout::point(design.x, design.y); }

std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

// The ease wraps the wait and the move as one action, so it bends the timing of both. The whole
// lasts wait + 1 s: slideIn(2, ...) ends at its target after 3 s.
eng::RefPtr<eng::FiniteTimeAction> slideIn(float wait, eng::Vec2 to) {
    return eng::EaseBounceInOut(timing::Steps().wait(wait).then(eng::MoveTo::create(1, to)).build());
}

}  // namespace

eng::RefPtr<CakeEatingView> CakeEatingView::create() { return view::build<CakeEatingView>(); }

bool CakeEatingView::init() {
    bites_ = 0;
    if (!beginCloseUp("CakeEatingView", 100)) return false;
    hint1_ = HintAnimation::create();
    hint2_ = HintAnimation::create();
    for (HintAnimation* hint : {hint1_.get(), hint2_.get()})
        if (hint) addChild(hint, 10000);
    timing::Steps().wait(1).voice("CHOCOLATE CAKE WOW .mp3", 2.16f).runOn(this);

    buildGarden();
    girl_ = createSkeletonAnimation(this, "tea_party_girl_3.json", "tea_party_girl_3.atlas", 0.78f,
                                    {layout::x(0), layout::y(-418) + static_cast<float>(I5_Height)}, 1);
    plate_ = createSprite(this, "Cake_Plat.png", layout::point(1590, 82), 1);
    cake_ = createSprite(this, "Cake_Cut_Plat-0.png", layout::point(1606, 169), 1);
    cakeArea_ = createSprite(this, "close.png", layout::point(600, 190), 1);
    spoon_ = createSprite(this, "Spoon.png", layout::point(1846, 481), 1);
    mouthBite_ = createSprite(this, "Cake_Cut_SPoon-1.png",
                              isIphone5 || isIphone ? layout::point(330, 290) : layout::point(350, 250), 1);
    tip_ = createSprite(this, "close.png", at(kTipRest), 1);
    mouth_ = createSprite(this, "close.png", layout::point(352, 247), 1);
    if (!girl_ || !plate_ || !cake_ || !cakeArea_ || !spoon_ || !mouthBite_ || !tip_ || !mouth_) return false;
    girl_->clearTrack(0);
    girl_->setAnimation(1, "Idle", true);
    cakeArea_->setScale(3 * POSX(), 3 * POSY());
    createSprite(spoon_.get(), "Spoon_Shadow.png", {139, 126}, -1);
    // As a child of the spoon this bite travels with it; mouthBite_ is a separate sprite of the
    // view and stays at the mouth.
    spoonBite_ = createSprite(spoon_.get(), "Cake_Cut_SPoon-1.png", {45, 45});
    if (!spoonBite_) return false;
    spoonBite_->setVisible(false);
    mouthBite_->setVisible(false);
    for (eng::Sprite* area : {cakeArea_.get(), tip_.get(), mouth_.get()}) area->setOpacity(1);
    tip_->setScale(0.8f * POSX(), 0.8f * POSY());
    mouth_->setScale(0.8f * POSX(), 0.8f * POSY());

    plate_->runAction(slideIn(1, layout::point(590, 82)));
    cake_->runAction(slideIn(1, layout::point(606, 169)));
    spoon_->runAction(slideIn(2, at(kSpoonHome)));
    if (hint1_) hint1_->OneWayHintAnimation(4, layout::x(823), layout::y(463), layout::x(589), layout::y(167), 2147483647, 1);
    schedule("Random_Animation", [this](float) { Random_Animation(); }, 10);
    finishCloseUp();
    return true;
}

void CakeEatingView::Random_Animation() {
    static constexpr const char* kMoves[5] = {"Down", "Up", "Right", "Left", "Smile_EB"};
    // The remainder is 0 to 4, one index for each move; 4 is the smile, the only one with a sound.
    // Idle is queued behind the move so that the girl does not stop on its last frame.
    const uint32_t r = eng::Director::get().random().next32() % 5;
    if (r == 4) playEffect("Girl_Happy.mp3");
    girl_->clearTrack(0);
    girl_->setAnimation(1, kMoves[r], false);
    girl_->addAnimation(1, "Idle", true, 0);
}

void CakeEatingView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !spoon_->getBoundingBox().containsPoint(touchPoint_)) return;
    playEffect(kTapButton);
    spoonHeld_ = true;
    spoon_->setLocalZOrder(1000);
    if (hint1_) {
        hint1_->HideHint();
        hint1_->setVisible(false);  // for the rest of the view
    }
}

void CakeEatingView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !spoonHeld_) return;
    spoon_->setPosition(touchPoint_);
    // The tip is no child of the spoon and must be moved by hand, 100 points left and down. A
    // touch at (700, 290) puts it at (600, 190), the design position of cakeArea_.
    tip_->setPosition(touchPoint_.x - 100, touchPoint_.y - 100);
    settingHide();
    const eng::Rect tip = tip_->getBoundingBox();
    // One move does at most one of the two. If the tip lies over both areas, this move scoops and
    // a later one feeds.
    if (!loaded_ && tip.intersectsRect(cakeArea_->getBoundingBox())) scoop();
    else if (loaded_ && tip.intersectsRect(mouth_->getBoundingBox())) feed();
}

void CakeEatingView::scoop() {
    if (hint2_) hint2_->OneWayHintAnimation(0, layout::x(638), layout::y(226), layout::x(337), layout::y(245), 100000, 1);
    if (particles_) particles_->ResetParticle(false, layout::point(605, 195), 0);
    // Counted before the pictures are chosen, as init already shows the whole cake as number 0:
    // the first scoop sets number 1 on both spoon and plate.
    ++bites_;
    spoonBite_->setTexture(numbered("Cake_Cut_SPoon-", bites_));
    spoonBite_->setVisible(true);
    cake_->setTexture(numbered("Cake_Cut_Plat-", bites_));
    loaded_ = true;
    // With the last bite taken, the area goes far out of the tip's reach. The spoon is still
    // loaded here, so the sixth feed is yet to come.
    if (bites_ == kBites) {
        cake_->setVisible(false);
        cakeArea_->setPosition(10000, 10000);
    }
}

void CakeEatingView::feed() {
    settingShow();
    fillProgress();
    playEffect("eating.mp3");
    if (hint2_) {
        hint2_->HideHint();
        hint2_->setVisible(false);  // later scoops start it again unseen
    }
    if (particles_) particles_->ResetParticle(false, layout::point(352, 253), 1);
    TouchActiveDelay(2);
    girl_->clearTrack(0);
    girl_->setAnimation(1, "Eat", false);
    girl_->addAnimation(1, "Idle_EB", true, 0);
    // The bite the girl takes is the one that was on the spoon.
    mouthBite_->setTexture(numbered("Cake_Cut_SPoon-", bites_));
    mouthBite_->stopAllActions();
    // The shrink ends at scale 0, so the size is read beforehand and put back once the bite is
    // hidden; otherwise the next bite would start at nothing. The action runs on the very sprite
    // the raw pointer names.
    const eng::Vec2 scale{mouthBite_->getScaleX(), mouthBite_->getScaleY()};
    eng::Sprite* bite = mouthBite_.get();
    mouthBite_->runAction(timing::Steps()
                              .show()
                              .then(eng::ScaleTo::create(1, 0))
                              .hide()
                              .call([bite, scale] { bite->setScale(scale.x, scale.y); })
                              .build());
    // Touch is off until the girl has chewed, so no touch end will come: the spoon is let
    // go here, or the next touch anywhere would carry it.
    spoonHome();
    spoonBite_->setVisible(false);
    loaded_ = false;
    ++eaten_;
    timing::after(this, 1, [this] { RandomVocal(); });
    if (eaten_ < kBites) return;
    // Drops the Eat and Idle_EB started above, so the closing smile begins at once.
    girl_->clearTracks();
    girl_->setAnimation(1, "Smile_EB", false);
    girl_->addAnimation(1, "Idle", true, 0);
    playEffect("Girl_Happy.mp3");
    if (particles_) particles_->ResetParticle(true, layout::centre(), 2);
    // Has to follow spoonHome, whose stopAllActions would cancel this exit. Both slides take 2 + 1
    // = 3 s, the same time after which ViewCompletd is called; the cake needs none, being hidden
    // since the sixth scoop.
    spoon_->runAction(slideIn(2, layout::point(1846, 481)));
    plate_->runAction(slideIn(2, layout::point(1590, 82)));
    timing::after(this, 3, [this] { ViewCompletd(); });
}

// Stops a slide that is still running, which would pull the spoon off its place again. loaded_ is
// left alone: a bite scooped but not delivered stays on the spoon, and the next grab can take it
// straight to the mouth.
void CakeEatingView::spoonHome() {
    spoonHeld_ = false;
    spoon_->stopAllActions();
    spoon_->setPosition(at(kSpoonHome));
    tip_->setPosition(at(kTipRest));
}

void CakeEatingView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    settingShow();
    if (spoonHeld_) spoonHome();
}

void CakeEatingView::ViewCompletd() {
    reportAndLeave([](TeaParty& p) { p.setEatingDone(true); });
}
