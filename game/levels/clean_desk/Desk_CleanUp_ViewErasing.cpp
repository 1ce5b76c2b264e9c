// The rubbing tasks of the desk clean-up (shovel, eraser, sponge, shower, towel, paint brush):
// picking the task's tool up, carrying it, the rub sound's gate, and each task's end with its
// hand-over to the next task.
//
// Still to come here, with the erase-to-reveal canvas of the toolkit: what Visit_Render draws
// into the three canvases (and which check marks it places for each task), the stroke that
// stamps the brush along the finger's path, the coverage count over the check marks, the rub
// sound's test per task (its gate is rubGate_ with CHeck_Paint_Sound below), and the sponge, shower and towel working on the foam bubbles, the
// water drops and the stains. Those steps go into Visit_Render() and the end of rubMoved();
// each task ends through its *_Done() operation below, which is already complete.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/Timing.h"

namespace {

eng::Vec2 P(double x, double y) { return layout::point(x, y); }

void clearCanvas(eng::RenderTexture* canvas) {
    if (canvas) canvas->clear({0, 0, 0, 0});
}

void restart(eng::ParticleSystem* p, eng::Vec2 at) {
    if (!p) return;
    p->resetSystem();
    p->setPosition(at);
}

}  // namespace

void Desk_CleanUp_View::Visit_Render() {
    switch (state_) {
        case ShovelTable: break;
        case ShovelDrawer: coverage_ = 0; break;
        case EraserTable:
            coverage_ = 0;
            scoopBrush_->setScale(2.2f * POSX(), POSY());
            break;
        case EraserDrawer: coverage_ = 0; break;
        case PaintFirst: coverage_ = 0; break;
        case PaintSecond:
            paintTool_->setOpacity(255);
            coverage_ = 0;
            break;
        default: break;
    }
}

void Desk_CleanUp_View::CHeck_Paint_Sound() {
    rubGate_ = false;
    eng::Director::get().audio().stopEffect(effectId_);
}

void Desk_CleanUp_View::stopRubSound() {
    unschedule("CHeck_Paint_Sound");
    rubGate_ = false;
    eng::Director::get().audio().stopEffect(effectId_);
}

void Desk_CleanUp_View::stopGlitter() {
    if (glitter_) glitter_->stopSystem();
}

// ---------------------------------------------------------------------------------------------
// Picking up and carrying

void Desk_CleanUp_View::rubBegan() {
    auto pickable = [&](eng::Sprite* tool) {
        return tool->getOpacity() == 255 && tool->getBoundingBox().containsPoint(touchPoint_);
    };
    switch (state_) {
        case ShovelTable:
        case ShovelDrawer:
            if (!pickable(shovel_.get())) return;
            shovel_->setOpacity(254);
            effect(kTapSound);
            restart(glitter_.get(), glitter_ ? glitter_->getPosition() : kPark);
            break;
        case EraserTable:
        case EraserDrawer:
            if (!pickable(eraser_.get())) return;
            effect(kTapSound);
            eraser_->setOpacity(254);
            restart(glitter_.get(), glitter_ ? glitter_->getPosition() : kPark);
            break;
        case Sponge:
            if (!pickable(sponge_.get())) return;
            effect(kTapSound);
            sponge_->setOpacity(254);
            restart(spongeFoam_.get(), {touchPoint_.x, touchPoint_.y + layout::y(50)});
            break;
        case Shower:
            if (!pickable(shower_.get())) return;
            shower_->setOpacity(254);
            restart(sprays_[0].get(), touchPoint_ + P(-73, 165));
            restart(sprays_[1].get(), touchPoint_ + P(-44, 144));
            effect(kTapSound);
            shower_->setPosition(touchPoint_);
            effectId_ = effect("Shower.mp3", true);
            break;
        case Towel:
            if (!pickable(towel_.get())) return;
            effect(kTapSound);
            towel_->setOpacity(254);
            break;
        case PaintFirst:
        case PaintSecond:
            if (!pickable(paintTool_.get())) return;
            effect(kTapSound);
            paintTool_->setOpacity(254);
            break;
        default: break;
    }
}

