/*
 * Pins down the edge rules of Rect and the order and direction in which an AffineTransform product
 * acts on a point.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using namespace eng;

TEST(Rect, EdgesAreInclusiveAndAPointBoxStillIntersects) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({0, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    Rect point(5, 5, 0, 0);
    EXPECT_TRUE(point.intersectsRect(r));
    // An empty box has no inside: not even its own corner is in it.
    EXPECT_FALSE(point.containsPoint({5, 5}));
    EXPECT_FALSE(Rect(5, 0, 0, 10).containsPoint({5, 5}));
    // The two boxes share only the corner (10, 10), and that is enough.
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 3, 3)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 3, 3)));
}

TEST(AffineTransform, ClockwiseRotationAndInverse) {
    // The rightmost factor acts first: (1, 0) scales to (2, 0), turns to (0, -2) and moves to (5,
    // 5).
    auto t = AffineTransform::translation(5, 7) * AffineTransform::rotationCW(90) * AffineTransform::scaling(2, 3);
    Vec2 p = t.apply({1, 0});
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);  // (2,0) turned clockwise points down
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}
