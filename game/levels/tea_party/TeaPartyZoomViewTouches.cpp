// The tea close-up's touches: the kettle carried over the cups in the side view, the spoon
// carried over them in the top view.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaPartyZoomView.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/Timing.h"

namespace {

// The four per-cup tables leave entry 0 empty so that a cup number from 1 to 3 indexes them
// directly. Their points are design coordinates and must pass through at() before a node gets
// them.
constexpr eng::Vec2 kPourPoint[4] = {{}, {646, 610}, {458, 382}, {881, 392}};
constexpr eng::Vec2 kPourSparkle[4] = {{}, {366, 441}, {183, 208}, {608, 212}};
constexpr eng::Vec2 kPourHint[4] = {{}, {388, 490}, {194, 225}, {622, 240}};
constexpr eng::Vec2 kStirSparkle[4] = {{}, {443, 243}, {247, 553}, {700, 557}};
constexpr eng::Vec2 kStirHint[4] = {{}, {444, 295}, {245, 634}, {698, 637}};
// The corners the stirred-in sugar circles through, in the tea's own points.
constexpr eng::Vec2 kSugarLoop[3] = {{132, 146}, {147, 84}, {62, 96}};

eng::Vec2 at(eng::Vec2 design) { return layout::point(design.x, design.y); }

// Nothing is converted here, so callers pass a home already run through at().
eng::RefPtr<eng::FiniteTimeAction> elasticHome(eng::Vec2 home, float seconds) {
    return eng::EaseElasticOut(eng::MoveTo::create(seconds, home), 0.3);
}

}  // namespace

// All three touch handlers route by part_, so a touch reaches only the tool of the part now
// running.
void TeaPartyZoomView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (part_ == Part::Pouring) pickKettle();
    else pickSpoon();
}

void TeaPartyZoomView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (part_ == Part::Pouring) moveKettle();
    else moveSpoon();
}

void TeaPartyZoomView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (part_ == Part::Pouring) releaseKettle();
    else releaseSpoon();
}

void TeaPartyZoomView::showRoundHints(Part part) {
    for (int i = 1; i <= 3; ++i) {
        // A finished cup's hint carries kDoneTag from markDone, so picking the tool up again
        // points only at the cups still to do.
        if (!roundHints_[i] || roundHints_[i]->getTag() == kDoneTag) continue;
        roundHints_[i]->RoundHint(at(part == Part::Pouring ? kPourHint[i] : kStirHint[i]), 0.5f, 0);
    }
}

void TeaPartyZoomView::hideRoundHints() {
    for (int i = 1; i <= 3; ++i)
        if (roundHints_[i]) roundHints_[i]->HideRoundHint();
}

// part_ selects the tea to tag, so this must run while the part the cup was finished in is still
// current. The hint is tagged as well because showRoundHints looks at the hint, not at the tea.
void TeaPartyZoomView::markDone(int i) {
    Cup& c = part_ == Part::Pouring ? sideCups_[i] : topCups_[i];
    c.tea->setTag(kDoneTag);
    if (roundHints_[i]) {
        roundHints_[i]->HideRoundHint();
        roundHints_[i]->setTag(kDoneTag);
    }
}

// ---------------------------------------------------------------------------------------------
// Pouring

void TeaPartyZoomView::pickKettle() {
    if (!kettle_->getBoundingBox().containsPoint(touchPoint_)) return;
    TapSound();
    kettleHeld_ = true;
    if (pourHint_) pourHint_->HideHint();
    showRoundHints(Part::Pouring);
}

void TeaPartyZoomView::moveKettle() {
    if (!kettleHeld_) return;
    settingHide();
    kettle_->setPosition(touchPoint_.x, touchPoint_.y + 20);
    // The marker stands in for the spout and is what gets tested against the cups. A touch at
    // (900, 500) puts the kettle at (900, 520) and the marker at (650, 410).
    spout_->setPosition(touchPoint_.x - 250, touchPoint_.y - 90);
    kettleShadow_->setVisible(false);
    for (int i = 1; i <= 3; ++i) {
        if (cupDone(i) || !spout_->getBoundingBox().intersectsRect(sideCups_[i].tea->getBoundingBox())) continue;
        // One move fills at most one cup: pour() drops the kettle and parks the marker, so testing
        // further cups would be pointless.
        pour(i);
        return;
    }
}

