/*
 * Plays one script with planted faults through ScenarioRunner, first in its normal mode and then
 * with setKeepGoing(true), and compares the result code, the messages and the host calls that got
 * through. The script's host lines land in the fixture's inbound hook, which either logs a missing
 * asset or adds to pings, so pings shows how far a run came. The last test leaves runText aside
 * and feeds input lines to a Harness that is already launched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/testing/ScenarioRunner.h"

using namespace eng;

namespace {

// No game: the host call "miss NAME" reports NAME as a missing asset, "ping" is written down.
struct KeepGoing : ::testing::Test {
    std::vector<std::string> pings;

    // The inbound hook keeps a pointer to the fixture, so runners and harnesses built from these
    // options must not outlive it.
    HarnessOptions options() {
        HarnessOptions o;
        o.hooks.global = [](const std::string& name) -> std::optional<std::string> {
            if (name == "frames") return std::to_string(Director::get().frames());
            return std::nullopt;
        };
        o.hooks.inbound = [this](const std::string& name, const std::string& arg) {
            // The hook still returns true here, so a "miss" line fails through the logged report
            // and not as an unknown host call.
            if (name == "miss") log::missingAsset(arg, "picture");
            else if (name == "ping") pings.push_back(arg);
            else return false;
            return true;
        };
        return o;
    }
    static size_t countWith(const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

const char* const kDamagedRun = "launch\n"
                                "host miss \"a.png\"\n"
                                "host ping \"1\"\n"
                                "host miss \"a.png\"\n"
                                "expect global frames 999\n"
                                "host miss \"b.png\"\n"
                                "host ping \"2\"\n";

}  // namespace

TEST_F(KeepGoing, WithoutItTheFirstMissingAssetEndsTheRun) {
    ScenarioRunner r(options());
    EXPECT_EQ(r.runText(kDamagedRun, "t.scn"), 1);
    EXPECT_TRUE(pings.empty());
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0], "t.scn:2: missing asset \"a.png\"");
}

TEST_F(KeepGoing, EveryLineRunsAndEachMissingAssetIsReportedOnceButTheRunStillFails) {
    ScenarioRunner r(options());
    r.setKeepGoing(true);
    EXPECT_EQ(r.runText(kDamagedRun, "t.scn"), 1);
    // "2" comes from the last line, past the missing assets and the false expectation, which shows
    // that the run reached its end.
    EXPECT_EQ(pings, (std::vector<std::string>{"1", "2"}));
    const auto& m = r.messages();
    EXPECT_EQ(countWith(m, "missing asset \"a.png\""), 1u);
    EXPECT_EQ(countWith(m, "t.scn:6: missing asset \"b.png\""), 1u);
    EXPECT_EQ(countWith(m, "t.scn:5: expected global frames 999"), 1u);
}

TEST_F(KeepGoing, ARunWithoutLaunchStillStopsAtItsFirstLine) {
    ScenarioRunner r(options());
    r.setKeepGoing(true);
    EXPECT_EQ(r.runText("host ping \"1\"\nhost ping \"2\"\n", "t.scn"), 1);
    EXPECT_TRUE(pings.empty());
    EXPECT_EQ(r.messages().size(), 1u);
}

TEST_F(KeepGoing, AGoodRunStillPasses) {
    ScenarioRunner r(options());
    r.setKeepGoing(true);
    EXPECT_EQ(r.runText("launch\nwait 0.5\nhost ping \"x\"\n", "t.scn"), 0);
    EXPECT_TRUE(r.messages().empty());
}

// Input lines on a game that runs already: set-up and checks are passed over, what cannot be
// done is left out quietly, and the caller may cut in after every line.
TEST_F(KeepGoing, InputsPlayOnARunningGame) {
    Harness h(options());
    ASSERT_TRUE(h.launch());
    h.runPlainScene();
    // Read after the launch and the scene change, so that the 60 frames of "wait 1" are the whole
    // difference checked below.
    const uint64_t before = Director::get().frames();
    ScenarioRunner r(options());
    int between = 0;
    const int done = r.playInputs(h,
                                  "config seed 3\n"
                                  "launch\n"
                                  "expect global frames 999\n"
                                  "host ping \"a\"\n"
                                  "tap node \"nothing-shows-this.png\"\n"
                                  "wait 1\n"
                                  "restart\n"
                                  "shot never.png\n"
                                  "host ping \"b\"\n",
                                  "t.scn", [&] { ++between; });
    // Everything but the tap on a picture no node shows.
    EXPECT_EQ(done, 8);
    // The script has nine lines, and the callback runs once for each, the failed tap included.
    EXPECT_EQ(between, 9);
    EXPECT_EQ(pings, (std::vector<std::string>{"a", "b"}));
    // The game was not launched again: its frames went on from where they stood.
    EXPECT_EQ(Director::get().frames(), before + 60);
    EXPECT_TRUE(r.messages().empty());
}
