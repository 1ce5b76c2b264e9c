// The cake cutting close-up's touches: the knife picked up, drawn over the checkpoints of the
// cut in progress, and put back.
#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/CakeCuttingView.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"

namespace {

// Turns a finger's drag into the two cuts. A touch on the knife picks it up, each move carries
// knife and tip along and tests the next checkpoint, and a release sends the knife home. Progress
// lives in firstIndex_ and secondIndex_ and survives a release, so a cut may be made in several
// strokes. Finishing a cut also drops the knife, so the second cut needs a fresh touch.
eng::Vec2 at(eng::Vec2 design) { return layout::point(design.x, design.y); }

// Moves that can reach several checkpoints at once take them all in one event.
constexpr int kPassesPerMove = 11;
// The index moves past this value when the cut is complete, so 6 means the first cut is done, and
// likewise 11 the second.
constexpr int kLastFirstCut = 5;
constexpr int kLastSecondCut = 10;

}  // namespace

void CakeCuttingView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || secondDone_) return;
    if (!knife_->getBoundingBox().containsPoint(touchPoint_)) return;
    playEffect(kTapButton);
    if (hint_) {
        hint_->HideHint();
        hint_->setVisible(false);  // for the rest of the view
    }
    knifeHeld_ = true;
    // Lifts the knife above the trail at 100 and the cake parts.
    knife_->setLocalZOrder(1000);
    if (secondActive_) knife_->setRotation(70);
}

void CakeCuttingView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    // After the second cut the knife is on its way out: nothing more is cut.
    if (!storeTouch(touches) || !knifeHeld_ || secondDone_) return;
    knife_->setPosition(touchPoint_);
    settingHide();
    // The offset from finger to blade depends on the knife's rotation. In the second cut a finger
    // at (614, 408) puts the tip at (564, 578), the design position of checkpoint 6.
    if (secondActive_) tip_->setPosition(touchPoint_.x - 50, touchPoint_.y + 170);
    else tip_->setPosition(touchPoint_.x - 180, touchPoint_.y);
    // The cake is hidden after the first cut, but its bounding box still marks where cutting
    // sounds.
    if (tip_->getBoundingBox().intersectsRect(cake_->getBoundingBox()) && cutSound_) cutSound_->play();
    takeCheckpoints();
}

// Only the next checkpoint in line is tested, so touching the third while the second is due does
// nothing. The loop ends at the first miss, or when a finished cut clears knifeHeld_; one move
// therefore can't run on from the first cut into the second.
void CakeCuttingView::takeCheckpoints() {
    for (int pass = 0; pass < kPassesPerMove && knifeHeld_; ++pass) {
        if (!firstDone_) {
            eng::Sprite* next = checkpoints_[firstIndex_].get();
            if (!tip_->getBoundingBox().intersectsRect(next->getBoundingBox())) return;
            fillProgress();
            next->setVisible(false);
            if (++firstIndex_ > kLastFirstCut) firstCutFinished();
        } else if (secondActive_) {
            eng::Sprite* next = checkpoints_[secondIndex_].get();
            if (!tip_->getBoundingBox().intersectsRect(next->getBoundingBox())) return;
            next->setVisible(false);
            if (++secondIndex_ > kLastSecondCut) secondCutFinished();
        }
    }
}

// Stopping the actions matters when the knife is grabbed while still sliding in: the rest of that
// slide would otherwise go on moving it.
void CakeCuttingView::knifeHome() {
    knifeHeld_ = false;
    knife_->stopAllActions();
    knife_->setPosition(at(kKnifeHome));
}

void CakeCuttingView::firstCutFinished() {
    settingShow();
    playEffect("GREAT WORK .mp3");
    if (particles_) particles_->ResetParticle(false, layout::point(540, 405), 0);
    TouchActiveDelay(1);
    knifeHome();
    secondActive_ = true;
    firstDone_ = true;
    // The whole cake is swapped for the two halves in one step, so the cut appears at once.
    cake_->setVisible(false);
    for (int i = 1; i <= 2; ++i)
        if (halves_[i]) halves_[i]->setVisible(true);
    guides_[0]->setVisible(false);
    guides_[1]->runAction(timing::Steps()
                              .then(eng::FadeOut::create(0))
                              .show()
                              .wait(1)
                              .then(eng::FadeTo::create(2, 255))
                              .build());
}

// secondDone_ blocks new pick-ups and moves while the closing effects play.
void CakeCuttingView::secondCutFinished() {
    secondDone_ = true;
    timing::Steps().voice("WOW .mp3", 0.91f).voice("SUPER JOB .mp3", 1.51f).runOn(this);
    if (particles_) {
        particles_->ResetParticle(false, layout::point(540, 405), 0);
        particles_->ResetParticle(true, layout::centre(), 1);
    }
    // Four seconds outlast the knife's exit, which takes 1 s of waiting and 1 s of movement.
    timing::after(this, 4, [this] { CakeCuttingViewCompleted(); });
    settingShow();
    TouchActiveDelay(1);
    knifeHome();
    // This must follow knifeHome, which stops all the knife's actions and would cancel the exit.
    knife_->runAction(eng::EaseBounceOut(timing::Steps().wait(1).then(eng::MoveTo::create(1, at(kKnifeAway))).build()));
    guides_[1]->setVisible(false);
    // The halves fade out in the same second as the eight pieces fade in, giving a cross-fade.
    for (int i = 1; i <= 2; ++i)
        if (halves_[i]) halves_[i]->runAction(eng::FadeTo::create(1, 0));
    for (int i = 1; i <= 8; ++i)
        if (pieces_[i])
            pieces_[i]->runAction(
                timing::Steps().then(eng::FadeOut::create(0)).show().then(eng::FadeTo::create(1, 255)).build());
    secondActive_ = false;
}

// After a finished cut knifeHeld_ is already false, so the release only brings the settings back.
void CakeCuttingView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    settingShow();
    if (!knifeHeld_) return;
    knifeHome();
    tip_->setPosition(at(kTipRest));
    if (secondActive_) knife_->setRotation(0);
}
