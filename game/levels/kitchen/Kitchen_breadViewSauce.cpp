// Kitchen_breadView: the pepper shaker and the sauce bottle.
#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/shell/Globals.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/SoundGate.h"

namespace {

eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }

// One shake, in design points: where the shaker stands, where the grains come from and where the
// garnish ends. For slice 1 the shaker stands at (257, 362), the grains start lower and to the
// left at (190, 315), and garnish_[1] ends at (160, 252).
struct PepperRow {
    eng::Vec2 shakerAt, particlesAt, garnishTo;
    int garnish;  // garnish 1 (index 0) lies on slice 2
};
// By slice, 0 for slice 1.
constexpr PepperRow kPepperRows[2] = {{{257, 362}, {190, 315}, {160, 252}, 1},
                                      {{534, 418}, {454, 358}, {423, 304}, 0}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pepper

void Kitchen_breadView::movePepper(eng::Vec2 finger) {
    settingHide();
    // The shaker rides 100 design points above the finger, and it is the shaker's box, not the
    // finger, that has to meet a target.
    shaker_->setPosition(finger + at({0, 100}));
    // Slice 2 first.
    for (int k : {1, 0}) {
        // One move peppers at most one slice. pepperSlice takes over the shaker's position and
        // actions, so a second slice in the same pass would cancel the first shake.
        if (peppered_[k] || !shaker_->getBoundingBox().intersectsRect(pepperTargets_[k]->getBoundingBox())) continue;
        pepperSlice(k);
        break;
    }
    // Runs in the same call that peppers the second slice, while that shake has only just begun.
    // That is why afterPepper delays what it shows and hides.
    if (!steps_[Pepper].finished && peppered_[0] && peppered_[1]) afterPepper();
}

void Kitchen_breadView::pepperSlice(int k) {
    const PepperRow& row = kPepperRows[k];
    hideArrows(2);
    RandomVocal();
    settingShow();
    peppered_[k] = true;
    // The lift that ends this shake is lost while touches are off.
    steps_[Pepper].dragging = false;
    scheduleOnce("particle_reset", [this](float) { particle_reset(); }, 1.0);
    scheduleOnce("Particle_stop", [this](float) { Particle_stop(); }, 1.3);
    if (pepperParticles_) pepperParticles_->setPosition(at(row.particlesAt));
    shaker_->stopAllActions();
    shaker_->setPosition(at(row.shakerAt));
    shaker_->runAction(eng::Sequence::create({eng::RotateTo::create(1, -130).get(), eng::DelayTime::create(1).get(),
                                              eng::RotateTo::create(0.3f, 0).get(),
                                              eng::MoveTo::create(0.5f, at(kShakerRest)).get()})
                           .get());
    eng::Sprite* garnish = garnish_[row.garnish].get();
    // Read before the garnish is moved, so the burst plays at its build position: (175, 260) for
    // slice 1, not the final (160, 252).
    const eng::Vec2 before = garnish->getPosition();
    // Drawn over the toppings placed before it, as the canvas draws it.
    reorderChild(garnish, 1);
    // The garnish jumps to its final place in no time, right after it is shown.
    garnish->runAction(eng::Sequence::create({eng::DelayTime::create(1.3f).get(), eng::Show::create().get(),
                                              eng::MoveTo::create(0, at(row.garnishTo)).get()})
                           .get());
    runAction(eng::Sequence::create({eng::DelayTime::create(1).get(), SoundAction::create("bottle shake.mp3", 0.6f).get()})
                  .get());
    TouchActiveDelay(2.8f);
    fillProgress();
    if (particles_) particles_->ResetParticle(false, before, 1.5f);
}

void Kitchen_breadView::afterPepper() {
    steps_[Pepper].finished = true;
    steps_[Pepper].dragging = false;
    settingShow();
    // This runs beside the shake's own sequence, which still moves the shaker back to its rest
    // point between 2.3 and 2.8 seconds. The scale of 0 is what keeps it unseen after that.
    shaker_->runAction(eng::Sequence::create({eng::DelayTime::create(2).get(), eng::MoveTo::create(0, kPark).get(),
                                              eng::ScaleTo::create(0, 0).get()})
                           .get());
    scheduleOnce("Render_Visit", [this](float) { Render_Visit(); }, 2.0);
    // The sauce pictures wait the same 2 seconds as Render_Visit; change both delays together.
    for (auto& picture : saucePictures_)
        picture->runAction(eng::Sequence::create({eng::DelayTime::create(2).get(), eng::Show::create().get()}).get());
}

// ---------------------------------------------------------------------------------------------
// Sauce

void Kitchen_breadView::moveSauce(eng::Touch* touch) {
    settingHide();
    bottle_->setPosition(touchPoint_);
    // The sound is tested where the eraser stands before this move's stamps: where the last
    // move left it (off the screen before the first one).
    const eng::Rect before = eraser_->getBoundingBox();
    if (sauceSound_ && sauceSound_->isOpen() &&
        (before.intersectsRect(slices_[0]->getBoundingBox()) || before.intersectsRect(slices_[1]->getBoundingBox())))
        sauceSound_->play();
    // Paint lands to the left of the finger, 120 normally and 50 on the two small screens, while
    // the bottle itself sits on the finger.
    const eng::Vec2 offset = isIphone || isIphone5 ? eng::Vec2{-50, 0} : eng::Vec2{-120, 0};
    if (touch) canvas_->stroke(touch, offset);
    else canvas_->stroke(touchPoint_, touchPoint_, offset);
    // Read again because the stroke has moved the eraser; the box taken above is out of date for
    // the marks.
    const eng::Rect box = eraser_->getBoundingBox();
    const CoverageMarks::Rule rule{.needs = 255, .becomes = 254, .park = false};
    // A move that counts a mark stops here, so one move counts at most one, and the finish is
    // tested on a later move that counts none. With 21 marks the step needs at least 22 moves.
    if (sauceMarks_->countFirst(box, rule) >= 0) return;
    if (!sauceFinished_ && sauceMarks_->allAt(254)) afterSauce();
}

void Kitchen_breadView::afterSauce() {
    sauceFinished_ = true;
    steps_[Sauce].finished = true;
    // The marks are only samples, so parts of the canvas between them may be untouched; this
    // clears it as a whole.
    canvas_->clearAll();
    settingShow();
    if (sauceSound_) sauceSound_->stop();
    fillProgress();
    if (particles_) particles_->ResetParticle(false, layout::centre(), 0);
    bringToRest(Cheese);
    playEffect("PUT THE CHEESE SLICE .mp3");
    TouchActiveDelay(2);
    bottle_->stopAllActions();
    bottle_->runAction(eng::Sequence::create({eng::MoveTo::create(1, kPark).get(), eng::ScaleTo::create(0, 0).get()}).get());
    handHint(880, 365, 392, 308);
    // The finger is still down at this point. With the flag left on, the lift would call
    // releaseSauce, which stops the bottle's flight and puts it back at its rest point.
    steps_[Sauce].dragging = false;
    bottle_->setRotation(0);
}

// Letting go loses no progress: counted marks stay at 254 and the strokes remain, so the child can
// pick the bottle up again and go on. The rotation undoes the -95 tilt given at pick-up.
void Kitchen_breadView::releaseSauce() {
    settingShow();
    if (sauceSound_) sauceSound_->stop();
    steps_[Sauce].dragging = false;
    bottle_->setPosition(at(kBottleRest));
    bottle_->stopAllActions();
    bottle_->setRotation(0);
}
