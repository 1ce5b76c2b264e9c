/*
 * Adds boxes to a DamageRegion and compares what it keeps with what went in. One shared check ties
 * its views together: the kept boxes stay within the limit, the disjoint pieces neither overlap
 * nor miss an added box, and their areas sum to the reported one. Fixed shapes with areas worked
 * out by hand come first, then random boxes from a fixed seed, checked after each addition.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/render/DamageRegion.h"

using eng::CompositeBox;
using eng::DamageRegion;

namespace {

// Within the limit, its disjoint form really disjoint, and covering everything added.
void expectSound(const DamageRegion& r, const std::vector<CompositeBox>& added) {
    ASSERT_LE(r.boxes().size(), DamageRegion::kMaxBoxes);
    const auto& d = r.disjoint();
    int64_t sum = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_FALSE(d[i].empty());
        sum += DamageRegion::areaOf(d[i]);
        for (size_t j = i + 1; j < d.size(); ++j) EXPECT_TRUE(d[i].intersect(d[j]).empty()) << i << " " << j;
    }
    // With no overlap between pieces, their plain sum is the pixel count of the union.
    EXPECT_EQ(sum, r.area());
    for (const CompositeBox& a : added) EXPECT_TRUE(r.covers(a)) << a.x0 << "," << a.y0 << " " << a.x1 << "," << a.y1;
}

TEST(DamageRegion, FarApartChangesStayApart) {
    DamageRegion r;
    r.add({0, 0, 10, 10});
    r.add({500, 500, 510, 510});
    r.add({5, 5, 5, 20});  // empty: nothing
    EXPECT_EQ(r.boxes().size(), 2u);
    EXPECT_EQ(r.area(), 200);
    EXPECT_FALSE(r.intersects({100, 100, 400, 400}));
    // Far edges are exclusive, so 501 still takes in row 500, the second box's first.
    EXPECT_TRUE(r.intersects({505, 0, 506, 501}));
    EXPECT_FALSE(r.covers({0, 0, 11, 10}));
    expectSound(r, {{0, 0, 10, 10}, {500, 500, 510, 510}});
}

TEST(DamageRegion, CrossingBarsKeepTheirShapeAndCountEachPixelOnce) {
    DamageRegion r;
    r.add({0, 100, 1000, 110});
    r.add({500, 0, 510, 700});
    // Their bounding box would waste most of the screen: two boxes, overlapping.
    EXPECT_EQ(r.boxes().size(), 2u);
    EXPECT_EQ(r.area(), 10000 + 7000 - 100);
    expectSound(r, {{0, 100, 1000, 110}, {500, 0, 510, 700}});
}

TEST(DamageRegion, NeighboursThatWasteLittleMerge) {
    DamageRegion r;
    r.add({0, 0, 100, 20});
    r.add({0, 22, 100, 40});  // a gap of two rows: 200 pixels wasted, cheaper than a box more
    r.add({10, 10, 90, 30});  // inside: nothing more
    EXPECT_EQ(r.boxes().size(), 1u);
    // 2000 + 1800 added, plus the 200 of the gap.
    EXPECT_EQ(r.area(), 4000);
    expectSound(r, {{0, 0, 100, 20}, {0, 22, 100, 40}});
}

TEST(DamageRegion, ScatteredChangesStayFewAndCovered) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        DamageRegion r;
        std::vector<CompositeBox> added;
        const int count = 5 + round * 4;
        for (int i = 0; i < count; ++i) {
            std::uniform_int_distribution<int> x(0, 1000), y(0, 740), size(1, 120);
            const int x0 = x(rng), y0 = y(rng);
            added.push_back({x0, y0, x0 + size(rng), y0 + size(rng)});
            r.add(added.back());
            expectSound(r, added);
            // An ASSERT in expectSound returns from that function alone, so the loop must look for
            // failures itself or repeat them for each later box.
            if (testing::Test::HasFailure()) return;
        }
        r.clear();
        EXPECT_TRUE(r.empty());
        EXPECT_TRUE(r.disjoint().empty());
    }
}

}  // namespace
