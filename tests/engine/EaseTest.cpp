#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

// The curves written out once more, straight from their equations, so that a slip in the
// engine's version (a swapped segment, a wrong constant) shows as a mismatch.
constexpr double o = 1.70158;
constexpr double pi = 3.14159265358979323846;

double refBounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

double refBackIn(double t) { return t * t * ((o + 1) * t - o); }
double refBackOut(double t) {
    double u = t - 1;
    return u * u * ((o + 1) * u + o) + 1;
}
double refBackInOut(double t) {
    double p = 1.525 * o, T = 2 * t;
    if (T < 1) return T * T * ((p + 1) * T - p) / 2;
    double U = T - 2;
    return (U * U * ((p + 1) * U + p) + 2) / 2;
}
double refBounceIn(double t) { return 1 - refBounceOut(1 - t); }
double refBounceInOut(double t) {
    return t < 0.5 ? (1 - refBounceOut(1 - 2 * t)) / 2 : refBounceOut(2 * t - 1) / 2 + 0.5;
}
double refElasticOut(double t) {
    const double p = 0.3;
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * pi / p) + 1;
}

struct Curve {
    const char* name;
    EaseAction::Curve kind;
    double (*engine)(double);
    double (*reference)(double);
};

const Curve kCurves[] = {
    {"back-in", EaseAction::Curve::BackIn, ease::backIn, refBackIn},
    {"back-out", EaseAction::Curve::BackOut, ease::backOut, refBackOut},
    {"back-in-out", EaseAction::Curve::BackInOut, ease::backInOut, refBackInOut},
    {"bounce-in", EaseAction::Curve::BounceIn, ease::bounceIn, refBounceIn},
    {"bounce-out", EaseAction::Curve::BounceOut, ease::bounceOut, refBounceOut},
    {"bounce-in-out", EaseAction::Curve::BounceInOut, ease::bounceInOut, refBounceInOut},
    {"elastic-out", EaseAction::Curve::ElasticOut, [](double t) { return ease::elasticOut(t); }, refElasticOut},
};

}  // namespace

TEST(Ease, EveryCurveMatchesItsEquation) {
    // 0, 0.5 and 1, plus points inside each bounce segment and on the back curves' dips.
    const double ts[] = {0, 0.1, 0.2, 0.3, 0.5, 0.6, 0.75, 0.85, 0.95, 1};
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        auto action = EaseAction::create(c.kind, DelayTime::create(1).get());
        for (double t : ts) {
            EXPECT_NEAR(c.engine(t), c.reference(t), 1e-12) << "t = " << t;
            EXPECT_NEAR(action->apply(t), c.reference(t), 1e-12) << "t = " << t;
        }
    }
}

TEST(Ease, EndsAreExactInFloat) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.engine(0), 0.0, 1e-12);
        EXPECT_EQ(static_cast<float>(c.engine(1)), 1.0f);
    }
    EXPECT_EQ(ease::elasticOut(0), 0.0);
    EXPECT_EQ(ease::elasticOut(1), 1.0);
}

TEST(Ease, KnownShapes) {
    // The back family overshoots, the bounce family stays inside [0, 1].
    EXPECT_LT(ease::backIn(0.3), 0);
    EXPECT_GT(ease::backOut(0.7), 1);
    EXPECT_DOUBLE_EQ(ease::backInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease::bounceInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease::bounceOut(0.5), 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75);
    for (double t = 0; t <= 1; t += 0.01) {
        EXPECT_GE(ease::bounceOut(t), -1e-12);
        EXPECT_LE(ease::bounceOut(t), 1 + 1e-12);
    }
}

namespace {
struct EasedActions : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.launch());
        layer = h.runPlainScene();
    }
};
}  // namespace

// An eased sequence warps its delay too: bounce-in of (delay 2 s, move 1 s) only starts moving
// once the eased time passes 2/3, at about 2.37 s.
TEST_F(EasedActions, EasedSequenceWarpsItsDelay) {
    auto n = Node::create();
    layer->addChild(n.get());
    n->runAction(EaseBounceIn(Sequence::create({DelayTime::create(2).get(), MoveTo::create(1, {300, 0}).get()}).get()).get());
    h.advance(2.33);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    h.advance(0.08);
    EXPECT_GT(n->getPositionX(), 0.0f);
    h.advance(0.6);
    EXPECT_EQ(n->getPositionX(), 300.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// An ease hands its inner action the curve's value, not the plain time.
TEST_F(EasedActions, EaseDrivesTheInnerActionAlongTheCurve) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        layer->addChild(n.get());
        n->runAction(EaseAction::create(c.kind, MoveBy::create(1, {1000, 0}).get()).get());
        h.advance(0.5);
        double t = 30 * static_cast<double>(static_cast<float>(1.0 / 60.0));
        EXPECT_NEAR(n->getPositionX(), 1000 * c.reference(t), 1e-2);
        h.advance(0.5);
        EXPECT_NEAR(n->getPositionX(), 1000, 1e-3);
        n->removeFromParent();
    }
}
