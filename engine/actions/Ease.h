/*
 * Maps a linear time fraction through a chosen curve before an interval action sees it. The inline
 * helpers each bind one Curve value and hand the inner action to EaseAction::create, so creation
 * has a single path. The wrapper is itself an ActionInterval, which lets one eased action be the
 * inner action of another.
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Easing curves as plain functions of t in [0, 1].
namespace ease {
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double bounceOut(double t);
double bounceIn(double t);
double bounceInOut(double t);
double elasticOut(double t, double period = 0.3);
}  // namespace ease

// Wraps an interval action and warps its time. A wrapped sequence may see time fall back.
class EaseAction : public ActionInterval {
public:
    enum class Curve { BackIn, BackOut, BackInOut, BounceIn, BounceOut, BounceInOut, ElasticOut };
    [[nodiscard]] static RefPtr<EaseAction> create(Curve curve, RefPtr<ActionInterval> inner, double period = 0.3);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    RefPtr<Action> clone() const override;
    double apply(double t) const;

private:
    Curve curve_ = Curve::BackIn;
    // Each value pairs with one function in namespace ease; a new curve needs both, and a helper
    // below if it is to be made the same way.
    double period_ = 0.3;
    RefPtr<ActionInterval> inner_;
};

[[nodiscard]] inline RefPtr<EaseAction> EaseBackIn(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BackIn, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseBackOut(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BackOut, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseBackInOut(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BackInOut, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseBounceIn(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BounceIn, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseBounceOut(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BounceOut, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseBounceInOut(RefPtr<ActionInterval> a) { return EaseAction::create(EaseAction::Curve::BounceInOut, a); }
[[nodiscard]] inline RefPtr<EaseAction> EaseElasticOut(RefPtr<ActionInterval> a, double period = 0.3) {
    // Elastic is the one curve function with a period parameter, so this is the only helper that
    // passes one on; the others leave create() its default.
    return EaseAction::create(EaseAction::Curve::ElasticOut, a, period);
}

}  // namespace eng
