/*
 * Feeds ScenarioRunner, Harness::framesFor and presetStoreValue numbers at and past the edges of
 * what they accept. Scripts go through the fixture's run helper, which checks the result code and
 * hands back the messages, so a refusal can be compared word for word, line number included. The
 * last two tests call the time conversion and the store preset directly, without a script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"
#include "tests/support/TempDir.h"

using namespace eng;

// Numbers a scenario line gives that no frame count, seed or stored integer can hold: each is
// refused on its line with what was wrong, instead of being cut, wrapped or skipped.
namespace {

struct ScenarioLimits : ::testing::Test {
    static HarnessOptions options() {
        HarnessOptions o;
        o.hooks.global = [](const std::string& name) -> std::optional<std::string> {
            if (name == "frames") return std::to_string(Director::get().frames());
            return std::nullopt;
        };
        return o;
    }
    // A frameLimit of 0 leaves the runner's own limit in place. The messages are returned as a
    // copy because the runner is gone once the function returns.
    static std::vector<std::string> run(const std::string& text, int expectedResult, long frameLimit = 0) {
        ScenarioRunner r(options());
        if (frameLimit > 0) r.setFrameLimit(frameLimit);
        EXPECT_EQ(r.runText(text, "t.scn"), expectedResult) << text;
        return r.messages();
    }
};

}  // namespace

TEST_F(ScenarioLimits, OutOfRangeNumbersFailTheirLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Several values sit one step outside a range: 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit integer holds, and 4294967296 is 2^32, which would become 0 if cut to 32
    // bits.
    const Case cases[] = {
        {"config seed -1\n", "t.scn:1: config seed takes a whole number from 0 to 18446744073709551615, not -1"},
        {"config seed 1e30\n", "t.scn:1: config seed takes a whole number from 0 to 18446744073709551615, not 1e30"},
        {"config seed 18446744073709551616\n",
         "t.scn:1: config seed takes a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
        {"config seed 2.5\n", "t.scn:1: config seed takes a whole number from 0 to 18446744073709551615, not 2.5"},
        {"config store \"k\" 4294967296\n", "t.scn:1: config store \"k\": the integer 4294967296 does not fit in 32 bits"},
        {"config store \"k\" -2147483649\n",
         "t.scn:1: config store \"k\": the integer -2147483649 does not fit in 32 bits"},
        {"config store \"k\" 99999999999999999999\n",
         "t.scn:1: config store \"k\": the integer 99999999999999999999 does not fit in 32 bits"},
        {"config store \"k\" soon\n",
         "t.scn:1: config store \"k\": soon is not true/false, an integer, a real or a \"string\""},
        {"launch\nwait 1e308\n", "t.scn:2: a line may play for at most 3600 s, not 1e308"},
        {"launch\nwait 1e12\n", "t.scn:2: a line may play for at most 3600 s, not 1e12"},
        {"launch\nwait 3600.1\n", "t.scn:2: a line may play for at most 3600 s, not 3600.1"},
        {"launch\ndrag 1 1 5 5 1e12\n", "t.scn:2: a line may play for at most 3600 s, not 1e12"},
        {"launch\npinch 1 1 9 9 TO 2 2 8 8 1e308\n", "t.scn:2: a line may play for at most 3600 s, not 1e308"},
        {"launch\ndrag 1 1 5 5 -1\n", "t.scn:2: malformed 'drag' line: drag 1 1 5 5 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto msgs = run(c.script, 1);
        // Stops the test here if there is no message, since the next line reads msgs[0].
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
}

TEST_F(ScenarioLimits, TheEdgesOfEachRangeStillRun) {
    // The 1e30 that is refused as a seed passes as a store value, because there it reads as a real
    // and not as an integer.
    run("config seed 18446744073709551615\nconfig seed 0\n"
        "config store \"low\" -2147483648\nconfig store \"high\" 2147483647\nconfig store \"real\" 1e30\n"
        "launch\nexpect store \"low\" -2147483648\nexpect store \"high\" 2147483647\n",
        0);
}

TEST_F(ScenarioLimits, AFrameLimitStopsTheLineThatWouldPassIt) {
    // 0.5 s is 30 frames, a tap 2 and a drag of 0.1 s down, 6 moves and up: 40 in all.
    const std::string script = "launch\nwait 0.5\ntap 10 10\ndrag 1 1 5 5 0.1\nexpect global frames 40\n";
    run(script, 0, 40);
    auto msgs = run(script, 1, 39);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "t.scn:4: the run would play more than its limit of 39 frames");
}

TEST(HarnessFrames, EveryTimeGivesACountOfFramesThatFits) {
    const double inf = std::numeric_limits<double>::infinity();
    // At 60 frames a second 0.02 s is 1.2 frames and gives 1. Negative times and NaN give 0, and
    // times too long to count are held at kMostFrames; converting such a double straight to long
    // would be undefined in C++.
    const std::pair<double, long> cases[] = {
        {0, 0},    {-1, 0}, {std::nan(""), 0}, {-inf, 0}, {1.0, 60}, {0.02, 1},
        {1e308, Harness::kMostFrames}, {inf, Harness::kMostFrames}, {1e12, Harness::kMostFrames},
    };
    for (auto [seconds, frames] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Harness::framesFor(seconds), frames);
    }
    // Far past an hour and still exact.
    EXPECT_EQ(Harness::framesFor(36000), 2160000);
}

TEST(HarnessStorePresets, AnIntegerPastThirtyTwoBitsIsNotStoredAtAll) {
    testsupport::TempDir dir("pw-presets");
    ASSERT_TRUE(dir.ok());
    SettingsStore store((dir.path() / "s.xml").string());
    EXPECT_FALSE(presetStoreValue(store, "big", "4294967296"));
    EXPECT_FALSE(presetStoreValue(store, "huge", "-99999999999999999999"));
    // A refused preset must leave no entry behind, not even a cut or wrapped number.
    EXPECT_FALSE(store.has("big"));
    EXPECT_FALSE(store.has("huge"));
    EXPECT_TRUE(presetStoreValue(store, "small", "-2147483648"));
    EXPECT_EQ(store.getInt("small"), INT32_MIN);
    EXPECT_TRUE(presetStoreValue(store, "real", "2.5"));
    EXPECT_FLOAT_EQ(store.getFloat("real"), 2.5f);
}
