/*
 * Drives four sprites, created once in init(), that are parked, faded or scaled out of sight
 * between hints. A show call checks its arguments first, so a refused call leaves the running hint
 * as it was; then it stops the sprite's old actions, places it and runs new ones. The hand and the
 * blink pictures read rotation_ at that moment, so a later change shows only with the next hint,
 * while the arrow takes its angle from the call. A hide call stops the actions before it parks the
 * sprite, since a running move or fade would overwrite the new position and opacity.
 */
#include "game/toolkit/HintAnimation.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/Timing.h"

namespace {

// A time that the actions cannot use (negative, not a number, infinite) would either be
// clamped silently by the engine or stall the hint for ever; it becomes 0 with a log line.
float usableTime(const char* op, const char* what, float seconds) {
    // The finite test rejects infinity, which would pass the comparison with 0. A delay of -0.5
    // comes back as 0, and 0 itself is accepted.
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    eng::log::warn(std::string("HintAnimation::") + op + ": " + what + " " + std::to_string(seconds) +
                   " is not a usable time; 0 is used");
    return 0;
}

bool usablePoint(const char* op, float x, float y) {
    if (std::isfinite(x) && std::isfinite(y)) return true;
    eng::log::warn(std::string("HintAnimation::") + op + ": point (" + std::to_string(x) + ", " +
                   std::to_string(y) + ") is not a usable position; the hint is not shown");
    return false;
}

// One blink: in, hold, out, rest (1.5 s).
eng::RefPtr<eng::Sequence> blinkCycle() {
    // The steps add up to 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s. The opposite cycle must keep the same
    // total and the same step lengths, or the two pictures would drift out of phase.
    return eng::Sequence::create({eng::FadeIn::create(0.5f).get(), eng::DelayTime::create(0.5f).get(),
                                  eng::FadeOut::create(0.3f).get(), eng::DelayTime::create(0.2f).get()});
}

// The same cycle in the opposite phase, so that two pictures on one spot alternate.
eng::RefPtr<eng::Sequence> oppositeBlinkCycle() {
    return eng::Sequence::create({eng::FadeOut::create(0.5f).get(), eng::DelayTime::create(0.5f).get(),
                                  eng::FadeIn::create(0.3f).get(), eng::DelayTime::create(0.2f).get()});
}

// The sprite starts at opacity 0 as well as parked, so a show call has to raise the opacity, not
// just move it into place.
eng::RefPtr<eng::Sprite> addPicture(eng::Node* layer, const char* file, float scaleX, float scaleY, eng::Vec2 park) {
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(file);
    picture->setScale(scaleX, scaleY);
    picture->setPosition(park);
    picture->setOpacity(0);
    layer->addChild(picture.get());
    return picture;
}

}  // namespace

eng::RefPtr<HintAnimation> HintAnimation::create() { return view::build<HintAnimation>(); }

bool HintAnimation::init() {
    if (!SceneFrame::init()) return false;
    setTouchEnabled(true);
    const float s = LayoutScale();
    // The hand and the arrow get one uniform scale, while the two blink pictures are scaled
    // separately on each axis.
    hand_ = addPicture(this, kHand, s, s, kHandPark);
    arrow_ = addPicture(this, kArrow, s, s, kArrowPark);
    roundBlinkHand_ = addPicture(this, kRoundBlinkHand, POSX(), POSY(), kRoundBlinkPark);
    blinkHand_ = addPicture(this, kBlinkHand, POSX(), POSY(), kBlinkPark);
    rotation_ = 0;
    return true;
}