void Desk_CleanUp_View::rubMoved(eng::Touch* touch) {
    eng::Sprite* tool = nullptr;
    eng::Vec2 at = touchPoint_;
    switch (state_) {
        case ShovelTable:
        case ShovelDrawer: tool = shovel_.get(); break;
        case EraserTable:
        case EraserDrawer: tool = eraser_.get(); break;
        case Sponge:
            tool = sponge_.get();
            at = {touchPoint_.x, touchPoint_.y + layout::y(80)};
            break;
        case Shower: tool = shower_.get(); break;
        case Towel:
            tool = towel_.get();
            at = {touchPoint_.x, touchPoint_.y + layout::y(70)};
            break;
        case PaintFirst:
        case PaintSecond: tool = paintTool_.get(); break;
        default: return;
    }
    if (tool->getOpacity() != 254) return;
    settingHide();
    hideHandHint();
    if (state_ == Shower) {
        // Above this height the shower only follows sideways.
        tool->setPositionX(at.x);
        if (at.y < layout::y(470)) tool->setPositionY(at.y);
    } else {
        tool->setPosition(at);
    }
    if (state_ == Sponge && spongeFoam_) spongeFoam_->setPosition(at);
    // The task's work on the canvas, the marks, the foam or the drops follows here; the stroke
    // reads the touch's previous point.
    (void)touch;
}

// ---------------------------------------------------------------------------------------------
// Task ends

// The table close-up slides up and away, the drawer close-up comes in and its task is prepared.
void Desk_CleanUp_View::swapCloseUps() {
    timing::Steps()
        .wait(0.5f)
        .then(eng::MoveBy::create(0.2f, P(0, 768)))
        .then(eng::ScaleTo::create(0, 0))
        .runOn(tableZoom_.get());
    timing::Steps()
        .wait(0.5f)
        .then(eng::ScaleTo::create(0, 1))
        .then(eng::MoveTo::create(0.2f, P(0, 0)))
        .call([this] { Visit_Render(); })
        .runOn(drawerZoom_.get());
}

void Desk_CleanUp_View::ShovelTable_Done() {
    stopRubSound();
    stopGlitter();
    settingShow();
    clearCanvas(tableCanvas_.get());
    burstAt(P(488, 482));
    fillProgress();
    touchOffFor(0.7f);
    shovel_->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.2f, P(949, 737)).get(), eng::FadeTo::create(0, 255).get()}).get());
    oneWayHint(1, {840, 563}, {517, 534});
    state_ = ShovelDrawer;
    swapCloseUps();
}

void Desk_CleanUp_View::ShovelDrawer_Done() {
    stopRubSound();
    stopGlitter();
    state_ = ChooseEraser;
    clearCanvas(drawerCanvas_.get());
    shovel_->setOpacity(255);
    shovel_->stopAllActions();
    settingShow();
    shovel_->runAction(eng::EaseBackIn(eng::MoveTo::create(0.2f, P(1449, 737)).get()).get());
    burstAt(P(504, 400));
    fillProgress();
    drawerZoom_->runAction(eng::Sequence::create({eng::DelayTime::create(0.4f).get(), eng::ScaleTo::create(0, 0).get(),
                                                  eng::MoveTo::create(0, P(0, -768)).get()})
                               .get());
    // The store room last shrank into its top-right corner and grows out of it this time.
    openStoreRoom(Eraser, 0.2f, nullptr, 0, 0.5f, true);
}

void Desk_CleanUp_View::EraserTable_Done() {
    stopRubSound();
    stopGlitter();
    clearCanvas(tableCanvas_.get());
    settingShow();
    burstAt(P(488, 482));
    fillProgress();
    touchOffFor(0.7f);
    eraser_->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.2f, P(904, 642)).get(), eng::FadeTo::create(0, 255).get(),
                               SoundAction::create("ERASE PROPERLY .mp3", 3).get()})
            .get());
    oneWayHint(0.3f, {849, 615}, {380, 473});
    state_ = EraserDrawer;
    swapCloseUps();
}

