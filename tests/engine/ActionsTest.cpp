/*
 * Runs the engine's actions on real nodes and checks, frame by frame, where the nodes end up, what
 * they show and which calls the actions receive. The fixture launches a harness and puts a plain
 * scene in place before a test makes its nodes; runAction only queues an action, and h.frame() is
 * what steps it. Durations are therefore written as frame counts, 30 for half a second. Calls made
 * to an action are counted in a Life that belongs to the test, so the counts can still be read
 * after the action has been freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Mortal.h"

using namespace eng;

namespace {

// The frame step as the engine sees it: the harness passes 1/60 s as a float.
const double kDt = static_cast<double>(static_cast<float>(1.0 / 60.0));

// Counts the life calls of an action, as a game action that plays a sound in start and stops
// it in stop() would see them.
struct Life {
    int starts = 0, stops = 0, updates = 0;
    // Progress passed to the newest update; -1 until the first one.
    double last = -1;
};

// An interval action that changes nothing on its node and only reports its calls. It passes start
// and stop on to the base class, so it can be put inside sequences, repeats and eases like a real
// action.
class Probe : public ActionInterval {
public:
    Probe(double d, Life* life) : ActionInterval(d), life_(life) {}
    static RefPtr<Probe> create(double d, Life& life) { return make<Probe>(d, &life); }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        ++life_->starts;
    }
    void update(double t) override {
        ++life_->updates;
        life_->last = t;
    }
    void stop() override {
        ++life_->stops;
        ActionInterval::stop();
    }
    // A clone reports to the same Life, so the counts add up whether the engine runs this object
    // or a copy.
    RefPtr<Action> clone() const override { return create(duration_, *life_); }

private:
    // Not owned: the Life has to outlive the last call made to the action or to a clone of it.
    Life* life_;
};

using testsupport::LogCapture;
using testsupport::Mortal;

struct Actions : ::testing::Test {
    Harness h{HarnessOptions{}};
    // Borrowed, and null until SetUp has run; node() hangs its nodes here.
    Layer* layer = nullptr;

    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test goes on to
        // use a null layer.
        ASSERT_TRUE(h.launch());
        layer = h.runPlainScene();
    }
    // The caller gets a reference of its own besides the layer's, so a test can still read the
    // position and action count after removeFromParent.
    RefPtr<Node> node(Vec2 at = {}) {
        auto n = Node::create();
        n->setPosition(at);
        layer->addChild(n.get());
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.frame();
    }
};

RefPtr<CallFunc> call(std::function<void()> fn) { return CallFunc::create(std::move(fn)); }

}  // namespace

// ---- sequences and zero-length steps ----

TEST_F(Actions, ZeroLengthStepsRunInOrderInTheFrameTheSequenceReachesThem) {
    auto n = node();
    std::vector<std::string> seen;
    // Starts at a place the node is never put, so a match below must come from the call-back.
    Vec2 placedSeen{-1, -1};
    // The temporaries made here live until the whole runAction statement ends, which keeps the
    // pointers from get() valid while the sequence is built.
    n->runAction(Sequence::create({DelayTime::create(0.5f).get(), call([&] { seen.push_back("a"); }).get(),
                                   call([&] { seen.push_back("b"); }).get(), Place::create({40, 50}).get(),
                                   call([&] {
                                       seen.push_back("c");
                                       // Recorded between Place and the zero-length move: the
                                       // call-back must see (40, 50), while the node ends the
                                       // frame at (45, 50).
                                       placedSeen = n->getPosition();
                                   }).get(),
                                   MoveBy::create(0, {5, 0}).get(), DelayTime::create(0.5f).get(),
                                   call([&] { seen.push_back("d"); }).get()})
                     .get());
    // 29 frames are 0.483 s, just short of the delay. The 30th reaches it because 1/60 as a float
    // is rounded slightly up, so 30 steps come to a hair over 0.5 s. The other tests count on the
    // same rounding when they expect an end on an exact frame.
    frames(29);
    EXPECT_TRUE(seen.empty());
    h.frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(placedSeen, Vec2(40, 50));
    EXPECT_EQ(n->getPosition(), Vec2(45, 50));
    // The second delay runs from frame 30 to frame 60, so at frame 59 "d" is still due.
    frames(29);
    EXPECT_EQ(seen.size(), 3u);
    h.frame();
    EXPECT_EQ(seen.back(), "d");
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, AllZeroSequenceRunsWholeAtItsFirstStepWithoutNaN) {
    auto n = node({10, 10});
    n->setOpacity(200);
    int calls = 0;
    n->runAction(Sequence::create({MoveBy::create(0, {10, 0}).get(), call([&] { ++calls; }).get(),
                                   ScaleTo::create(0, 2).get(), FadeTo::create(0, 7).get(),
                                   JumpBy::create(0, {100, 100}, 30, 1).get(), Hide::create().get(),
                                   Sequence::create({call([&] { ++calls; }).get()}).get()})
                     .get());
    // Nothing happens inside runAction: the first step is the next frame's.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isVisible());
    h.frame();
    // One call from the outer sequence and one from the sequence nested at its end.
    EXPECT_EQ(calls, 2);
    // Only the zero-length move counts, 10 + 10 = 20. The zero-length jump adds neither its (100,
    // 100) nor its height.
    EXPECT_EQ(n->getPosition(), Vec2(20, 10));
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getOpacity(), 7);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, EmptyAndNullStepsAreSafe) {
    // Must exist before the calls below, whose log lines it collects.
    LogCapture logs;
    auto n = node();
    int calls = 0;
    // The null step is dropped with a log line and the step after it still runs.
    n->runAction(Sequence::create({nullptr, call([&] { ++calls; }).get()}).get());
    // An empty sequence may be run too; it has to be gone after the one frame below.
    n->runAction(Sequence::create(std::vector<RefPtr<FiniteTimeAction>>{}).get());
    EXPECT_TRUE(logs.has("null step"));
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    EXPECT_TRUE(logs.has("runAction"));
    h.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// ---- position actions add up ----

// A node parked far away and brought back must land on its goal exactly: the scenes compare
// positions with the goal afterwards.
TEST_F(Actions, MoveToFromFarAwayLandsExactly) {
    // Floats near 10000 lie about 0.001 apart, so start plus offset lands only on that coarse grid
    // and can miss 515.080444 by a few ten-thousandths. The end has to be set from the goal
    // itself.
    const Vec2 goal{515.080444f, 219.196960f};
    for (float d : {0.0f, 0.5f}) {
        SCOPED_TRACE(d);
        auto n = node();
        n->setPosition({10000, 10000});
        n->runAction(MoveTo::create(d, goal).get());
        // Enough for both durations: the move of 0.5 s is done at frame 30.
        frames(40);
        EXPECT_EQ(n->getPosition().x, goal.x);
        EXPECT_EQ(n->getPosition().y, goal.y);
        n->removeFromParent();
    }
}

TEST_F(Actions, PositionActionsStack) {
    struct Case {
        const char* name;
        std::function<void(Node*)> run;
        Vec2 end;
    };
    // Each action adds its own share to the position. In the first case the move-to covers (0,
    // 200) from the origin and the move-by adds (100, 0), which gives (100, 200); in the last,
    // (60, 60) and (-10, 5) give (50, 65).
    const Case cases[] = {
        {"move-by + move-to in a spawn",
         [](Node* n) { n->runAction(Spawn::create({MoveBy::create(1, {100, 0}).get(), MoveTo::create(1, {0, 200}).get()}).get()); },
         {100, 200}},
        {"two move-bys",
         [](Node* n) {
             n->runAction(MoveBy::create(1, {100, 0}).get());
             // This move is over at frame 30, and its 30 must survive the longer move's remaining
             // steps.
             n->runAction(MoveBy::create(0.5f, {30, 0}).get());
         },
         {130, 0}},
        {"jump-by + move-to in a spawn",
         [](Node* n) { n->runAction(Spawn::create({JumpBy::create(1, {0, 0}, 50, 2).get(), MoveTo::create(1, {300, -40}).get()}).get()); },
         {300, -40}},
        {"jump-to + move-by",
         [](Node* n) {
             n->runAction(JumpTo::create(1, {60, 60}, 80, 1).get());
             n->runAction(MoveBy::create(1, {-10, 5}).get());
         },
         {50, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        c.run(n.get());
        frames(60);
        EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), c.end.y, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(Actions, OutsideDisplacementDuringAMoveIsKept) {
    auto n = node();
    n->runAction(MoveBy::create(1, {100, 0}).get());
    frames(30);
    // x is written back as it was, so only y changes from outside. A move that wrote start plus
    // progress would pull y back to 0; it has to add to the position it finds.
    n->setPosition(n->getPositionX(), 20);  // the game drags it meanwhile
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
}

TEST_F(Actions, JumpByFollowsTheHopFormula) {
    struct Case {
        Vec2 delta;
        float height;
        int jumps;
    };
    // Covers a hop along a line, hops on the spot, and negative heights with several jumps, where
    // the curve lies below the line.
    const Case cases[] = {{{100, 0}, 50, 1}, {{0, 0}, 30, 1}, {{0, 0}, -40, 2}, {{-60, 20}, -25, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta.x << "," << c.delta.y << " height " << c.height
                                        << " jumps " << c.jumps);
        const Vec2 start{200, 300};
        auto n = node(start);
        n->runAction(JumpBy::create(1, c.delta, c.height, c.jumps).get());
        // Frame 60 is left out because its time is just past 1 s, where fmod would begin a new
        // hop; the landing is checked by itself below.
        for (int f = 1; f <= 59; ++f) {
            h.frame();
            double t = f * kDt;
            // The place within the current hop. With 2 jumps at t = 0.25 it is 0.5, and 4 * 0.5 *
            // 0.5 = 1 gives the full height, so a height of -40 puts the node 40 below its line.
            double frac = std::fmod(t * c.jumps, 1.0);
            double y = start.y + c.delta.y * t + c.height * 4 * frac * (1 - frac);
            ASSERT_NEAR(n->getPositionX(), start.x + c.delta.x * t, 1e-3) << "frame " << f;
            ASSERT_NEAR(n->getPositionY(), y, 1e-3) << "frame " << f;
        }
        h.frame();
        // Lands exactly: no height left over at the end.
        EXPECT_NEAR(n->getPositionX(), start.x + c.delta.x, 1e-4);
        EXPECT_NEAR(n->getPositionY(), start.y + c.delta.y, 1e-4);
        n->removeFromParent();
    }
}

TEST_F(Actions, NegativeHeightDipsBelowTheLine) {
    auto n = node({0, 100});
    n->runAction(JumpBy::create(1, {0, 0}, -50, 1).get());
    // Half the time is the turning point of a single hop: 100 - 50 * 4 * 0.5 * 0.5 = 50.
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-2);
}

TEST_F(Actions, InstantJumpIsANoOp) {
    auto n = node({5, 6});
    // A jump of zero length is dropped whole, displacement included, unlike a zero-length MoveBy,
    // which still moves the node. This holds when it runs alone and inside a sequence.
    n->runAction(JumpBy::create(0, {100, 100}, 40, 2).get());
    n->runAction(Sequence::create({JumpBy::create(0, {10, 10}, -45, 1).get(), JumpBy::create(0, {0, 0}, 30, 1).get()}).get());
    frames(3);
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, MoveByReverseGoesBack) {
    auto n = node({10, 20});
    auto there = MoveBy::create(0.5f, {90, -40});
    RefPtr<Action> back = there->reverse();
    ASSERT_TRUE(back);
    // Borrowed from back, which has to stay alive until the sequence has been built. The cast
    // fails if the reverse is some other kind of action.
    auto* backMove = dynamic_cast<MoveBy*>(back.get());
    ASSERT_NE(backMove, nullptr);
    EXPECT_DOUBLE_EQ(backMove->getDuration(), there->getDuration());
    n->runAction(Sequence::create({there.get(), backMove}).get());
    // First half: (10, 20) plus (90, -40) is (100, -20). The reverse then has the next 30 frames
    // to undo it.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), -20, 1e-3);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    // Only move-by has a reverse the game uses; a move-to has none.
    EXPECT_FALSE(MoveTo::create(1, {0, 0})->reverse());
}

// ---- absolute properties ----

TEST_F(Actions, ScaleToEndsExactlyOnTarget) {
    auto a = node();
    a->setScale(0.2f);
    a->runAction(ScaleTo::create(0.5f, 1.3f).get());
    auto b = node();
    // The two axes start and end apart, so a mix-up between x and y would show.
    b->setScale(3, 0.1f);
    b->runAction(ScaleTo::create(0.7f, 0.85f, 1.15f).get());
    auto c = node();
    c->runAction(ScaleTo::create(0, 0.5f).get());
    // 42 frames are the 0.7 s of the longest scale. The ends are compared without tolerance, so
    // the last step has to write the target itself and not a computed value close to it.
    frames(42);
    EXPECT_EQ(a->getScaleX(), 1.3f);
    EXPECT_EQ(a->getScaleY(), 1.3f);
    EXPECT_EQ(b->getScaleX(), 0.85f);
    EXPECT_EQ(b->getScaleY(), 1.15f);
    EXPECT_EQ(c->getScale(), 0.5f);
}

TEST_F(Actions, BackInScaleFromZeroDipsNegativeAndEndsAtExactlyOne) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        RefPtr<EaseAction> (*wrap)(ActionInterval*);
        bool dips;  // a delay in front absorbs the dip of the eased time
    };
    const Case cases[] = {
        {"scale-to", [](ActionInterval* a) { return EaseBackIn(a); }, true},
        {"delay then scale-to",
         [](ActionInterval* a) { return EaseBackIn(Sequence::create({DelayTime::create(0.1f).get(), a}).get()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        n->setScale(0);
        n->runAction(c.wrap(ScaleTo::create(0.5f, 1.0f).get()).get());
        // Starts at the node's own scale of 0, so a value below it can only come from a frame of
        // the action.
        float lowest = 0;
        // The longer case lasts 0.1 + 0.5 = 0.6 s, or 36 frames.
        for (int f = 0; f < 40; ++f) {
            h.frame();
            lowest = std::min(lowest, n->getScaleX());
        }
        // Nothing is claimed about the lowest scale when a delay comes first; that case is checked
        // for its end only.
        if (c.dips) {
            EXPECT_LT(lowest, 0.0f);
        }
        EXPECT_EQ(n->getScaleX(), 1.0f);
        EXPECT_EQ(n->getScaleY(), 1.0f);
        n->removeFromParent();
    }
}

TEST_F(Actions, ConcurrentScalesLetTheNewestWriteLast) {
    auto n = node();
    // Both start from scale 1 and step in the same frame. Halfway the older one alone would show
    // 1.5, so the 2.0 below proves that the newer one wrote last.
    n->runAction(ScaleTo::create(1, 2).get());
    n->runAction(ScaleTo::create(1, 3).get());
    frames(30);
    EXPECT_NEAR(n->getScale(), 2.0f, 1e-3);  // 1 -> 3 halfway
    frames(30);
    EXPECT_EQ(n->getScale(), 3.0f);
}

TEST_F(Actions, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, turn;  // turn: the signed angle actually travelled
    };
    // Whole turns are dropped before the way is chosen: -600 is the same direction as 120, so from
    // 30 the node turns +90, and 10 to 730 does not turn at all.
    const Case cases[] = {{0, 90, 90},    {0, 270, -90},  {350, 10, 20},   {-170, 170, -20},
                          {10, -350, 0},  {10, 730, 0},   {30, -600, 90}, {400, 0, -40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto n = node();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1, c.to).get());
        h.frame();
        // The half-way turn is measured from here and not from c.from, so it does not depend on
        // how the action writes the starting angle. It spans 29 frames: for a turn of 90 that is
        // 43.5 degrees, which is what the expected value below works out to.
        float first = n->getRotation();
        frames(29);
        // Halfway the node has turned half the short way from where it started.
        double half = std::remainder(double(n->getRotation()) - first, 360.0);
        EXPECT_NEAR(half, c.turn * (30 * kDt) - c.turn * kDt, 0.05);
        frames(30);
        // remainder folds the difference into -180 to 180, so an end at 10 counts as equal to a
        // goal of 730.
        double off = std::remainder(double(n->getRotation()) - c.to, 360.0);
        EXPECT_NEAR(off, 0, 1e-3);
        double travelled = std::remainder(double(n->getRotation()) - c.from, 360.0);
        EXPECT_NEAR(std::fabs(travelled), std::fabs(c.turn), 1e-3);
        n->removeFromParent();
    }
}

TEST_F(Actions, FadesStartFromTheCurrentOpacityAndEndExactly) {
    struct Case {
        const char* name;
        uint8_t from;
        // Builds the action when its case runs, so each node gets a fresh one.
        std::function<RefPtr<Action>()> make;
        uint8_t to;
    };
    const Case cases[] = {
        {"fade-in from 100", 100, [] { return RefPtr<Action>(FadeIn::create(1)); }, 255},
        {"fade-in from 255 stays", 255, [] { return RefPtr<Action>(FadeIn::create(1)); }, 255},
        {"fade-out from 200", 200, [] { return RefPtr<Action>(FadeOut::create(1)); }, 0},
        {"fade-to 151", 255, [] { return RefPtr<Action>(FadeTo::create(1, 151)); }, 151},
        {"fade-to 1 from 0", 0, [] { return RefPtr<Action>(FadeTo::create(1, 1)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        n->setOpacity(c.from);
        n->runAction(c.make().get());
        frames(30);
        // From 100 to 255 this gives about 177.5 after half a second. Opacity is a whole number,
        // hence the tolerance of 1 here and none at the end.
        double mid = c.from + (double(c.to) - c.from) * 30 * kDt;
        EXPECT_NEAR(n->getOpacity(), mid, 1.0);
        frames(30);
        EXPECT_EQ(n->getOpacity(), c.to);
        n->removeFromParent();
    }
}

// ---- blink ----

TEST_F(Actions, BlinkTogglesAndPutsVisibilityBack) {
    struct Case {
        const char* name;
        bool visibleAtStart;
        std::function<RefPtr<Action>()> make;
        int runFrames;
        bool stopEarly;
    };
    // A blink of 0.2 s takes 12 frames. Twenty frames let it finish, 40 let three passes (36
    // frames) finish, and 30 stop the endless one in the middle of its third pass.
    const Case cases[] = {
        {"finishes on a shown node", true, [] { return RefPtr<Action>(Blink::create(0.2f, 2)); }, 20, false},
        {"finishes on a hidden node", false, [] { return RefPtr<Action>(Blink::create(0.2f, 2)); }, 20, false},
        {"stopped while hidden", true, [] { return RefPtr<Action>(Blink::create(1, 2)); }, 10, true},
        {"forever, stopped after passes", true, [] { return RefPtr<Action>(RepeatForever::create(Blink::create(0.2f, 2).get())); }, 30, true},
        {"repeat 3", true, [] { return RefPtr<Action>(Repeat::create(Blink::create(0.2f, 2).get(), 3)); }, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        n->setVisible(c.visibleAtStart);
        n->runAction(c.make().get());
        // Without this a blink that did nothing would pass, since visibility has to end as it
        // began.
        bool toggled = false;
        for (int f = 0; f < c.runFrames; ++f) {
            h.frame();
            toggled |= n->isVisible() != c.visibleAtStart;
        }
        EXPECT_TRUE(toggled);
        if (c.stopEarly) n->stopAllActions();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // The state from before the action must come back, however it ended. A repeat that took a
        // hidden moment between passes for the starting state would fail here.
        EXPECT_EQ(n->isVisible(), c.visibleAtStart);
        n->removeFromParent();
    }
}

TEST_F(Actions, FlashShowsBlinksThenHides) {
    auto n = node();
    n->setVisible(false);
    // The order matters: Show comes first so that the blink finds a shown node and puts that state
    // back, and Hide then has the last word.
    n->runAction(Sequence::create({Show::create().get(), Blink::create(0.2f, 2).get(), Hide::create().get()}).get());
    bool shown = false;
    // The blink takes 12 frames; the zero-length steps around it need no time of their own.
    for (int f = 0; f < 14; ++f) {
        h.frame();
        shown |= n->isVisible();
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// ---- repeats ----

TEST_F(Actions, RepeatCountIsUnsignedAndLongRepeatsKeepTheirInnerTiming) {
    // With -1 the repeat lasts about 2.1e9 s, so one frame is only some 8e-12 of the whole.
    // Progress within a pass must not be lost in a fraction that small.
    const int counts[] = {-1, 2147483647, 1000000, 100000};
    for (int count : counts) {
        SCOPED_TRACE(count);
        auto n = node();
        // The game passes its repeat count as an int; -1 means 4294967295 passes.
        auto rep = Repeat::create(MoveBy::create(0.5f, {10, 0}).get(), count);
        EXPECT_DOUBLE_EQ(rep->getDuration(), 0.5 * static_cast<uint32_t>(count));
        // The zero-length fade-in serves as a marker: the jump from 0 to 255 shows the very frame
        // in which the sequence gets past its delay.
        n->setOpacity(0);
        n->runAction(Sequence::create({DelayTime::create(1).get(), FadeIn::create(0).get(), rep.get()}).get());
        frames(59);
        EXPECT_EQ(n->getPositionX(), 0.0f);
        EXPECT_EQ(n->getOpacity(), 0);
        // Frame 60 ends the delay, runs the fade and starts the repeat, all at once. Almost no
        // time is left over for the repeat, so the node has barely moved.
        h.frame();
        EXPECT_NEAR(n->getPositionX(), 0, 1e-4);
        EXPECT_EQ(n->getOpacity(), 255);
        // Half of a 30-frame pass, so half of its 10 units.
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
        frames(150);  // five more passes
        EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        // One pass above and five in the 150 frames, which also explains 10 + 5 * 10 = 60.
        EXPECT_EQ(rep->passesDone(), 6u);
        n->removeFromParent();
    }
}

TEST_F(Actions, ARepeatEndsAfterItsPassesAndStaysWhereTheLastLeftIt) {
    struct Case {
        int count;
        Vec2 end;  // after all passes of a move by (10, 4) over 0.5 s (30 frames)
    };
    const Case cases[] = {{0, {0, 0}}, {1, {10, 4}}, {3, {30, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto n = node();
        n->runAction(Repeat::create(MoveBy::create(0.5f, {10, 4}).get(), c.count).get());
        if (c.count > 0) {
            // One frame short of the end: with 3 passes this is frame 89 of 90, and the action
            // must still be running. A count of 0 skips this and has to be gone after the single
            // frame below.
            frames(30 * c.count - 1);
            EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        }
        h.frame();
        EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), c.end.y, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // Time for one more pass, which must not happen.
        frames(30);
        EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(Actions, RepeatForeverIsOneRunningActionThatNeverEnds) {
    auto n = node();
    n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.25f, {4, 0}).get(), DelayTime::create(0.25f).get()}).get()).get());
    for (int pass = 1; pass <= 10; ++pass) {
        // 15 frames of moving and 15 of waiting. The check comes at the end of each pass, so time
        // lost or gained between passes would add up and show by the tenth, at 40.
        frames(30);
        ASSERT_EQ(n->getNumberOfRunningActions(), 1u);
        ASSERT_NEAR(n->getPositionX(), 4.0f * pass, 1e-3) << "pass " << pass;
    }
}

// ---- call-backs ----

TEST_F(Actions, CallBackStoppingItsNodeEndsTheRunningSequenceAndTheRest) {
    auto n = node();
    Life tail, other;
    // The call-back stops the very sequence that is calling it. The sequence has to notice this on
    // return and leave the next step unstarted, which tail.starts shows.
    n->runAction(Sequence::create({DelayTime::create(0.5f).get(), call([&] { n->stopAllActions(); }).get(),
                                   Probe::create(0.5, tail).get()})
                     .get());
    // Lasts 2 s, so within 30 frames its one stop can come only from the call-back.
    n->runAction(Probe::create(2, other).get());
    frames(30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tail.starts, 0);
    EXPECT_EQ(other.stops, 1);
    int updates = other.updates;
    frames(60);
    EXPECT_EQ(other.updates, updates);
}

TEST_F(Actions, CallBackCanStopItsNodeAndStartANewSequence) {
    auto n = node();
    int clouds = 0;
    // A named std::function, because the call-back puts itself into the sequence it starts. Copies
    // of it still refer to the local variables here, which must outlive the frames.
    std::function<void()> cloud = [&] {
        ++clouds;
        n->stopAllActions();
        n->runAction(Sequence::create({MoveBy::create(0.5f, {10, 0}).get(), call(cloud).get()}).get());
    };
    // The last step would throw the node 1000 to the right; positions of 0, 10 and 20 below show
    // that it never runs.
    n->runAction(Sequence::create({DelayTime::create(0.5f).get(), call(cloud).get(), MoveBy::create(1, {1000, 0}).get()}).get());
    frames(30);
    EXPECT_EQ(clouds, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // The sequence begun in this frame's call-back takes its first step in the next frame, so the
    // node has not moved yet.
    EXPECT_EQ(n->getPositionX(), 0.0f);
    frames(30);
    EXPECT_EQ(clouds, 2);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    frames(30);
    EXPECT_EQ(clouds, 3);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
}

TEST_F(Actions, CallBackAddingActionsCountsThemAtOnceAndStepsThemFromTheNextFrame) {
    auto n = node();
    size_t countInCall = 0;
    n->runAction(Sequence::create({DelayTime::create(0.5f).get(), call([&] {
                                       n->runAction(MoveBy::create(0.5f, {50, 0}).get());
                                       countInCall = n->getNumberOfRunningActions();
                                   }).get()})
                     .get());
    frames(30);
    // The sequence that is making the call still counts, beside the new move. It leaves at the end
    // of the same frame, which brings the count to 1.
    EXPECT_EQ(countInCall, 2u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

TEST_F(Actions, CallBackRemovingItsNodeIsSafe) {
    struct Case {
        const char* name;
        std::function<RefPtr<FiniteTimeAction>()> remover;
    };
    const Case cases[] = {
        {"remove-self", [] { return RefPtr<FiniteTimeAction>(RemoveSelf::create()); }},
        {"call-back with node", [] { return RefPtr<FiniteTimeAction>(CallFuncN::create([](Node* me) { me->removeFromParent(); })); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given to the node below; it has to turn true once the node has been freed.
        bool gone = false;
        Life sibling, own;
        Node* raw = nullptr;
        {
            auto n = make<Mortal>(&gone);
            // Kept only to compare addresses later; the node may be gone by then, so it must not
            // be followed.
            raw = n.get();
            layer->addChild(n.get());
            // The removal comes in the middle, so the sequence has a step left that must not run
            // on a node that is gone. The inner block drops the test's own reference, which makes
            // the removal free the node during its own action.
            n->runAction(Sequence::create({DelayTime::create(0.25f).get(), c.remover().get(), MoveBy::create(1, {9, 9}).get()}).get());
            n->runAction(Probe::create(1, own).get());
        }
        // A later node whose actions step after the removal in the same frame.
        auto later = node();
        later->runAction(Probe::create(1, sibling).get());
        // 15 frames are the 0.25 s delay, so the removal happens in the last of them.
        frames(15);
        EXPECT_TRUE(gone);
        EXPECT_EQ(own.stops, 1);
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        EXPECT_NE(layer->getChildren().front().get(), raw);
        frames(5);
        // 15 + 5 frames with one update each: the later node misses no step, not even in the frame
        // where the node before it disappears.
        EXPECT_EQ(sibling.updates, 20);
        later->removeFromParent();
    }
}

TEST_F(Actions, CallBackRemovingAnotherNodeStopsThatNodesActionsBeforeTheyStep) {
    auto a = node();
    auto b = node();
    Life bl;
    // a gets its action before b does, and the count of 14 below depends on that order. The delay
    // of 0.25 s ends in frame 15.
    a->runAction(Sequence::create({DelayTime::create(0.25f).get(), call([&] { b->removeFromParent(); }).get()}).get());
    b->runAction(Probe::create(1, bl).get());
    frames(20);
    EXPECT_EQ(bl.stops, 1);
    EXPECT_EQ(bl.updates, 14);  // a steps first, so b's 15th step never comes
}

// ---- stop() exactly once ----

TEST_F(Actions, EveryStartIsMatchedByExactlyOneStop) {
    // The ways an action can end: by itself, with all the others on its node, with its node, or
    // picked out alone.
    enum class End { Finish, StopAll, RemoveWithCleanup, StopAction };
    struct Case {
        const char* name;
        std::function<RefPtr<Action>(Life&)> make;
        int runFrames;
        End end;
        // Starts expected over the whole run; as many stops are expected, so the one number serves
        // both checks.
        int starts;
    };
    auto P = [](double d, Life& l) { return Probe::create(d, l); };
    // Starts follow from the frames run: passes of 0.5 s take 30 frames, so 75 frames reach into
    // the third, and 40 frames of 15-frame passes do too. A step the sequence never reached has no
    // start and must get no stop either.
    const Case cases[] = {
        {"alone, finishes", [&](Life& l) { return RefPtr<Action>(P(0.5, l)); }, 60, End::Finish, 1},
        {"alone, stop all", [&](Life& l) { return RefPtr<Action>(P(1, l)); }, 30, End::StopAll, 1},
        {"alone, removed with cleanup", [&](Life& l) { return RefPtr<Action>(P(1, l)); }, 30, End::RemoveWithCleanup, 1},
        {"alone, stop this action", [&](Life& l) { return RefPtr<Action>(P(1, l)); }, 30, End::StopAction, 1},
        {"sequence moved past it", [&](Life& l) { return RefPtr<Action>(Sequence::create({P(0.25, l).get(), DelayTime::create(1).get()})); }, 30, End::StopAll, 1},
        {"sequence stopped on it", [&](Life& l) { return RefPtr<Action>(Sequence::create({DelayTime::create(0.25f).get(), P(1, l).get()})); }, 30, End::StopAll, 1},
        {"sequence never reached it", [&](Life& l) { return RefPtr<Action>(Sequence::create({DelayTime::create(1).get(), P(1, l).get()})); }, 30, End::StopAll, 0},
        {"sequence finishes", [&](Life& l) { return RefPtr<Action>(Sequence::create({P(0.25, l).get(), P(0.25, l).get()})); }, 40, End::Finish, 2},
        {"spawn, shorter child", [&](Life& l) { return RefPtr<Action>(Spawn::create({P(0.25, l).get(), DelayTime::create(0.5f).get()})); }, 40, End::Finish, 1},
        {"spawn stopped early", [&](Life& l) { return RefPtr<Action>(Spawn::create({P(1, l).get(), P(2, l).get()})); }, 30, End::StopAll, 2},
        {"eased", [&](Life& l) { return RefPtr<Action>(EaseBackOut(P(0.5, l).get())); }, 40, End::Finish, 1},
        {"eased, removed", [&](Life& l) { return RefPtr<Action>(EaseBounceIn(P(1, l).get())); }, 20, End::RemoveWithCleanup, 1},
        {"repeat 3", [&](Life& l) { return RefPtr<Action>(Repeat::create(P(0.25, l).get(), 3)); }, 60, End::Finish, 3},
        {"repeat stopped mid-pass", [&](Life& l) { return RefPtr<Action>(Repeat::create(P(0.5, l).get(), 10)); }, 75, End::StopAll, 3},
        {"repeat forever", [&](Life& l) { return RefPtr<Action>(RepeatForever::create(P(0.5, l).get())); }, 75, End::StopAll, 3},
        {"repeat forever, removed", [&](Life& l) { return RefPtr<Action>(RepeatForever::create(P(0.25, l).get())); }, 40, End::RemoveWithCleanup, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Life life;
        auto n = node();
        // Held by the test so that stopAction can name it and so that it stays valid after it has
        // finished.
        RefPtr<Action> a = c.make(life);
        n->runAction(a.get());
        frames(c.runFrames);
        switch (c.end) {
            case End::Finish: EXPECT_EQ(n->getNumberOfRunningActions(), 0u); break;
            case End::StopAll: n->stopAllActions(); break;
            case End::RemoveWithCleanup: n->removeFromParent(true); break;
            case End::StopAction: n->stopAction(a.get()); break;
        }
        // Later clean-ups must not stop anything twice.
        n->stopAllActions();
        n->cleanup();
        frames(2);
        EXPECT_EQ(life.starts, c.starts);
        EXPECT_EQ(life.stops, c.starts);
        // The case that removes its node has already taken it off the layer.
        if (n->getParent()) n->removeFromParent();
    }
}

TEST_F(Actions, RemovingAParentCleansUpTheChildrensActions) {
    auto parent = node();
    auto child = Node::create();
    parent->addChild(child.get());
    Life l;
    child->runAction(Probe::create(1, l).get());
    frames(10);
    // The child hangs below the parent and is not removed itself, so the clean-up has to go down
    // the tree to reach its action.
    parent->removeFromParent();
    EXPECT_EQ(l.stops, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

// ---- "runs an action" ----

TEST_F(Actions, RunningActionCountFollowsTheActionsLife) {
    auto n = node();
    n->runAction(MoveBy::create(0.5f, {1, 0}).get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // counts before its first step
    n->runAction(Show::create().get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    h.frame();
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // the instant one is gone after its step
    // With the frame above this makes 29, one short of the 0.5 s move.
    frames(28);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    h.frame();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);  // leaves in the frame it finishes
}

TEST_F(Actions, ChildrensActionsAreNotTheParents) {
    auto parent = node();
    auto child = Node::create();
    parent->addChild(child.get());
    // Endless, so the child's count cannot fall to 0 by finishing before it is checked.
    child->runAction(RepeatForever::create(RotateBy::create(1, 360).get()).get());
    h.frame();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, ShowAndHideRunAloneTakeEffectAtTheNextFrame) {
    auto n = node();
    n->runAction(Hide::create().get());
    EXPECT_TRUE(n->isVisible());
    h.frame();
    EXPECT_FALSE(n->isVisible());
    n->runAction(Show::create().get());
    EXPECT_FALSE(n->isVisible());
    h.frame();
    EXPECT_TRUE(n->isVisible());
}

// ---- frames and progress ----

namespace {
// Puts a plain picture of the given size into the texture cache under a name, so that sprites and
// frame animations can use that name without a file on disk. It has to be called before the name
// is first used.
void addPicture(const std::string& name, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // One value for each pixel, so the buffer fits the width and height set above. The cast comes
    // before the product, which is then worked out in size_t.
    img.pixels.assign(static_cast<size_t>(w) * h, 0xFF808080u);
    Director::get().textureCache().add(name, make<Texture>(name, std::move(img)));
}
}  // namespace

TEST_F(Actions, FrameAnimationShowsWholePicturesAndKeepsTheLastOne) {
    // The widths all differ, so the sprite's content size shows which picture is in place as well
    // as its name does.
    addPicture("lid0.png", 10, 10);
    addPicture("lid1.png", 20, 10);
    addPicture("lid2.png", 30, 10);
    addPicture("lid3.png", 40, 12);
    auto s = Sprite::create("lid0.png");
    layer->addChild(s.get());
    s->runAction(Animate::create({"lid1.png", "lid2.png", "lid3.png"}, 0.1f).get());
    // The first picture of the list is due at the first step, not after a delay of its own.
    h.frame();
    EXPECT_EQ(s->getFileName(), "lid1.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // Each picture lasts 0.1 s, or 6 frames, so frame 7 lies in the second one.
    frames(6);
    EXPECT_EQ(s->getFileName(), "lid2.png");
    // Frame 18 ends the 0.3 s; the action leaves and the last picture stays.
    frames(11);
    EXPECT_EQ(s->getFileName(), "lid3.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 12));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_EQ(s->getFileName(), "lid3.png");  // never goes back to the first picture

    s->runAction(RepeatForever::create(Animate::create({"lid1.png", "lid2.png"}, 0.1f).get()).get());
    std::vector<std::string> shown;
    for (int f = 0; f < 23; ++f) {  // two passes of 12 frames, less the last
        h.frame();
        // Notes a picture only when it changes, so the list holds the order of the pictures and
        // not one name for each frame.
        if (shown.empty() || shown.back() != s->getFileName()) shown.push_back(s->getFileName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"lid1.png", "lid2.png", "lid1.png", "lid2.png"}));
}

TEST_F(Actions, OverlappingProgressRunsLetTheNewestWriteLast) {
    addPicture("bar.png", 200, 20);
    auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
    layer->addChild(bar.get());
    bar->runAction(ProgressFromTo::create(1, 0, 100).get());
    bar->runAction(ProgressFromTo::create(1, 0, 50).get());
    // Halfway, the newer run from 0 to 50 stands at 25 and the older one at 50; the value read
    // must be the newer one's.
    frames(30);
    EXPECT_NEAR(bar->getPercentage(), 25, 0.01);
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    // Runs past the ends are clamped, as the bandage's +33.33 steps rely on.
    bar->runAction(ProgressFromTo::create(0.5f, 90, 123.33f).get());
    // The run heads for 123.33 and passes 100 after about 0.15 s, so most of these frames ask for
    // more than a full bar.
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}
