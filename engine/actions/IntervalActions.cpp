/*
 * Turns a time fraction into node state for moves, jumps, scaling, rotation, fades, blinking,
 * picture frames and progress. Creation stores the goal, startWithTarget() reads what the node
 * looks like at that moment, and update() computes the value from that starting state and t, so
 * skipped or uneven frames do not build up error. Moves and jumps also compare the node's position
 * with the one they last wrote, which lets several of them share a node.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
// A negative length makes an instant action, for every timed action alike.
template <class T>
RefPtr<T> timed(float d) {
    auto a = make<T>();
    a->setDuration(d < 0 ? 0 : d);
    return a;
}
}  // namespace

// ---- moves ----

RefPtr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    auto a = timed<MoveBy>(d);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Both begin at the same point, so the first step sees no outside displacement unless
    // something moves the node in between.
    start_ = previous_ = t->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    // If this move last left the node at x = 10 and something else has since taken it to 14,
    // start_ shifts by 4 and the new position keeps those 4.
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * float(t);
    target_->setPosition(p);
    previous_ = p;
}

RefPtr<MoveTo> MoveTo::create(float d, Vec2 end) {
    auto a = timed<MoveTo>(d);
    a->end_ = end;
    return a;
}

void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    from_ = t->getPosition();
    // The distance is known only now, since it depends on where the node stands when the action
    // starts.
    delta_ = end_ - from_;
}

void MoveTo::update(double t) {
    MoveBy::update(t);
    // start + (end - start) is not end in floats when the two lie far apart (a node parked at
    // 10000 and brought back lands a few thousandths off). Unless another move shifted the
    // start meanwhile, the last step lands on the goal exactly.
    if (target_ && t >= 1 && start_ == from_) {
        target_->setPosition(end_);
        // Without this the next step would take the small correction for an outside displacement
        // and shift start_.
        previous_ = end_;
    }
}

RefPtr<JumpBy> JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    auto a = timed<JumpBy>(d);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = jumps;
    return a;
}

void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}

void JumpBy::update(double t) {
    if (!target_) return;
    // An instant jump is a no-op: it neither hops nor moves.
    if (duration_ <= 0) return;
    // With 2 jumps, t = 0.25 gives f = 0.5 and y = height * 4 * 0.25 = height, the top of the
    // first hop; t = 0.5 gives f = 0, back on the ground.
    double f = std::fmod(t * jumps_, 1.0);
    // A time past 1 would otherwise begin another hop.
    if (t >= 1.0) f = 0;
    float y = float(height_ * 4 * f * (1 - f));
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + Vec2(delta_.x * float(t), delta_.y * float(t) + y);
    target_->setPosition(p);
    // The stored point includes the hop, so the next step does not mistake this action's own
    // height for outside movement.
    previous_ = p;
}

RefPtr<JumpTo> JumpTo::create(float d, Vec2 end, float height, int jumps) {
    auto a = timed<JumpTo>(d);
    a->end_ = end;
    a->height_ = height;
    a->jumps_ = jumps;
    return a;
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta_ = end_ - t->getPosition();
}

// ---- scale, rotate ----

RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    auto a = timed<ScaleTo>(d);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}

void ScaleTo::update(double t) {
    if (!target_) return;
    // Only exactly 1 takes the stored goal; a warped time above 1 goes through the formula below
    // and may pass the goal for a while.
    if (t == 1.0) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(float(startX_ + (endX_ - startX_) * t), float(startY_ + (endY_ - startY_) * t));
}

RefPtr<RotateTo> RotateTo::create(float d, float angle) {
    auto a = timed<RotateTo>(d);
    a->end_ = angle;
    return a;
}

void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
    // fmod keeps the sign of its first argument, so whole turns drop out on either side: 730
    // becomes 10 and -400 becomes -40.
    start_ = start_ > 0 ? std::fmod(start_, 360.0f) : std::fmod(start_, -360.0f);
    // Targets may lie more than a turn away (730, -600): fold the difference itself into
    // [-180, 180] so the node never spins a full turn on the way.
    diff_ = std::fmod(end_ - start_, 360.0f);
    // From 10 to 350 the difference is 340, which folds to -20, so the node turns back through 0
    // and ends at -10, the same direction as 350.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(double t) {
    if (target_) target_->setRotation(float(start_ + diff_ * t));
}

RefPtr<RotateBy> RotateBy::create(float d, float angle) {
    auto a = timed<RotateBy>(d);
    a->angle_ = angle;
    return a;
}

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}

void RotateBy::update(double t) {
    // The angle is not folded here: 720 makes two full turns.
    if (target_) target_->setRotation(float(start_ + angle_ * t));
}

// ---- fades ----

RefPtr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    auto a = timed<FadeTo>(d);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    if (t >= 1.0) {
        target_->setOpacity(to_);
        return;
    }
    double v = from_ + (double(to_) - from_) * t;
    // A warped time can push the value outside a byte, and converting such a double to uint8_t is
    // undefined, so it is clamped first. Fractions are cut off: 127.5 becomes 127.
    target_->setOpacity(static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

RefPtr<FadeIn> FadeIn::create(float d) {
    auto a = timed<FadeIn>(d);
    a->to_ = 255;
    return a;
}

RefPtr<FadeOut> FadeOut::create(float d) {
    auto a = timed<FadeOut>(d);
    a->to_ = 0;
    return a;
}

// ---- blink, delay ----

RefPtr<Blink> Blink::create(float d, int times) {
    auto a = timed<Blink>(d);
    // Zero makes update() leave visibility alone and also keeps it from dividing by zero.
    a->times_ = times < 0 ? 0 : times;
    return a;
}

void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    original_ = t->isVisible();
}

void Blink::update(double t) {
    if (!target_ || times_ == 0) return;
    double slice = 1.0 / times_;
    double m = std::fmod(t, slice);
    // Each slice is hidden first and visible after its middle. With 2 blinks a slice is 0.5, so t
    // = 0.1 hides the node and t = 0.3 shows it.
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Restored before the base class stops, while target_ is still as the action used it.
    if (target_) target_->setVisible(original_);
    ActionInterval::stop();
}

RefPtr<DelayTime> DelayTime::create(float d) {
    auto a = timed<DelayTime>(d);
    return a;
}

// ---- frames ----

RefPtr<Animate> Animate::create(const std::vector<std::string>& files, float delayPerFrame, int loops) {
    auto a = make<Animate>();
    a->files_ = files;
    a->perFrame_ = delayPerFrame;
    a->loops_ = loops < 1 ? 1 : loops;
    for (auto& f : files) a->frames_.push_back(Director::get().textureCache().load(f));
    // Four files at 0.1 seconds and 2 loops last 0.8 seconds.
    a->setDuration(double(delayPerFrame) * files.size() * a->loops_);
    return a;
}

RefPtr<Action> Animate::clone() const { return create(files_, perFrame_, loops_); }

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No index equals -1, so the first update sets a picture even when the action is run again.
    shown_ = -1;
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target_.get());
    if (!sprite || frames_.empty()) return;
    size_t n = frames_.size();
    double pos = t * double(n) * loops_;
    // With 4 pictures and 2 loops, t = 0.6 gives pos 4.8 and index 0, the start of the second
    // loop. At t = 1, pos is 8 and the modulo would wrap to the first picture, hence the fixed
    // last index.
    size_t idx = t >= 1.0 ? n - 1 : size_t(pos) % n;
    if (int(idx) == shown_) return;
    shown_ = int(idx);
    // An empty texture entry leaves the previous picture showing for that frame's time.
    if (frames_[idx]) {
        sprite->setTexture(frames_[idx].get());
    }
}

// ---- progress ----

RefPtr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
    auto a = timed<ProgressFromTo>(d);
    a->from_ = from;
    a->to_ = to;
    return a;
}

void ProgressFromTo::update(double t) {
    // A target of another type is left untouched; no state is read at the start because both ends
    // are given.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_.get())) p->setPercentage(float(from_ + (to_ - from_) * t));
}

}  // namespace eng
