/*
 * Bends the progress of one inner action. EaseAction::update sends t through the chosen curve and
 * passes the result to the inner's update(), not its step(), so the inner's own elapsed time does
 * not advance. The length is copied from the inner at creation. The back and elastic curves leave
 * 0..1 on the way, so the inner must accept such values.
 */
#include "engine/actions/Ease.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace eng {

namespace ease {
static constexpr double kOvershoot = 1.70158;


double backIn(double t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

double backOut(double t) {
    double u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

double backInOut(double t) {
    // Each half is scaled by 1/2, which would halve the swing too; the larger factor keeps the dip
    // near -0.1, as in backIn.
    const double o = kOvershoot * 1.525;
    double T = t * 2;
    if (T < 1) return (T * T * ((o + 1) * T - o)) / 2;
    double U = T - 2;
    return (U * U * ((o + 1) * U + o) + 2) / 2;
}

// Arcs of one parabola, joined where they reach 1: 7.5625 is 2.75 squared, so the first ends at t
// = 1 / 2.75 with 1, and the later ones dip to 0.75, 0.9375 and 0.984375.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

double bounceInOut(double t) {
    if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) / 2;
    return bounceOut(2 * t - 1) / 2 + 0.5;
}

// p is the length of one swing in t and must not be 0. The ends bypass the formula because the
// swing has not quite died out: with p = 0.3 it gives about 1.0005 at t = 1.
double elasticOut(double t, double p) {
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
}  // namespace ease

RefPtr<EaseAction> EaseAction::create(Curve curve, RefPtr<ActionInterval> inner, double period) {
    auto e = make<EaseAction>();
    e->curve_ = curve;
    e->period_ = period;
    e->setDuration(inner ? inner->getDuration() : 0);
    e->inner_ = std::move(inner);
    return e;
}

double EaseAction::apply(double t) const {
    switch (curve_) {
        case Curve::BackIn: return ease::backIn(t);
        case Curve::BackOut: return ease::backOut(t);
        case Curve::BackInOut: return ease::backInOut(t);
        case Curve::BounceIn: return ease::bounceIn(t);
        case Curve::BounceOut: return ease::bounceOut(t);
        case Curve::BounceInOut: return ease::bounceInOut(t);
        case Curve::ElasticOut: return ease::elasticOut(t, period_);
    }
    return t;
}

void EaseAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void EaseAction::update(double t) {
    if (!inner_) return;
    // The curves end at exactly 1; pass that on exactly so scale-tos land on their target.
    inner_->update(t >= 1.0 ? 1.0 : apply(t));
}

void EaseAction::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

RefPtr<Action> EaseAction::clone() const {
    if (!inner_) return create(curve_, nullptr, period_);
    RefPtr<Action> c = inner_->clone();
    return create(curve_, static_cast<ActionInterval*>(c.get()), period_);
}

}  // namespace eng
