#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/Mortal.h"

using namespace eng;

namespace {

using testsupport::Mortal;

struct Timers : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    std::vector<uint64_t> fired;  // frame numbers of the calls

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        layer = h.runPlainScene();
    }
    uint64_t now() const { return Director::get().frames(); }
    std::function<void(float)> record() {
        return [this](float) { fired.push_back(now()); };
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.frame();
    }
};

}  // namespace

TEST_F(Timers, OnceFiresOnceAfterItsDelay) {
    layer->scheduleOnce("k", record(), 0.5);
    EXPECT_TRUE(layer->isScheduled("k"));
    frames(29);
    EXPECT_TRUE(fired.empty());
    h.frame();
    EXPECT_EQ(fired, std::vector<uint64_t>{30});
    EXPECT_FALSE(layer->isScheduled("k"));
    frames(120);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, ZeroDelayMeansTheNextFrame) {
    layer->scheduleOnce("k", record(), 0);
    EXPECT_TRUE(fired.empty());
    h.frame();
    EXPECT_EQ(fired, std::vector<uint64_t>{1});
    // Scheduled from inside a timer, "next frame" is the following one, not this one again.
    layer->scheduleOnce("outer", [&](float) { layer->scheduleOnce("inner", record(), 0); }, 0);
    h.frame();
    EXPECT_EQ(fired.size(), 1u);
    h.frame();
    EXPECT_EQ(fired, (std::vector<uint64_t>{1, 3}));
}

TEST_F(Timers, IntervalsWithAndWithoutAFirstDelay) {
    struct Case {
        const char* name;
        double interval;
        uint64_t repeat;
        double delay;
        std::vector<uint64_t> frames;  // within the first 10 s
    };
    const Case cases[] = {
        {"every 3 s from 2 s", 3, Timer::kForever, 2, {120, 300, 480}},
        {"every 2 s", 2, Timer::kForever, 0, {120, 240, 360, 480, 600}},
        {"every 1 s, 2 repeats", 1, 2, 0, {60, 120, 180}},
        {"every 4 s from 1 s, once more", 4, 1, 1, {60, 300}},
        // Not a whole number of frames (43.8): each firing is due at 0.73 s times n, so the
        // time past one firing counts toward the next; at 3.65 s and 7.3 s it lands on a frame.
        {"every 0.73 s", 0.73, Timer::kForever, 0, {44, 88, 132, 176, 219, 263, 307, 351, 395, 438, 482, 526, 570}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        uint64_t start = now();
        layer->schedule("k", [&](float) { fired.push_back(now() - start); }, c.interval, c.repeat, c.delay);
        frames(600);
        EXPECT_EQ(fired, c.frames);
        layer->unschedule("k");
    }
}

TEST_F(Timers, EveryFrameGetsTheFrameStep) {
    std::vector<float> dts;
    layer->schedule("tick", [&](float dt) { dts.push_back(dt); });
    frames(5);
    ASSERT_EQ(dts.size(), 5u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
}

TEST_F(Timers, CancellingByKey) {
    layer->scheduleOnce("a", record(), 0.5);
    layer->scheduleOnce("b", [&](float) { fired.push_back(1000 + now()); }, 0.5);
    layer->unschedule("nothing-pending");  // harmless
    layer->unschedule("a");
    layer->unschedule("a");
    EXPECT_FALSE(layer->isScheduled("a"));
    EXPECT_TRUE(layer->isScheduled("b"));
    frames(60);
    EXPECT_EQ(fired, std::vector<uint64_t>{1030});
}

// A touch switch cancelled and asked for again stays off until the full delay after the second call.
TEST_F(Timers, CancelThenScheduleRestartsTheDelay) {
    layer->scheduleOnce("TouchOn", record(), 2);
    frames(60);
    layer->unschedule("TouchOn");
    layer->scheduleOnce("TouchOn", record(), 2);
    frames(119);
    EXPECT_TRUE(fired.empty());
    h.frame();
    EXPECT_EQ(fired, std::vector<uint64_t>{180});
}

TEST_F(Timers, ReschedulingAPendingKeyNeverMakesASecondTimer) {
    layer->scheduleOnce("burst", record(), 1);
    frames(30);
    layer->scheduleOnce("burst", record(), 1);  // replaces the pending one; its delay restarts
    frames(120);
    EXPECT_EQ(fired, std::vector<uint64_t>{90});

    // Re-armed every frame from an update, it fires only once, a delay after the last re-arm.
    fired.clear();
    int rearms = 0;
    layer->schedule("placer", [&](float) {
        if (++rearms <= 20) layer->scheduleOnce("remove", record(), 0.25);
    });
    frames(60);
    layer->unschedule("placer");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 150u + 20 + 15);
}

TEST_F(Timers, ACallBackCanRearmItsOwnKey) {
    std::function<void(float)> again = [&](float) {
        fired.push_back(now());
        if (fired.size() < 3) layer->scheduleOnce("again", again, 0.5);
    };
    layer->scheduleOnce("again", again, 0.5);
    frames(200);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 60, 90}));
    EXPECT_FALSE(layer->isScheduled("again"));
}

