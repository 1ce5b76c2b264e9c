/*
 * Plays a sweeping game: heaps fall into place, a broom slides in, and dragging it pushes each
 * heap it overlaps towards the edge of its own group. Each touch move goes through sweep, which
 * starts the pushes and calls testSides; that hands a side to clearSide as soon as one of its
 * heaps reaches the edge. When both sides are clear, finish turns touch off and schedules the
 * change to the tea party. Heaps are known by number throughout, and a heap whose sprite could not
 * be made stays null and is skipped by each loop.
 */
#include "game/levels/tea_party/DustRemoveView.h"

#include <string>

#include "engine/base/Log.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/menus/LevelScreen.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// Entry 0 is a filler, so that a heap's number is its index here, in heaps_ and in its picture's
// name. Heaps 1 to 5 rest in the left half and 6 to 9 in the right, which has to agree with
// kLastLeftHeap.
constexpr eng::Vec2 kHeapRest[DustRemoveView::kHeaps + 1] = {
    {},
    {352.174805f, 241.165298f}, {272.245728f, 83.414818f}, {213.39328f, 354.006348f},
    {370.008881f, 409.859406f}, {170.429382f, 214.25206f}, {730.828369f, 174.287521f},
    {619.815063f, 453.796082f}, {788.590271f, 96.385056f}, {700.697266f, 345.00824f},
};

// How far above its rest point a heap starts its fall, in screen points.
constexpr float kHeapDrop = 1500;
// Measured down from the broom's position, which is the top of its picture because of the anchor
// set in init.
constexpr float kTrailBelow = 500;

}  // namespace