void TeaPartyZoomView::pour(int i) {
    Cup& c = sideCups_[i];
    settingShow();
    fillProgress();
    // The kettle is let go while the finger may still be down. Later moves and the final lift then
    // return early in moveKettle and releaseKettle, and cannot cut the pouring short.
    kettleHeld_ = false;
    markDone(i);
    spout_->setPosition(kMarkerPark);
    kettle_->setPosition(at(kPourPoint[i]));

    ++filled_;
    if (filled_ == 1) timing::Steps().wait(2).voice("WOW .mp3", 1.2f).runOn(this);
    if (filled_ == 3) timing::Steps().wait(2).voice("AWESOME .mp3", 1.0f).runOn(this);

    if (particles_) particles_->ResetParticle(false, at(kPourSparkle[i]), 2.2f);
    // The cup's front is lifted to 30 for the pour and returns to 3 after 2.4 s, just as the
    // kettle is upright again: 0.1 s of tilting, 2.2 s held, 0.1 s back.
    c.front->setLocalZOrder(30);
    eng::Sprite* front = c.front.get();
    timing::after(front, 2.4f, [front] { front->setLocalZOrder(3); });

    TouchActiveDelay(kPourPause);

    // A homeward move left from an earlier release would otherwise pull the kettle off the pour
    // point.
    kettle_->stopAllActions();
    timing::Steps()
        .then(eng::RotateTo::create(0.1f, -40))
        .wait(2.2f)
        .then(eng::RotateTo::create(0.1f, 0))
        .then(elasticHome(at(kKettleHome), 0.1f))
        .runOn(kettle_.get());
    // Stopping first keeps the endless frame loops of successive pours from piling up on the
    // stream.
    stream_->stopAllActions();
    stream_->runAction(eng::RepeatForever::create(eng::Animate::create(
        {"ZoomView_Object-2.png", "ZoomView_Object-3.png", "ZoomView_Object-4.png", "ZoomView_Object-1.png"}, 0.2f)));
    timing::Steps().wait(0.15f).show().voice("Tea pour.mp3", 2).hide().runOn(stream_.get());
    // The tea reaches its final scale at 2.15 s, while the kettle is still tilted; it starts to
    // straighten at 2.3 s.
    timing::after(c.tea.get(), 0.15f, eng::ScaleTo::create(2, POSX(), 0.9f * POSY()));
    timing::showAfter(kettleShadow_.get(), 2.4f);

    // The third pour's kettle is home after 2.5 s, so the 3 s wait lets it finish before the part
    // changes.
    if (filled_ == 3) timing::after(this, 3, [this] { secondPart(); });
}

// Covers only a kettle dropped away from the cups. After a pour kettleHeld_ is already false, and
// the steps queued there bring the kettle home.
void TeaPartyZoomView::releaseKettle() {
    if (!kettleHeld_) return;
    kettleHeld_ = false;
    stream_->setVisible(false);
    kettleShadow_->setVisible(true);
    kettle_->setRotation(0);
    kettle_->stopAllActions();
    kettle_->runAction(elasticHome(at(kKettleHome), 0.1f));
    spout_->setPosition(kMarkerPark);
    hideRoundHints();
}

// ---------------------------------------------------------------------------------------------
// Stirring

void TeaPartyZoomView::pickSpoon() {
    if (!spoon_->getBoundingBox().containsPoint(touchPoint_)) return;
    TapSound();
    spoonHeld_ = true;
    if (stirHint_) stirHint_->HideHint();
    showRoundHints(Part::Stirring);
}

void TeaPartyZoomView::moveSpoon() {
    if (!spoonHeld_) return;
    settingHide();
    spoon_->setPosition(touchPoint_);
    spoonShadow_->setVisible(false);
    // The test area starts at the finger and measures 50 by 100: a touch at (400, 300) covers x
    // from 400 to 450 and y from 300 to 400.
    const eng::Rect hit(touchPoint_.x, touchPoint_.y, 50, 100);
    for (int i = 1; i <= 3; ++i) {
        if (cupDone(i) || !hit.intersectsRect(topCups_[i].tea->getBoundingBox())) continue;
        stir(i);
        return;
    }
}

void TeaPartyZoomView::stir(int i) {
    Cup& c = topCups_[i];
    settingShow();
    ++stirred_;
    if (stirred_ == 1) timing::Steps().wait(2).voice("YOU DOING FINE .mp3", 1.12f).runOn(this);
    if (stirred_ == 3) timing::Steps().wait(2).voice("GREAT JOB .mp3", 1.1f).runOn(this);

    // Cleared before the finger lifts, so releaseSpoon does not stop the delayed return set up
    // below.
    spoonHeld_ = false;
    markDone(i);
    playEffect("stir in.mp3");

    for (int k = 1; k <= 3; ++k) {
        if (!c.sugar[k]) continue;
        // Cube k lies on corner k - 1 of the loop's order (62,96 is the loop's last corner).
        const int start = (k + 1) % 3;
        std::vector<eng::RefPtr<eng::FiniteTimeAction>> loop;
        // Cube 1 has start 2 and visits corners 0, 1, 2; cube 2 visits 1, 2, 0; cube 3 visits 2,
        // 0, 1. Each round takes 1.5 s and ends where the next begins, so the loop repeats without
        // a jump and the cubes stay one corner apart.
        for (int s = 1; s <= 3; ++s) loop.push_back(eng::MoveTo::create(0.5f, kSugarLoop[(start + s) % 3]));
        c.sugar[k]->stopAllActions();
        c.sugar[k]->runAction(eng::RepeatForever::create(eng::Sequence::create(loop)));
    }
    if (particles_) particles_->ResetParticle(false, at(kStirSparkle[i]), 2.0f);

    timing::showAfter(spoonShadow_.get(), 2);
    spoon_->stopAllActions();
    // Parked far off the screen, the spoon also fails pickSpoon's box test until it returns 2 s
    // later, in a move of zero length.
    spoon_->setPosition(kMarkerPark);
    timing::after(spoon_.get(), 2, elasticHome(at(kSpoonHome), 0));

    fillProgress();
    // Comes after the loop above, whose stopAllActions would end any action this call starts on
    // the cubes.
    isSugarvisible(true, i);

    if (stirred_ == 3) timing::after(this, 3, [this] { completeView(); });
}

// A spoon dropped away from the cups goes home at once; after a stir the guard leaves the timed
// return alone.
void TeaPartyZoomView::releaseSpoon() {
    if (!spoonHeld_) return;
    spoonHeld_ = false;
    spoonShadow_->setVisible(true);
    spoon_->stopAllActions();
    spoon_->runAction(elasticHome(at(kSpoonHome), 0.1f));
    hideRoundHints();
}