TEST_F(Timers, CallBacksThatUnscheduleThemselvesOrTheirNeighbours) {
    int calls = 0;
    layer->schedule("self", [&](float) {
        if (++calls == 2) layer->unschedule("self");
    }, 0.25);
    // Both due in the same frame; the first cancels the second before it runs.
    layer->scheduleOnce("first", [&](float) { layer->unschedule("second"); }, 1);
    layer->scheduleOnce("second", record(), 1);
    frames(120);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(fired.empty());
}

TEST_F(Timers, ACallBackCanRemoveItsNode) {
    bool gone = false;
    {
        auto n = make<Mortal>(&gone);
        layer->addChild(n.get());
        Node* raw = n.get();
        n->scheduleOnce("done", [raw](float) { raw->removeFromParent(); }, 0.5);
        n->scheduleOnce("later", record(), 0.5);  // due the same frame, after the removal
        n->schedule("tick", record(), 0.1);
    }
    auto other = Node::create();
    layer->addChild(other.get());
    other->scheduleOnce("x", [&](float) { fired.push_back(9999); }, 0.5);
    frames(60);
    EXPECT_TRUE(gone);
    // The removed node's own timers never run again; the neighbour is untouched.
    EXPECT_EQ(fired, (std::vector<uint64_t>{6, 12, 18, 24, 9999}));
}

TEST_F(Timers, SameFrameTimersOfOneNodeFireInSchedulingOrder) {
    std::vector<std::string> order;
    layer->scheduleOnce("c", [&](float) { order.push_back("c"); }, 0.8);
    layer->scheduleOnce("a", [&](float) { order.push_back("a"); }, 0.8);
    layer->scheduleOnce("b", [&](float) { order.push_back("b"); }, 0.8);
    frames(48);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

// Timers and actions made before a node is in the running scene start when it enters.
TEST_F(Timers, ANodeBuiltBeforeItIsAddedStartsWhenItEnters) {
    auto n = Node::create();
    std::vector<std::string> order;
    n->scheduleOnce("t", [&](float) { order.push_back("timer"); }, 0.5);
    n->runAction(Sequence::create({MoveBy::create(0.5f, {50, 0}).get(), CallFunc::create([&] { order.push_back("action"); }).get()}).get());
    frames(90);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(n->getPositionX(), 0.0f);
    layer->addChild(n.get());
    frames(29);
    EXPECT_TRUE(order.empty());
    EXPECT_NEAR(n->getPositionX(), 50.0f * 29 / 30, 0.01);
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "timer"}));
}

TEST_F(Timers, ASceneBuiltAheadStartsItsTimersWhenItIsShown) {
    auto next = Scene::create();
    auto l = Layer::create();
    next->addChild(l.get());
    l->scheduleOnce("intro", record(), 1);
    frames(120);  // built, not yet shown
    EXPECT_TRUE(fired.empty());
    Director::get().replaceScene(next.get());
    h.frame();  // the swap happens at the end of this frame
    frames(59);
    EXPECT_TRUE(fired.empty());
    h.frame();
    EXPECT_EQ(fired, std::vector<uint64_t>{181});
}

TEST_F(Timers, UpdateRunsEveryFrameUntilUnscheduled) {
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto t = make<Ticker>();
    layer->addChild(t.get());
    t->scheduleUpdate();
    t->scheduleUpdate();  // once is enough
    frames(3);
    EXPECT_EQ(t->ticks, 3);
    t->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(t->ticks, 3);
}