DustRemoveView::DustRemoveView() : LevelScene(DressupKind::None) { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> DustRemoveView::scene() { return view::sceneWith(create()); }

eng::RefPtr<DustRemoveView> DustRemoveView::create() { return view::build<DustRemoveView>(); }

// With an I5_Width of 50 this is -55, and rightEdge lies 55 beyond layout::x(1024), or 45 short of
// it when isIphone5 is set.
float DustRemoveView::leftEdge() { return 0 - 1.1f * static_cast<float>(I5_Width); }

float DustRemoveView::rightEdge() {
    // On tall narrow screens the layer is shifted right by I5_Width: the visible right edge is
    // then as far inside the design width as the left one lies outside it.
    if (isIphone5) return layout::x(1024) - 0.9f * static_cast<float>(I5_Width);
    return layout::x(1024) + 1.1f * static_cast<float>(I5_Width);
}

bool DustRemoveView::init() {
    LevelSetup setup;
    setup.screenName = "DustRemoveView";
    setup.panelZ = 500;
    setup.particlesZ = 100000;
    if (!beginLevel(setup)) return false;

    rightHint_ = HintAnimation::create();
    leftHint_ = HintAnimation::create();
    handHint_ = HintAnimation::create();
    for (HintAnimation* hint : {rightHint_.get(), leftHint_.get(), handHint_.get()})
        if (hint) addChild(hint, 10000);
    buildDecor();

    timing::Steps().voice("USE THE BROOM TO CLEAN THE PLACE .mp3", 2.16f).runOn(this);
    sweepSound_ = SoundGate::create(this, "broom stick.mp3", kSweepSoundEvery);

    trail_ = eng::ParticleSystem::create("slideDust.plist");
    if (trail_) {
        trail_->setScale(POSX(), POSY());
        trail_->setPosition(layout::point(512, 384));
        addChild(trail_.get(), 10000);
        // Kept silent until the first sweep, which restarts it.
        trail_->stopSystem();
    }

    createSprite(this, "School.png", {layout::x(907.267883) + static_cast<float>(I5_Width), layout::y(718.3078)}, 0);
    createSprite(this, "Garden_clean_Tree1.png", {layout::x(170.558578) - static_cast<float>(I5_Width), layout::y(620.544678)},
                 1);
    createSprite(this, "Garden_clean_Tree_.png", {layout::x(860.412903) + static_cast<float>(I5_Width), layout::y(674.452209)},
                 1);

    buildHeaps();

    broom_ = createSprite(this, kBroomPicture, layout::point(1540.358459, 665.454102), 1);
    // The broom is the one sprite whose absence makes init fail; the scenery and the heaps may be
    // missing.
    if (!broom_) return false;
    broom_->setScale(LayoutScale());
    // Anchored at the top centre, so the broom hangs below the finger while it is dragged.
    broom_->setAnchorPoint({0.5f, 1.0f});
    // The last heap lands after 9 * 0.5 = 4.5 s and the broom arrives at 6.2 s, so no heap is
    // swept while it still falls. The hand hint is given the same 6.2.
    broom_->runAction(eng::Sequence::create({eng::DelayTime::create(6).get(),
                                             eng::MoveTo::create(0.2f, layout::point(540, 665)).get()})
                          .get());

    if (handHint_) handHint_->OneWayHintAnimation(6.2f, layout::x(512), layout::y(338), layout::x(298), layout::y(247), 2147483647, 1);
    if (rightHint_) rightHint_->RoundHint(layout::point(689, 343), 5, 45);
    if (leftHint_) leftHint_->RoundHint(layout::point(264, 237), 5, 45);

    finishLevel();
    return true;
}

void DustRemoveView::buildDecor() {
    createSprite(this, isIphone5 ? "Garden_clean_Sky I5.png" : "Garden_clean_Sky.png", layout::point(512.972778, 438.799225), 0);
    if (isIphone5)
        createSprite(this, "Garden_clean_Background-I5.png", layout::point(512, 384 - I5_Height), 0);
    else
        createSprite(this, "Garden_clean_Background.png", layout::centre(), 1);
    createSprite(this, isIphone5 ? "Garden_clean_Background_Up_I5.png" : "Garden_clean_Background_Up.png",
                 layout::point(512, 16.537048), 1);
}

void DustRemoveView::buildHeaps() {
    for (int i = 1; i <= kHeaps; ++i) {
        const eng::Vec2 rest = layout::point(kHeapRest[i].x, kHeapRest[i].y);
        heaps_[i] = createSprite(this, "Durt_Object " + std::to_string(i) + ".png", {rest.x, rest.y + kHeapDrop}, 1);
        if (!heaps_[i]) continue;
        heaps_[i]->setScale(LayoutScale());
        // Each heap takes half a second longer than the one before, from 0.5 s for heap 1 to 4.5 s
        // for heap 9, so they land one after another.
        heaps_[i]->runAction(eng::MoveTo::create(static_cast<float>(i) * 0.5f, rest).get());
    }
}

void DustRemoveView::ResetBroom() {
    if (sweepSound_) sweepSound_->reopen();
}

// Also false when there is no gate at all.
bool DustRemoveView::sweepGateClosed() const { return sweepSound_ && !sweepSound_->isOpen(); }

void DustRemoveView::ChangeView() {
    // Built before anything is replaced, so a failure leaves the present scene running.
    eng::RefPtr<eng::Scene> next = TeaParty::scene();
    if (!next) {
        eng::log::error("DustRemoveView: the tea party could not be built; the garden stays");
        return;
    }
    eng::Director::get().replaceScene(eng::Transition::fade(1, next.get()).get());
}

// ---------------------------------------------------------------------------------------------
// Touches

void DustRemoveView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !broom_) return;
    if (!broom_->getBoundingBox().containsPoint(touchPoint_)) return;
    playEffect(kTapButton);
    broom_->runAction(eng::RepeatForever::create(
                          eng::Animate::create({"Broom-3.png", "Broom-2.png", "Broom-1.png"}, 0.3f).get())
                          .get());
    // Each hint gets both calls, so the loop need not know that handHint_ was started as a one-way
    // hint and the other two as round ones.
    for (HintAnimation* hint : {rightHint_.get(), leftHint_.get(), handHint_.get()}) {
        if (!hint) continue;
        hint->HideHint();
        hint->HideRoundHint();
    }
    broomHeld_ = true;
}

void DustRemoveView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !broomHeld_) return;
    sweep(touchPoint_);
}

void DustRemoveView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    settingShow();
    // The trail is stopped at the end of any touch, whether the broom was held or not; clearing
    // trailRunning_ lets the next sweep start it again.
    if (trail_) trail_->stopSystem();
    trailRunning_ = false;
    if (!broomHeld_ || !broom_) return;
    // Ends the endless sweeping frames before the broom is put back; the single-frame animation
    // below then leaves it showing Broom-2.png.
    broom_->stopAllActions();
    broomHeld_ = false;
    broom_->setPosition(layout::point(kBroomRest.x, kBroomRest.y));
    broom_->runAction(eng::RepeatForever::create(eng::Animate::create({"Broom-2.png"}, 1).get()).get());
}

