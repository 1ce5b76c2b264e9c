#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {
struct FrameLoop : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    void SetUp() override {
        h.launch();
        layer = h.runPlainScene();
    }
};
}  // namespace

// An action of d seconds and a once-timer of d seconds started in the same handler finish in
// the same frame, the action (and its call-back) first.
TEST_F(FrameLoop, ActionAndTimerOfEqualLengthFinishInTheSameFrameActionFirst) {
    std::vector<std::string> order;
    layer->runAction(Sequence::create({DelayTime::create(0.8f), CallFunc::create([&] { order.push_back("action"); }).get()}).get());
    layer->scheduleOnce("t", [&](float) { order.push_back("timer"); }, 0.8);
    h.advance(0.8 - 1.0 / 60);
    EXPECT_TRUE(order.empty());
    h.frame();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "action");
    EXPECT_EQ(order[1], "timer");
}

TEST_F(FrameLoop, StackableMovesAddUp) {
    auto n = Node::create();
    layer->addChild(n.get());
    n->runAction(MoveBy::create(1, {100, 0}).get());
    n->runAction(MoveBy::create(1, {0, 50}).get());
    h.advance(1.0);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}