// Repairs delay and moveSeconds in place through the references, so the caller goes on with the
// corrected values: a delay of -2 becomes 0 and the hint still runs. Coordinates have no such
// fallback. They are checked first, and the callers return on false before touching the hand.
bool HintAnimation::travelArgumentsUsable(const char* op, float& delay, float fromX, float fromY, float toX,
                                          float toY, int& moveSeconds) const {
    if (!usablePoint(op, fromX, fromY) || !usablePoint(op, toX, toY)) return false;
    delay = usableTime(op, "delay", delay);
    if (moveSeconds < 0) {
        eng::log::warn(std::string("HintAnimation::") + op + ": move time " + std::to_string(moveSeconds) +
                       " s is negative; 0 is used");
        moveSeconds = 0;
    }
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        int repeatCount, int moveSeconds) {
    if (!travelArgumentsUsable("OneWayHintAnimation", delay, fromX, fromY, toX, toY, moveSeconds)) return;
    // Both ends get the same shift, so the length and direction of the path do not change.
    const float shift = layout::x(kFingertipShift);
    const eng::Vec2 from{fromX + shift, fromY};
    const eng::Vec2 to{toX + shift, toY};

    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setPosition(from);
    timing::showAfter(hand_.get(), delay);

    // The hand is hidden before the zero-time move back, so the jump to the start is not seen, and
    // Show comes after the pause. With moveSeconds = 2 a pass lasts 2.2 s; a delay of 1 and three
    // passes end after 1 + 3 * 2.2 = 7.6 s.
    auto pass = eng::Sequence::create({eng::MoveTo::create(static_cast<float>(moveSeconds), to).get(),
                                       eng::Hide::create().get(), eng::MoveTo::create(0, from).get(),
                                       eng::DelayTime::create(kPassPause).get(), eng::Show::create().get()});
    // Scenes pass -1 for "as long as the scene lasts": as an unsigned count it is the largest one.
    auto passes = eng::Repeat::create(pass.get(), static_cast<uint32_t>(repeatCount));
    // The zero-length fade is what makes the hand opaque once the delay is over, as init() and
    // HideHint() both leave it at opacity 0.
    hand_->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::FadeIn::create(0).get(), passes.get()})
            .get());
}

void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        int repeatCount, int moveSeconds) {
    if (!travelArgumentsUsable("TwoWayHintAnimation", delay, fromX, fromY, toX, toY, moveSeconds)) return;
    const eng::Vec2 from{fromX, fromY};
    const eng::Vec2 to{toX, toY};
    const float seconds = static_cast<float>(moveSeconds);

    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setVisible(true);
    hand_->setPosition(from);

    // Each pass ends where it began, so repeats join without a jump. With moveSeconds = 2 one pass
    // takes 4 s, because the time is for each direction and not for the round trip.
    auto thereAndBack =
        eng::Sequence::create({eng::MoveTo::create(seconds, to).get(), eng::MoveTo::create(seconds, from).get()});
    auto passes = eng::Repeat::create(thereAndBack.get(), static_cast<uint32_t>(repeatCount));
    hand_->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::FadeIn::create(0).get(), passes.get()})
            .get());
}

void HintAnimation::BlinkHint(eng::Vec2 point, float delay) {
    if (!usablePoint("BlinkHint", point.x, point.y)) return;
    delay = usableTime("BlinkHint", "delay", delay);

    // Scale 0 keeps the blinking hand out of sight until the delay has passed.
    hand_->setScale(0);
    hand_->stopAllActions();
    // This runs beside the endless blink started below, which does not wait for the delay. With a
    // delay of 2 s the hand gets its size 0.5 s into the second cycle, just as that fade-in ends,
    // so it appears fully opaque.
    hand_->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::ScaleTo::create(0, POSX(), POSY()).get()})
            .get());
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setVisible(true);
    hand_->setPosition(point);
    hand_->runAction(eng::RepeatForever::create(blinkCycle().get()).get());
}

// The visible flag is left alone: opacity 0 and the far position do the hiding.
void HintAnimation::HideHint() {
    hand_->stopAllActions();
    hand_->setPosition(kHiddenAt);
    hand_->setOpacity(0);
}

