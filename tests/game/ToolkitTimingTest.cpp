// The timing helpers: a delayed call or action that lives on its node, and the step builder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/toolkit/Timing.h"
#include "tests/game/ShellTestKit.h"

using Kind = eng::RecordingAudioEngine::Event::Kind;

namespace {

// Exercises delayed calls, delayed node changes and built step sequences by advancing the harness
// clock and looking at what has happened on a node. The fixture launches the app, puts a plain
// scene up and hangs an empty node in its layer, and that node carries the timers. Tests schedule
// work, advance to just before a deadline and then just past it, and read counters, node state or
// recorded audio events. Nothing scheduled can fire until the harness runs frames, so the order of
// scheduling, stopping and advancing decides each result.
struct ToolkitTiming : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;
    eng::RefPtr<eng::Node> node;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        node = eng::Node::create();
        layer->addChild(node.get());
        h.frame();
        // Sounds from the launch must go, since a later test indexes the recorded effects from
        // zero.
        h.audio()->clear();
    }
};

}  // namespace

TEST_F(ToolkitTiming, AfterCallsOnceWhenItsDelayIsUp) {
    int calls = 0;
    timing::after(node.get(), 1.0f, [&] { ++calls; });
    h.advance(0.9);
    EXPECT_EQ(calls, 0);
    h.advance(0.2);
    EXPECT_EQ(calls, 1);
    h.advance(2.0);
    EXPECT_EQ(calls, 1);
    // A finished timer must also leave the node, not just stay silent.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Scheduled by key, a second call would replace the first; these are separate actions.
TEST_F(ToolkitTiming, TwoDelaysOnOneNodeBothRun) {
    std::vector<int> order;
    // The longer delay is scheduled first, so the order {1, 2} can only come from the delays and
    // not from the order of the calls.
    timing::after(node.get(), 0.5f, [&] { order.push_back(2); });
    timing::after(node.get(), 0.25f, [&] { order.push_back(1); });
    h.advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The timer belongs to the node: gone with it, stopped with its actions, and one tagged
// timer can be cancelled alone.
TEST_F(ToolkitTiming, TimerStopsWithItsNode) {
    int removed = 0, stopped = 0, tagged = 0, kept = 0;
    {
        // The inner scope drops the test's own reference as well, so nothing here still holds the
        // node when the clock moves.
        eng::RefPtr<eng::Node> doomed = eng::Node::create();
        layer->addChild(doomed.get());
        timing::after(doomed.get(), 0.5f, [&] { ++removed; });
        doomed->removeFromParent();
    }
    timing::after(node.get(), 0.5f, [&] { ++stopped; });
    // This has to come before the next two timers start, or it would stop them too and `kept`
    // would stay 0.
    node->stopAllActions();
    timing::after(node.get(), 0.5f, [&] { ++tagged; }, 7);
    timing::after(node.get(), 0.5f, [&] { ++kept; });
    node->stopActionByTag(7);
    h.advance(1.0);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(tagged, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(ToolkitTiming, BadDelaysRunAtOnceAndMissingPiecesDoNothing) {
    // Must exist before the bad delays are passed, because it collects only lines logged during
    // its lifetime.
    shelltest::LogCapture log;
    int calls = 0;
    timing::after(node.get(), -2.0f, [&] { ++calls; });
    timing::after(node.get(), std::numeric_limits<float>::quiet_NaN(), [&] { ++calls; });
    // Two frames are far shorter than any real delay used here, so both calls having run shows the
    // delays counted as zero.
    h.frame();
    h.frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.hasPart("taken as 0"));
    timing::after(nullptr, 0.1f, [&] { ++calls; });
    // Invoking an empty std::function would throw, so it has to be turned away before its time
    // comes.
    timing::after(node.get(), 0.1f, std::function<void()>{});
    timing::after(node.get(), 0.1f, eng::RefPtr<eng::FiniteTimeAction>{});
    timing::Steps().wait(0.1f).call([&] { ++calls; }).runOn(nullptr);
    h.advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolkitTiming, DelayedChangesTakeEffectAtTheirTime) {
    // `start` prepares a node and schedules a change for 1 s; `done` must be false at 0.9 s and
    // true at 1.1 s. The show case therefore hides its node first, and the scale case uses
    // different x and y values so that swapped axes would fail.
    struct Case {
        const char* what;
        std::function<void(eng::Node*)> start;
        std::function<bool(const eng::Node*)> done;
    };
    const std::vector<Case> cases = {
        {"show", [](eng::Node* n) { n->setVisible(false); timing::showAfter(n, 1); },
         [](const eng::Node* n) { return n->isVisible(); }},
        {"hide", [](eng::Node* n) { timing::hideAfter(n, 1); }, [](const eng::Node* n) { return !n->isVisible(); }},
        {"place", [](eng::Node* n) { timing::placeAfter(n, 1, {300, 40}); },
         [](const eng::Node* n) { return n->getPosition() == eng::Vec2(300, 40); }},
        {"scale", [](eng::Node* n) { timing::scaleAfter(n, 1, 0, 0.5f); },
         [](const eng::Node* n) { return n->getScaleX() == 0 && n->getScaleY() == 0.5f; }},
    };
    for (const Case& c : cases) {
        // A fresh node per case keeps one case's hidden or scaled state out of the next.
        eng::RefPtr<eng::Node> n = eng::Node::create();
        layer->addChild(n.get());
        c.start(n.get());
        h.advance(0.9);
        EXPECT_FALSE(c.done(n.get())) << c.what;
        h.advance(0.2);
        EXPECT_TRUE(c.done(n.get())) << c.what;
    }
    // A move starts after its delay and lasts its own time.
    timing::moveAfter(node.get(), 1, 0.5f, {100, 0});
    // At 1.0 s the move has barely begun. At 1.3 s it is 0.3 s into its 0.5 s, about x = 60 at
    // even speed, and at 1.6 s it has ended.
    h.advance(1.0);
    EXPECT_LT(node->getPositionX(), 10.0f);
    h.advance(0.3);
    EXPECT_GT(node->getPositionX(), 20.0f);
    EXPECT_LT(node->getPositionX(), 100.0f);
    h.advance(0.3);
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 0));
}

// Steps run in the order written, each after the ones before it; a voice lasts its seconds
// and is cut when they are up, an effect plays on.
TEST_F(ToolkitTiming, StepsRunInOrderWithTheirTimes) {
    std::vector<std::string> log;
    double calledAt = -1;
    // The clock already ran during set-up, so times are measured from here.
    const double start = h.time();
    // Expected timeline: call and voice at 0.5 s, effect and hide at 1.5 s once the voice's second
    // is up, place and show at 2.0 s. The checks look at 0.4, 0.6, 1.5 and 2.1 s.
    timing::Steps()
        .wait(0.5f)
        .call([&] { calledAt = h.time() - start; log.push_back("call"); })
        .voice("voice A.mp3", 1.0f)
        .sound("effect B.mp3")
        .hide()
        .wait(0.5f)
        .place({12, 34})
        .show()
        .runOn(node.get());
    h.advance(0.4);
    EXPECT_TRUE(log.empty());
    h.advance(0.2);
    ASSERT_EQ(log.size(), 1u);
    // The call fires on a frame, not at the exact instant, hence the tolerance.
    EXPECT_NEAR(calledAt, 0.5, 0.05);
    EXPECT_EQ(shelltest::timesPlayed(h, "voice A.mp3"), 1u);
    EXPECT_EQ(shelltest::timesPlayed(h, "effect B.mp3"), 0u);
    h.advance(0.9);  // 1.5 s: the voice is over, the effect started, the node hidden
    EXPECT_EQ(shelltest::timesPlayed(h, "effect B.mp3"), 1u);
    EXPECT_FALSE(node->isVisible());
    // Hiding does not hold up or hasten the later steps: the place step still has its 0.5 s wait
    // ahead.
    EXPECT_EQ(node->getPosition(), eng::Vec2(0, 0));
    h.advance(0.6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), eng::Vec2(12, 34));

    std::vector<std::pair<Kind, std::string>> effects;
    for (const auto& e : h.audio()->events())
        if (e.kind == Kind::PlayEffect || e.kind == Kind::StopEffect) effects.emplace_back(e.kind, e.file);
    // Fatal on purpose, as the lines below index the first three entries.
    ASSERT_GE(effects.size(), 3u);
    EXPECT_EQ(effects[0], std::make_pair(Kind::PlayEffect, std::string("voice A.mp3")));
    EXPECT_EQ(effects[1].first, Kind::StopEffect);
    EXPECT_EQ(effects[2], std::make_pair(Kind::PlayEffect, std::string("effect B.mp3")));
    EXPECT_EQ(effects.size(), 3u);  // the effect is not cut
}

TEST_F(ToolkitTiming, BuiltSequenceLastsItsSteps) {
    timing::Steps steps;
    EXPECT_TRUE(steps.empty());
    // The lengths add up as 0.5 + 1.0 + 0.25 = 1.75 s; the call adds nothing.
    steps.wait(0.5f).then(eng::MoveTo::create(1.0f, {10, 10})).voice("v.mp3", 0.25f).call([] {});
    EXPECT_FALSE(steps.empty());
    EXPECT_NEAR(steps.build()->getDuration(), 1.75, 1e-6);
    // A builder without steps still yields an action that can be asked for its duration, not null.
    EXPECT_NEAR(timing::Steps().build()->getDuration(), 0.0, 1e-9);
}
