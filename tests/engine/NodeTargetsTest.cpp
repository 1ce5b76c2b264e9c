// The geometry behind the scenario commands addressed to pictures: the rub's path and the
// point within a box. Which sprite a picture's name picks is tested through the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/NodeTargets.h"

using namespace eng;

namespace {

std::string text(const std::vector<Vec2>& points) {
    std::string s;
    char b[48];
    for (Vec2 p : points) {
        std::snprintf(b, sizeof b, "%s(%.2f %.2f)", s.empty() ? "" : " ", p.x, p.y);
        s += b;
    }
    return s;
}

}  // namespace

TEST(RubPath, ZigzagsDownTheBoxWithEvenlySpreadPoints) {
    struct Case {
        const char* what;
        Rect box;
        int count;
        const char* points;
    };
    const Case cases[] = {
        // Two strokes (100 + 50 + 100 long), nine points 31.25 apart, one on the right side.
        {"two strokes", Rect(250, 175, 100, 50), 9,
         "(250.00 225.00) (281.25 225.00) (312.50 225.00) (343.75 225.00) (350.00 200.00) "
         "(343.75 175.00) (312.50 175.00) (281.25 175.00) (250.00 175.00)"},
        // Too few points for two strokes: one along the middle.
        {"one stroke", Rect(250, 175, 100, 50), 4, "(250.00 200.00) (283.33 200.00) (316.67 200.00) (350.00 200.00)"},
        // A tall box: five strokes 25 apart, the points 50 apart along the whole zigzag.
        {"tall box", Rect(0, 0, 20, 100), 5, "(0.00 100.00) (15.00 75.00) (10.00 50.00) (5.00 25.00) (20.00 0.00)"},
        {"a single point is the centre", Rect(10, 20, 30, 40), 1, "(25.00 40.00)"},
        {"no height", Rect(10, 20, 30, 0), 3, "(10.00 20.00) (25.00 20.00) (40.00 20.00)"},
        {"no size at all", Rect(7, 8, 0, 0), 2, "(7.00 8.00) (7.00 8.00)"},
        {"nothing to rub", Rect(0, 0, 10, 10), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto points = rubPath(c.box, c.count);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(text(points), c.points);
    }
}

// Coverage checks in the game sample a few spots of an area: a rub must leave no part of the
// box far from every point it touches.
TEST(RubPath, CoversASquareEvenly) {
    const auto points = rubPath(Rect(0, 0, 120, 120), 40);
    ASSERT_EQ(points.size(), 40u);
    EXPECT_EQ(text({points.front()}), "(0.00 120.00)");
    EXPECT_FLOAT_EQ(points.back().y, 0);
    for (Vec2 p : points) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 120 && p.y >= 0 && p.y <= 120) << p.x << " " << p.y;
    }
    // Six strokes 24 apart, points about 21.5 apart along them: every spot of the box lies
    // within 24 points (in x and in y) of one of them.
    for (float x = 0; x <= 120; x += 5)
        for (float y = 0; y <= 120; y += 5) {
            float nearest = 1e9f;
            for (Vec2 p : points) nearest = std::min(nearest, std::max(std::fabs(p.x - x), std::fabs(p.y - y)));
            EXPECT_LE(nearest, 24) << x << " " << y;
        }
}

TEST(PointInBox, FractionsOfTheBoxThenTheOffsetKeptOnTheScreen) {
    const Size screen(1024, 768);
    const Rect box(250, 175, 100, 50);
    struct Case {
        Vec2 within, by, expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {300, 200}},   {{0, 1}, {0, 0}, {250, 225}},
        {{1, 0}, {5, 5}, {355, 180}},         {{0.5f, 0.5f}, {10, -5}, {310, 195}},
        {{2, 0.5f}, {0, 0}, {450, 200}},      {{0.5f, 0.5f}, {-1000, 0}, {0, 200}},
        {{0.5f, 0.5f}, {0, 1000}, {300, 768}},
    };
    for (const Case& c : cases) {
        const Vec2 p = pointInBox(box, c.within, c.by, screen);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.within.x << " " << c.within.y << " by " << c.by.x << " " << c.by.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.within.x << " " << c.within.y << " by " << c.by.x << " " << c.by.y;
    }
}

TEST(ClipToScreen, KeepsThePartOnTheScreenAndRejectsWhatLiesOutside) {
    const Size screen(1024, 768);
    Rect clipped;
    ASSERT_TRUE(clipToScreen(Rect(950, 650, 100, 100), screen, clipped));
    EXPECT_EQ(clipped, Rect(950, 650, 74, 100));
    // A point (a collapsed node) on the screen stays a point.
    ASSERT_TRUE(clipToScreen(Rect(20, 30, 0, 0), screen, clipped));
    EXPECT_EQ(clipped, Rect(20, 30, 0, 0));
    EXPECT_FALSE(clipToScreen(Rect(9990, 9990, 20, 20), screen, clipped));
    EXPECT_FALSE(clipToScreen(Rect(-50, 10, 20, 20), screen, clipped));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(clipToScreen(Rect(nan, nan, 0, 0), screen, clipped));
}
