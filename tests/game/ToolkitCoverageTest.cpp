// Coverage of a rub: sample rectangles that all need meeting, and check marks counted one per
// move under an opacity rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/SampleAreas.h"
#include "tests/game/ShellTestKit.h"

namespace {

using Rule = CoverageMarks::Rule;

// A box of 10 x 10 points centred at (x, y), the size of a brush stamp here.
eng::Rect boxAt(float x, float y) { return eng::Rect(x - 5, y - 5, 10, 10); }

struct ToolkitCoverage : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_mark.png", 10, 10));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
    }
};

}  // namespace

TEST(ToolkitSampleAreas, DoneOnlyWhenEveryRectangleWasMet) {
    const std::vector<eng::Rect> rects = {{0, 0, 5, 1}, {100, 0, 5, 1}, {200, 200, 1, 1}};
    SampleAreas samples(rects);
    EXPECT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples.complete());
    // One box may meet several rectangles; meeting one twice counts it once.
    EXPECT_EQ(samples.mark(eng::Rect(2, -5, 100, 10)), 2);
    EXPECT_EQ(samples.mark(eng::Rect(2, -5, 100, 10)), 0);
    EXPECT_EQ(samples.markedCount(), 2u);
    EXPECT_FALSE(samples.complete());
    EXPECT_EQ(samples.mark(eng::Rect(300, 300, 10, 10)), 0);
    EXPECT_EQ(samples.mark(eng::Rect(199.5f, 199.5f, 1, 1)), 1);
    EXPECT_TRUE(samples.complete());
    EXPECT_EQ(samples.marked(), (std::vector<bool>{true, true, true}));
    samples.reset();
    EXPECT_EQ(samples.markedCount(), 0u);
    EXPECT_FALSE(samples.complete());
    // An empty set is never done: a table that failed to load must not end a task.
    EXPECT_FALSE(SampleAreas().complete());
    EXPECT_FALSE(SampleAreas(std::vector<eng::Rect>{}).complete());
}

TEST_F(ToolkitCoverage, MarksAreHiddenAndParkedUntilPlaced) {
    eng::RefPtr<CoverageMarks> marks = CoverageMarks::create(layer, 30, "tk_mark.png", 1.0f, 5);
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->getParent(), static_cast<eng::Node*>(layer));
    EXPECT_EQ(marks->getLocalZOrder(), 30);
    EXPECT_EQ(marks->size(), 5u);
    EXPECT_EQ(marks->inUse(), 0u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(marks->mark(i)->isVisible());
        EXPECT_EQ(marks->mark(i)->getPosition(), CoverageMarks::kPark);
    }
    EXPECT_EQ(marks->mark(5), nullptr);
    // Nothing in use: nothing counts, and "all at" never holds.
    EXPECT_EQ(marks->countFirst(boxAt(10000, 10000)), -1);
    EXPECT_FALSE(marks->allAt(255));

    marks->place({{100, 100}, {200, 100}});
    EXPECT_EQ(marks->inUse(), 2u);
    EXPECT_EQ(marks->mark(1)->getPosition(), eng::Vec2(200, 100));
    EXPECT_EQ(marks->mark(2)->getPosition(), CoverageMarks::kPark);
    shelltest::LogCapture log;
    marks->place(std::vector<eng::Vec2>(7, eng::Vec2{1, 1}));
    EXPECT_EQ(marks->inUse(), 5u);
    EXPECT_TRUE(log.hasPart("left out"));
    EXPECT_FALSE(CoverageMarks::create(nullptr, 0, "tk_mark.png", 1, 3));
}

// A sweep over several marks counts only the first in index order; each move counts one, and
// a counted mark is parked so it cannot count again.
TEST_F(ToolkitCoverage, OneMarkPerMoveInIndexOrder) {
    eng::RefPtr<CoverageMarks> marks = CoverageMarks::create(layer, 30, "tk_mark.png", 1.0f, 4);
    marks->place({{100, 100}, {110, 100}, {120, 100}, {500, 500}});
    const eng::Rect sweep(90, 90, 40, 20);
    EXPECT_EQ(marks->countFirst(sweep), 0);
    EXPECT_EQ(marks->mark(0)->getPosition(), CoverageMarks::kPark);
    EXPECT_EQ(marks->countFirst(sweep), 1);
    EXPECT_EQ(marks->countFirst(sweep), 2);
    EXPECT_EQ(marks->countFirst(sweep), -1);
    EXPECT_EQ(marks->counted(), 3);
    EXPECT_EQ(marks->countFirst(boxAt(500, 500)), 3);
    EXPECT_EQ(marks->counted(), 4);
    marks->resetCount();
    EXPECT_EQ(marks->counted(), 0);
}

// The opacity rules: the desk's two shovel tasks chain through them, the sauce leaves its
// marks in place and ends when all are at 254.
TEST_F(ToolkitCoverage, OpacityRulesChainTasks) {
    eng::RefPtr<CoverageMarks> marks = CoverageMarks::create(layer, 30, "tk_mark.png", 1.0f, 3);
    const std::vector<eng::Vec2> points = {{100, 100}, {200, 100}, {300, 100}};
    marks->place(points);
    const Rule first{255, 254, true};
    EXPECT_EQ(marks->countFirst(boxAt(100, 100), first), 0);
    EXPECT_EQ(marks->countFirst(boxAt(300, 100), first), 2);
    EXPECT_EQ(marks->mark(0)->getOpacity(), 254);
    EXPECT_EQ(marks->mark(1)->getOpacity(), 255);

    // The next task reuses the marks at new places; only what the first task counted counts.
    marks->place(points);
    marks->resetCount();
    const Rule second{254, 253, true};
    EXPECT_EQ(marks->countFirst(boxAt(200, 100), second), -1);
    EXPECT_EQ(marks->countFirst(boxAt(100, 100), second), 0);
    EXPECT_EQ(marks->mark(0)->getOpacity(), 253);
    EXPECT_EQ(marks->counted(), 1);

    // Marks that stay where they are: a marked one is passed over by the opacity test.
    marks->setOpacityAll(255);
    marks->place(points);
    const Rule stay{255, 254, false};
    EXPECT_EQ(marks->countFirst(eng::Rect(90, 90, 220, 20), stay), 0);
    EXPECT_EQ(marks->mark(0)->getPosition(), eng::Vec2(100, 100));
    EXPECT_EQ(marks->countFirst(eng::Rect(90, 90, 220, 20), stay), 1);
    EXPECT_FALSE(marks->allAt(254));
    EXPECT_EQ(marks->countFirst(boxAt(300, 100), stay), 2);
    EXPECT_TRUE(marks->allAt(254));
    EXPECT_EQ(marks->countFirst(eng::Rect(0, 0, 1024, 768), stay), -1);
}

// The marks placed at build serve when a task only says how many it uses.
TEST_F(ToolkitCoverage, UseKeepsPlacesAndCountsOnlyTheFirstMarks) {
    eng::RefPtr<CoverageMarks> marks = CoverageMarks::create(layer, 30, "tk_mark.png", 1.0f, 3);
    marks->place({{100, 100}, {200, 100}, {300, 100}});
    marks->use(2);
    EXPECT_EQ(marks->inUse(), 2u);
    EXPECT_EQ(marks->mark(2)->getPosition(), eng::Vec2(300, 100));
    EXPECT_EQ(marks->countFirst(boxAt(300, 100)), -1);
    marks->use(99);
    EXPECT_EQ(marks->inUse(), 3u);
    EXPECT_EQ(marks->countFirst(boxAt(300, 100)), 2);
}