void Desk_CleanUp_View::EraserDrawer_Done() {
    stopRubSound();
    stopGlitter();
    state_ = Pens;
    clearCanvas(drawerCanvas_.get());
    eraser_->setOpacity(255);
    eraser_->stopAllActions();
    settingShow();
    coverage_ = 0;
    burstAt(P(504, 400));
    fillProgress();
    // The desk is clean of the drawings and the clay now.
    for (eng::Sprite* s : {smallDrawingTable_.get(), smallDrawingDrawer_.get(), clay_[1].get(), clay_[2].get(),
                           clay_[3].get(), clay_[4].get()})
        s->setPosition(kPark);
    eraser_->runAction(eng::EaseBackIn(eng::MoveTo::create(0.2f, P(1404, 642)).get()).get());
    timing::after(drawerZoom_.get(), 0.2f, eng::ScaleTo::create(0.2f, 0));
    girlOut();
    scheduleOnce(
        "Pen_Position", [this](float) { Pen_Position(); }, 0.5);
}

void Desk_CleanUp_View::Sponge_Done() {
    foam_[0]->setOpacity(254);
    sponge_->setOpacity(253);
    stopRubSound();
    sponge_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(357, 103)).get()).get(),
                                              eng::MoveTo::create(0, kPark).get()})
                           .get());
    if (spongeFoam_) spongeFoam_->stopSystem();
    burstAt(P(458, 356));
    fillProgress();
    touchOffFor(0.3f);
    settingShow();
    scheduleOnce(
        "Bubbles_Position", [this](float) { Bubbles_Position(); }, 0.5);
}

void Desk_CleanUp_View::Shower_Done() {
    foam_[0]->setOpacity(1);
    shower_->setOpacity(253);
    for (eng::Sprite* s : {colourStains_[1].get(), colourStains_[2].get(), soapDust_.get()}) s->setOpacity(0);
    shower_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(787, -609)).get()).get(),
                                              eng::MoveTo::create(0, kPark).get()})
                           .get());
    state_ = ChooseTowel;
    eng::Director::get().audio().stopEffect(effectId_);
    burstAt(P(458, 356));
    fillProgress();
    openStoreRoom(TowelTool, 0.6f, nullptr, 0, 0.8f);
    for (auto& spray : sprays_)
        if (spray) spray->stopSystem();
    settingShow();
    touchOffFor(0.8f);
}

void Desk_CleanUp_View::Towel_Done() {
    drops_[0]->setOpacity(1);
    towel_->setOpacity(253);
    towel_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(793, -148)).get()).get(),
                                             eng::MoveTo::create(0, kPark).get()})
                          .get());
    stopRubSound();
    state_ = ChoosePaint;
    burstAt(P(458, 356));
    fillProgress();
    openStoreRoom(PaintBrush, 0.2f, nullptr, 0, 0.5f);
    settingShow();
    touchOffFor(0.5f);
}

void Desk_CleanUp_View::PaintFirst_Done() {
    stopRubSound();
    state_ = PaintSecond;
    settingShow();
    burstAt(P(458, 356));
    fillProgress();
    touchOffFor(0.9f);
    paintTool_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, -178)).get()).get(),
                                                 ImageChange::create("DC_Main_Tool_move7.png", 0.5f).get(),
                                                 eng::CallFunc::create([this] { Visit_Render(); }).get(),
                                                 eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, 122)).get()).get()})
                              .get());
    if (hints_) {
        hints_->HideHint();
        hints_->TwoWayHintAnimation(0.9f, layout::x(726), layout::y(122), layout::x(451), layout::y(367), -1, 1);
    }
    clearCanvas(deskCanvas_.get());
}

void Desk_CleanUp_View::PaintSecond_Done() {
    stopRubSound();
    state_ = Finished;
    // For good: nothing is touched after the last pass.
    unschedule("set_touch_on");
    TouchOff();
    burstAt(P(458, 356));
    fillProgress();
    paintTool_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, -178)).get()).get(),
                                                 eng::MoveTo::create(0, kPark).get()})
                              .get());
    scheduleOnce(
        "Next_View", [this](float) { Next_View(); }, 0.5);
    clearCanvas(deskCanvas_.get());
}
