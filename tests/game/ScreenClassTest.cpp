#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/shell/Globals.h"
#include "game/shell/ScreenClass.h"
#include "tests/game/ShellTestKit.h"

namespace {

struct Row {
    float w, h;
    ScreenClass expected;
};

ScreenClass small() { return {.isIphone = true}; }
ScreenClass tallW() { return {.isIphone5 = true, .I5_Width = 44}; }
ScreenClass tallH() { return {.isIphone5 = true, .I5_Height = 44}; }
ScreenClass largeW() { return {.isIphone5 = true, .isIphone6 = true, .I5_Width = 44}; }
ScreenClass largeH() { return {.isIphone5 = true, .isIphone6 = true, .I5_Height = 44}; }
ScreenClass plain() { return {}; }

}  // namespace

TEST(ScreenClass, EveryRowOfTheTable) {
    const Row rows[] = {
        // landscape
        {480, 320, small()}, {960, 640, small()}, {568, 320, tallW()}, {1136, 640, tallW()},
        {1334, 750, largeW()}, {2208, 1242, largeW()},
        // portrait
        {320, 480, small()}, {640, 960, small()}, {320, 568, tallH()}, {640, 1136, tallH()},
        {750, 1334, largeH()}, {1242, 2208, largeH()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenClass::classify(r.w, r.h), r.expected) << r.w << " x " << r.h;
}

TEST(ScreenClass, UnlistedSizes) {
    const Row rows[] = {
        // landscape sizes off the table are plain, whatever their size
        {1280, 800, plain()}, {800, 480, plain()}, {1024, 768, plain()}, {2048, 1536, plain()}, {400, 300, plain()},
        // portrait: large or tablet sizes are plain...
        {1536, 2048, plain()}, {768, 2048, plain()}, {1536, 900, plain()}, {1001, 1001, plain()}, {600, 1001, plain()},
        {768, 1024, plain()},
        // ...and anything with both sides at most 1000 is a small classic screen
        {480, 800, small()}, {1000, 1000, small()}, {600, 1000, small()}, {321, 480, small()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenClass::classify(r.w, r.h), r.expected) << r.w << " x " << r.h;
}

// The comparisons are exact: a size a hair off a row is not that row.
TEST(ScreenClass, ExactFloatEquality) {
    EXPECT_EQ(ScreenClass::classify(1136.0001f, 640), plain());
    EXPECT_EQ(ScreenClass::classify(1136, 639.99994f), plain());
    EXPECT_EQ(ScreenClass::classify(568, 320.00003f), plain());
    // Portrait a hair off 320 x 568 still has both sides under 1000.
    EXPECT_EQ(ScreenClass::classify(320.00003f, 568), small());
}

// The launch classifies the window the engine reports and leaves the design size fixed.
TEST(ScreenClass, LaunchSetsTheGlobals) {
    struct Case {
        eng::Size window;
        bool i, i5, i6;
        int w, h;
    } cases[] = {
        {{1136, 640}, false, true, false, 44, 0},
        {{750, 1334}, false, true, true, 0, 44},
        {{480, 800}, true, false, false, 0, 0},
        {{1280, 800}, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        eng::Harness h(shelltest::options(c.window));
        ASSERT_TRUE(h.launch());
        EXPECT_EQ(isIphone, c.i) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(isIphone5, c.i5);
        EXPECT_EQ(isIphone6, c.i6);
        EXPECT_EQ(I5_Width, c.w);
        EXPECT_EQ(I5_Height, c.h);
        EXPECT_EQ(My_ScreenSize, eng::Size(1024, 768));
        EXPECT_EQ(eng::Director::get().getWinSize(), eng::Size(1024, 768));
    }
}