// Leaves the arrow placed, turned and waiting at scale 0, with a delayed reveal already running.
// Callers add their endless action only after true comes back; stopAllActions() here would cancel
// one added earlier.
bool HintAnimation::startArrow(const char* op, eng::Vec2 point, float delay, float rotation) {
    if (!usablePoint(op, point.x, point.y)) return false;
    delay = usableTime(op, "delay", delay);
    if (!std::isfinite(rotation)) {
        eng::log::warn(std::string("HintAnimation::") + op + ": rotation is not a number; 0 is used");
        rotation = 0;
    }

    arrow_->setScale(0);
    arrow_->stopAllActions();
    arrow_->setLocalZOrder(kArrowZ);
    arrow_->runAction(eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::FadeTo::create(0.01f, 255).get(),
                                             eng::ScaleTo::create(0, layout::scale(0.8)).get()})
                          .get());
    arrow_->setRotation(rotation);
    arrow_->setVisible(true);
    arrow_->setPosition(point);
    return true;
}

void HintAnimation::Arrow_Hint(eng::Vec2 point, float delay, float rotation) {
    if (!startArrow("Arrow_Hint", point, delay, rotation)) return;
    // A move-by, not a rotated offset: the bob stays vertical whatever way the arrow points.
    auto down = eng::MoveBy::create(0.5f, {0, -layout::y(50)});
    // The bob is relative to where the arrow stands, so startArrow() must have set the position
    // first. The reversed move takes it back to that point, and one bob lasts 1 s.
    eng::RefPtr<eng::Action> up = down->reverse();
    auto bob = eng::Sequence::create({down.get(), static_cast<eng::FiniteTimeAction*>(up.get())});
    arrow_->runAction(eng::RepeatForever::create(bob.get()).get());
}

void HintAnimation::RoundHint(eng::Vec2 point, float delay, float rotation) {
    if (!startArrow("RoundHint", point, delay, rotation)) return;
    // The pulse starts at once, not after the delay; on an arrow still at opacity 0, the fade in
    // startArrow() brings it into view. One round takes 0.5 + 0.01 + 0.5 + 0.01 = 1.02 s.
    auto pulse = eng::Sequence::create({eng::ScaleTo::create(0.5f, layout::scale(0.3)).get(),
                                        eng::DelayTime::create(0.01f).get(),
                                        eng::ScaleTo::create(0.5f, layout::scale(0.8)).get(),
                                        eng::DelayTime::create(0.01f).get()});
    arrow_->runAction(eng::RepeatForever::create(pulse.get()).get());
}

void HintAnimation::HideRoundHint() {
    arrow_->stopAllActions();
    arrow_->setPosition(kHiddenAt);
    arrow_->setOpacity(0);
    // A later arrow with rotation 0 must point the default way again.
    arrow_->setRotation(0);
}

// Sets up everything but the blink itself, which the caller adds afterwards because the actions
// are stopped here.
void HintAnimation::startBlinkPicture(eng::Sprite* picture, eng::Vec2 point, float delay) {
    picture->setScale(0);
    picture->stopAllActions();
    timing::scaleAfter(picture, delay, layout::x(0.7), layout::y(0.7));
    picture->setRotation(static_cast<float>(rotation_));
    picture->setVisible(true);
    picture->setPosition(point);
}

void HintAnimation::RoundBlinkHint(eng::Vec2 point, float delay) {
    if (!usablePoint("RoundBlinkHint", point.x, point.y)) return;
    delay = usableTime("RoundBlinkHint", "delay", delay);
    startBlinkPicture(roundBlinkHand_.get(), point, delay);
    startBlinkPicture(blinkHand_.get(), point, delay);
    // From 1.0 to 1.3 s of each cycle the round picture fades out while the other fades in, and
    // from 0.5 to 1.0 s only the round one is lit.
    roundBlinkHand_->runAction(eng::RepeatForever::create(blinkCycle().get()).get());
    blinkHand_->runAction(eng::RepeatForever::create(oppositeBlinkCycle().get()).get());
}

void HintAnimation::HideRoundBlinkHint() {
    for (eng::Sprite* picture : {roundBlinkHand_.get(), blinkHand_.get()}) {
        picture->stopAllActions();
        picture->setPosition(kHiddenAt);
        picture->setOpacity(0);
    }
}
