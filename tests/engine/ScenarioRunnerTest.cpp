#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/testing/ScenarioRunner.h"

using namespace eng;

namespace {

// No game: the hooks only expose the frame count as a global and record host calls, which is
// enough to watch the runner's own commands.
struct Scenarios : ::testing::Test {
    std::vector<std::pair<std::string, std::string>> hostCalls;

    HarnessOptions options() {
        HarnessOptions o;
        o.hooks.global = [](const std::string& name) -> std::optional<std::string> {
            if (name == "frames") return std::to_string(Director::get().frames());
            return std::nullopt;
        };
        o.hooks.inbound = [this](const std::string& name, const std::string& arg) {
            if (name != "ping") return false;
            hostCalls.emplace_back(name, arg);
            return true;
        };
        return o;
    }
    // Runs a script and returns its messages.
    std::vector<std::string> run(const std::string& text, int expectedResult) {
        ScenarioRunner r(options());
        EXPECT_EQ(r.runText(text, "t.scn"), expectedResult) << text;
        return r.messages();
    }
};

}  // namespace

TEST_F(Scenarios, AGoodScriptPassesQuietly) {
    auto msgs = run("# waits a second\n"
                    "\n"
                    "config window 800x600   # before launch\n"
                    "launch\n"
                    "wait 1\n"
                    "expect global frames 60\n"
                    "host ping \"a b\"\n",
                    0);
    EXPECT_TRUE(msgs.empty());
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].second, "a b");
}

TEST_F(Scenarios, WaitRoundsToWholeFrames) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"0.008", 0}, {"0.02", 1}, {"0.1", 6}, {"0.99", 59}, {"2.5", 150},
    };
    for (auto [seconds, frames] : cases) {
        SCOPED_TRACE(seconds);
        run("launch\nwait " + std::string(seconds) + "\nexpect global frames " + std::to_string(frames) + "\n", 0);
    }
}

TEST_F(Scenarios, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"launch\nfly 1 2\n", "t.scn:2: unknown command 'fly'"},
        {"fly\n", "t.scn:1: unknown command 'fly'"},
        {"launch\n\n# note\ntap 10\n", "t.scn:4: malformed 'tap' line: tap 10"},
        {"launch\nwait -1\n", "t.scn:2: malformed 'wait' line: wait -1"},
        {"launch\nwait soon\n", "t.scn:2: malformed 'wait' line: wait soon"},
        {"launch\ndrag 1 2 3 4\n", "t.scn:2: malformed 'drag' line: drag 1 2 3 4"},
        {"launch\nback now\n", "t.scn:2: malformed 'back' line: back now"},
        {"launch\nexpect store\n", "t.scn:2: malformed 'expect' line"},
        {"launch\nexpect nothing at all\n", "t.scn:2: malformed 'expect' line"},
        {"launch\nexpect store \"k 1\n", "t.scn:2: unclosed quote"},
        {"config window 800by600\n", "t.scn:1: malformed 'config' line: config window 800by600"},
        {"wait 1\n", "t.scn:1: 'launch' must come before this command"},
        {"launch\nconfig language fr\n", "t.scn:2: 'config' must come before 'launch'"},
        {"launch\nlaunch\n", "t.scn:2: already launched (use 'restart')"},
        {"launch\nhost nope\n", "t.scn:2: unknown host call nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto msgs = run(c.script, 1);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
}

TEST_F(Scenarios, AFailedExpectationSaysWhatWasExpectedAndWhatCame) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"config store \"lives\" 3\nlaunch\nexpect store \"lives\" 4\n", "t.scn:3: expected store lives 4, got 3"},
        {"launch\nexpect store \"missing\" true\n", "t.scn:2: expected store missing true, got missing"},
        {"launch\nwait 0.1\nexpect global frames 5\n", "t.scn:3: expected global frames 5, got 6"},
        {"launch\nexpect global nobody 1\n", "t.scn:2: expected global nobody 1, got unknown global"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto msgs = run(c.script, 1);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
    // The same checks hold when the values agree.
    run("config store \"lives\" 3\nconfig store \"name\" \"Ann\"\nlaunch\nexpect store \"lives\" 3\n"
        "expect store \"name\" \"Ann\"\n",
        0);
}

// Missing assets fail a run, but only its own: one reported before the run started (by an
// earlier run or test in the same process) does not count against it.
TEST_F(Scenarios, AMissingAssetFromBeforeTheRunDoesNotFailIt) {
    log::missingAsset("left-over.png", "picture");
    run("# nothing missing here\nlaunch\nwait 0.1\n", 0);
}

TEST_F(Scenarios, AMissingFileFails) {
    ScenarioRunner r(options());
    EXPECT_EQ(r.runFile("/nonexistent/dir/none.scn"), 1);
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_NE(r.messages()[0].find("cannot read"), std::string::npos);
}
