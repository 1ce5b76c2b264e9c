/*
 * Tests how elapsed real time is turned into whole frames of a sixtieth of a second. Each test
 * feeds a list of refresh intervals to one StepBudget and adds up the frames it grants; the budget
 * carries the remainder from call to call, so the order of the intervals matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/desktop/StepBudget.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

int total(pwhost::StepBudget& b, const std::vector<double>& elapsed) {
    int n = 0;
    for (double e : elapsed) n += b.steps(e);
    return n;
}

TEST(StepBudget, WholeFramesFromRealTime) {
    struct Case {
        const char* what;
        std::vector<double> elapsed;
        int frames;
    };
    // The cap of 0.1 s holds six steps of 1/60 s, hence 6 frames for a stall of 5 s.
    const std::vector<Case> cases = {
        {"one refresh, one frame", {kStep}, 1},
        {"a refresh a hair early still counts", {kStep * 0.97}, 1},
        {"half frames add up", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, 2},
        {"a slow frame catches up", {kStep * 3}, 3},
        {"a stall counts as 0.1 s at most", {5.0}, 6},
        {"time running backwards or NaN counts as nothing", {-1.0, 0.0, std::nan("")}, 0},
    };
    for (const auto& c : cases) {
        pwhost::StepBudget b(kStep, 0.1);
        EXPECT_EQ(total(b, c.elapsed), c.frames) << c.what;
    }
}

TEST(StepBudget, JitterAroundTheRefreshKeepsTheAverageRate) {
    // 600 refreshes alternating early and late by 10 %: ten seconds, 600 frames, not 660.
    pwhost::StepBudget b(kStep, 0.1);
    std::vector<double> elapsed;
    for (int i = 0; i < 600; ++i) elapsed.push_back(kStep * (i % 2 ? 1.1 : 0.9));
    EXPECT_EQ(total(b, elapsed), 600);
    // Bounds the remainder on both sides of zero.
    EXPECT_LT(std::abs(b.carried()), kStep);
}

}  // namespace