void DustRemoveView::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

void DustRemoveView::sweep(eng::Vec2 at) {
    broom_->setPosition(at);
    if (trail_) {
        trail_->setPosition({at.x, at.y - kTrailBelow});
        // Restarted only on the first move of a drag, since a reset on each move would keep
        // throwing away the dust already in the air.
        if (!trailRunning_) {
            trail_->resetSystem();
            trailRunning_ = true;
        }
    }
    settingHide();

    const eng::Rect broomBox = broom_->getBoundingBox();
    for (int i = 1; i <= kHeaps; ++i) {
        if (!heaps_[i] || !broomBox.intersectsRect(heaps_[i]->getBoundingBox())) continue;
        // Whatever way the broom goes, each group is pushed towards its own edge.
        heaps_[i]->runAction(eng::MoveBy::create(0.5f, {isLeft(i) ? -10.0f : 10.0f, 1}).get());
        // Asked for at each heap touched in each move; the gate, made with kSweepSoundEvery, thins
        // these requests out.
        if (sweepSound_) sweepSound_->play();
        // A side clears at the heap that tips it, so the heaps touched after it in this move
        // are pushed on from the new state.
        testSides();
    }
    // And once per move whatever was touched: a heap may have crossed while carried alone.
    testSides();
}

void DustRemoveView::testSides() {
    // Every heap of a side still to clear is tested, touched in this move or not: running
    // pushes go on carrying a heap after the broom has left it.
    for (const bool left : {true, false}) {
        if (left ? leftClear_ : rightClear_) continue;
        for (int i = 1; i <= kHeaps; ++i) {
            if (!heaps_[i] || isLeft(i) != left) continue;
            const float x = heaps_[i]->getPositionX();
            // One heap at the edge is enough for its whole side. With a left edge of -55, heap 3
            // at x -56 clears the side even if the other four have hardly moved, and clearSide
            // carries them off. The test uses the sprite's position, not its box.
            if (left ? x <= leftEdge() : x >= rightEdge()) {
                clearSide(left);
                break;
            }
        }
    }
    // testSides can run many times within one sweep, and complete_ keeps finish to a single call.
    if (leftClear_ && rightClear_ && !complete_) finish();
}

// Called once for each side, as testSides passes over a side whose flag is set. The flag is set
// before control returns there, so the second side to clear leads straight on to finish.
void DustRemoveView::clearSide(bool left) {
    (left ? leftClear_ : rightClear_) = true;
    if (left) playEffect("WOW .mp3");
    fillProgress();
    playEffect("particle 1.mp3");
    eng::RefPtr<eng::ParticleSystem> burst = eng::ParticleSystem::create("Tool_Completion_Particle.plist");
    if (burst) {
        burst->setPosition(layout::point(left ? 100 : 924, 384));
        burst->setScale(POSX(), POSY());
        addChild(burst.get(), 10000);
        burst->resetSystem();
    }
    for (int i = 1; i <= kHeaps; ++i) {
        if (!heaps_[i]) continue;
        // Stops the heaps of both sides, but only the cleared side is sent off. Heaps of the other
        // side lose their running pushes and stay where they are until the broom touches them
        // again.
        heaps_[i]->stopAllActions();
        if (isLeft(i) == left) heaps_[i]->runAction(eng::MoveBy::create(1, {left ? -600.0f : 600.0f, 1}).get());
    }
}

void DustRemoveView::finish() {
    setTouchEnabled(false);
    complete_ = true;
    fillProgress();
    if (particles_) particles_->ResetParticle(true, layout::point(512, 384), 0);
    for (int i = 1; i <= kHeaps; ++i) {
        if (!heaps_[i]) continue;
        // Replaces the 600 point push that clearSide has just given the last side: those heaps now
        // go 300 points in 0.5 s, which is the same speed. Heaps of the side cleared earlier move
        // a further 300 outwards.
        heaps_[i]->stopAllActions();
        heaps_[i]->runAction(eng::MoveBy::create(0.5f, {isLeft(i) ? -300.0f : 300.0f, 1}).get());
    }
    // The 2 s leave the heaps, which need 0.5 s, time to go and the celebration time to be seen.
    scheduleOnce("ChangeView", [this](float) { ChangeView(); }, 2);
}
