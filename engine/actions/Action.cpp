#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

namespace eng {

// Durations that come out of float sums (60 frames of 1/60 s) land a hair short of the
// nominal length; this slack lets them finish on the frame a person would expect.
static constexpr double kTimeSlack = 1e-6;

void Action::startWithTarget(Node* target) { target_ = target; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = dt;
    } else {
        elapsed_ += dt;
    }
    double t = duration_ <= kTimeSlack ? 1.0 : elapsed_ / duration_;
    if (elapsed_ + kTimeSlack >= duration_) t = 1.0;
    update(t < 0 ? 0 : (t > 1 ? 1 : t));
}

bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kTimeSlack >= duration_; }

}  // namespace eng
