// The tool tray the six tools rest in, and the plucker, the bandage roll and the plaster: the
// touch-move rules of tools 1, 5 and 6 and the ends of their steps.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ToolTray.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

bool P2_Docter_view::buildTools() {
    static constexpr eng::Vec2 kInHand[7] = {{},          kPluckerInHand, kBottleInHand, kCottonInHand,
                                             kTubeInHand, kRollInHand,    kPlasterInHand};
    ToolTray::Options o;
    o.grip = ToolTray::Grip::AtOffset;
    o.back = ToolTray::Back::AtOnce;
    o.pickSound = kTapSound;
    o.hideHint = [this] { hideHints(); };
    o.hintOff = ToolTray::HintOff::OnCarry;
    tools_ = ToolTray::create(o);
    if (!tools_) return false;
    addChild(tools_.get());
    for (int tool = Plucker; tool <= Plaster; ++tool) {
        ToolTray::Tool t{rest_[tool], hand_[tool], layout::point(kInHand[tool].x, kInHand[tool].y), {}, {}};
        if (legArrows_[tool]) t.arrows.push_back(legArrows_[tool]);
        // The face arrows show only once the leg is done: the moves decide them.
        if (tools_->add(std::move(t)) != tool) {
            eng::log::error("P2_Docter_view: tool " + std::to_string(tool) + " could not be put in the tray");
            return false;
        }
    }
    return true;
}

void P2_Docter_view::movePlucker() {
    pluckerTip_->setPosition(touchPoint_ + layout::point(kPluckerTip.x, kPluckerTip.y));
    for (int i = 1; i <= 4; ++i) thornArrows_[i]->setVisible(true);

    const eng::Rect tip = pluckerTip_->getBoundingBox();
    for (int i = 1; i <= 4; ++i) {
        // A closed plucker holds its thorn: it grips no second one on the way.
        if (pluckerClosed_ || !tip.intersectsRect(thornPoints_[i]->getBoundingBox())) continue;
        pluckerClosed_ = true;
        hand_[Plucker]->setTexture("Plucker-Closed-joint.png");
        legThorns_[i]->setVisible(false);
        grippedThorn_ = i;
        thornGripped_ = true;
        girlPain();
        playEffect("Girl_Pain2.mp3");
        playEffect("plucker pick.mp3");
        dropGuard_ = false;
        plateThornGuard_ = false;
        thornArrows_[i]->stopAllActions();
        thornArrows_[i]->setOpacity(0);
    }

    if (grippedThorn_ == 0 || !tip.intersectsRect(plate_->getBoundingBox())) return;
    // The closed picture shows exactly while a thorn is held; every move over the plate
    // after the drop finds the plucker open already.
    if (thornGripped_) {
        thornGripped_ = false;
        hand_[Plucker]->setTexture("Plucker-Open.png");
    }
    bool allDropped = false;
    if (!dropGuard_) {
        // One thorn counts once, however often the plucker passes over the plate.
        dropGuard_ = true;
        playEffect("put in plate.mp3");
        ++thornsDropped_;
        burst(layout::point(kPlateDropBurst.x, kPlateDropBurst.y));
        fillProgress();
        allDropped = thornsDropped_ == 4;
    }
    if (!plateThornGuard_) {
        plateThorns_[grippedThorn_]->setVisible(true);
        thornPoints_[grippedThorn_]->setPosition(kPark);
        thornArrows_[grippedThorn_]->setPosition(kPark);
    }
    if (allDropped) pluckerDone();
}

void P2_Docter_view::pluckerDone() {
    settingShow();
    plateOutAndBack();
    hand_[Plucker]->setVisible(false);
    rest_[Plucker]->setVisible(false);
    pluckerTip_->setScale(0);
    rest_[Plucker]->setPosition(kPark);
    tool_ = None;
    for (int i = 1; i <= 4; ++i) timing::hideAfter(plateThorns_[i].get(), 1);
    timing::scaleAfter(rest_[Bottle].get(), 2.4f, POSX(), POSY());
    timing::showAfter(legHint_.get(), 2.4f);
    playEffect("Girl_Happy2.mp3");
}

// The plate leaves just past the left edge and comes back with the next tool.
void P2_Docter_view::plateOutAndBack() {
    plate_->stopAllActions();
    plate_->runAction(eng::Sequence::create(
                          {eng::DelayTime::create(1).get(), eng::MoveTo::create(0.1f, {POSX() - 300, 244}).get(),
                           eng::DelayTime::create(1).get(),
                           eng::MoveTo::create(0.2f, {layout::x(173) - static_cast<float>(I5_Width), layout::y(244)}).get()})
                          .get());
}

void P2_Docter_view::girlPain() {
    girl_->setToSetupPose();
    girl_->clearTrack(0);
    girl_->addAnimation(1, "Pain", false, 0);
    girlShadow_->setAnimation(1, kGirlIdle, false);
    // Queued after the wince, so that the wince shows: set on the track it would drop it.
    girl_->addAnimation(1, kGirlIdle, false, 0);
}

void P2_Docter_view::girlHappy() {
    for (SkeletonNode* g : {girlShadow_.get(), girl_.get()}) {
        g->setToSetupPose();
        g->clearTrack(0);
        g->addAnimation(1, "Happy", false, 0);
    }
}

void P2_Docter_view::facia_sound_call() { rollSound_->reopen(); }

void P2_Docter_view::moveRoll() {
    if (hand_[Roll]->getBoundingBox().intersectsRect(legTarget_->getBoundingBox())) {
        legArrows_[Roll]->setPosition(kPark);
        const float now = bandage_->getPercentage();
        // Not stopped first: overlapping runs are what make a rub of a few moves fill it.
        bandage_->runAction(eng::ProgressFromTo::create(0.3f, now, now + 33.33f).get());
        rollSound_->play();
    }
    if (bandage_->getPercentage() <= 99) return;

    tool_ = None;
    settingShow();
    timing::hideAfter(hand_[Roll].get(), 1);
    timing::showAfter(rest_[Roll].get(), 1);
    legCream_->CanUpdatePosition(false);
    legCream_->setPosition(kPark);
    burst(legTarget_->getPosition());
    timing::scaleAfter(rest_[Roll].get(), 1, 0, 0);
    slideCloseUp(1.5f, kFaceView);
    timing::scaleAfter(rest_[Plaster].get(), 2, LayoutScale(), LayoutScale());
    timing::showAfter(faceHint_.get(), 2.4f);
    legWound2_->setPosition(kPark);
    fillProgress();
}

void P2_Docter_view::movePlaster() {
    if (!hand_[Plaster]->getBoundingBox().intersectsRect(faceTarget_->getBoundingBox())) return;
    playEffect("bandage tape.mp3");
    tool_ = None;
    faceArrows_[Plaster]->setPosition(kPark);
    settingShow();
    hand_[Plaster]->setScale(0);
    rest_[Plaster]->setScale(0);
    faceBandaid_->setScale(1);
    burst(faceTarget_->getPosition());
    plate_->runAction(eng::Sequence::create({eng::DelayTime::create(1).get(),
                                             eng::MoveTo::create(0.1f, {POSX() - 300, 244}).get()})
                          .get());
    scheduleOnce("dressup_call", [this](float) { dressup_call(); }, 2.0);
    faceCream_->setPosition(kPark);
    faceWound2_->setPosition(kPark);
    fillProgress();
    playEffect("Girl_Happy.mp3");
    girlHappy();
}
