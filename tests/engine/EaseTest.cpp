#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

struct Landmark {
    double t, value;
};

struct Curve {
    const char* name;
    EaseAction::Curve kind;
    double (*engine)(double);
    std::vector<Landmark> landmarks;
};

// Values worked out by hand at points where the curves are simple: the back curves' overshoot
// constant 1.70158 at half time; the bounce's landings at 4/11, 8/11 and 10/11 of the time and
// the top of its first rebound at 6/11; the elastic's zero crossing at a quarter period (0.075)
// and its first peak and trough at 0.15 and 0.3; at 0.5 it stands at 1 + sin(5 pi / 6) / 32.
const Curve kCurves[] = {
    {"back-in", EaseAction::Curve::BackIn, ease::backIn, {{0, 0}, {0.5, -0.0876975}, {1, 1}}},
    {"back-out", EaseAction::Curve::BackOut, ease::backOut, {{0, 0}, {0.5, 1.08769750}, {1, 1}}},
    {"back-in-out", EaseAction::Curve::BackInOut, ease::backInOut,
     {{0, 0}, {0.25, -0.09968184375}, {0.5, 0.5}, {0.75, 1.09968184375}, {1, 1}}},
    {"bounce-in", EaseAction::Curve::BounceIn, ease::bounceIn, {{0, 0}, {1.0 / 11, 0}, {0.5, 0.234375}, {7.0 / 11, 0}, {1, 1}}},
    {"bounce-out", EaseAction::Curve::BounceOut, ease::bounceOut,
     {{0, 0}, {4.0 / 11, 1}, {0.5, 0.765625}, {6.0 / 11, 0.75}, {8.0 / 11, 1}, {9.0 / 11, 0.9375}, {10.0 / 11, 1}, {1, 1}}},
    {"bounce-in-out", EaseAction::Curve::BounceInOut, ease::bounceInOut,
     {{0, 0}, {0.25, 0.1171875}, {0.5, 0.5}, {0.75, 0.8828125}, {1, 1}}},
    {"elastic-out", EaseAction::Curve::ElasticOut, [](double t) { return ease::elasticOut(t); },
     {{0, 0}, {0.075, 1}, {0.15, 1 + 1 / std::sqrt(8.0)}, {0.3, 0.875}, {0.5, 1.015625}, {1, 1}}},
};

double halfway(const Curve& c) {
    for (const Landmark& m : c.landmarks)
        if (m.t == 0.5) return m.value;
    ADD_FAILURE() << c.name << " has no landmark at half time";
    return 0;
}

}  // namespace

TEST(Ease, EveryCurvePassesItsLandmarks) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        auto action = EaseAction::create(c.kind, DelayTime::create(1).get());
        for (const Landmark& m : c.landmarks) {
            EXPECT_NEAR(c.engine(m.t), m.value, 1e-9) << "t = " << m.t;
            EXPECT_NEAR(action->apply(m.t), m.value, 1e-9) << "t = " << m.t;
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
        EXPECT_NEAR(n->getPositionX(), 1000 * halfway(c), 1e-2);
        h.advance(0.5);
        EXPECT_NEAR(n->getPositionX(), 1000, 1e-3);
        n->removeFromParent();
    }
}
