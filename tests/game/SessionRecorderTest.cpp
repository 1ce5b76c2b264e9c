#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/native/NativeBridge.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/testing/SessionRecorder.h"
#include "tests/game/ShellTestKit.h"

namespace {

using eng::DesignFinger;
using eng::DesignTouchEvent;
using eng::TouchPhase;
using eng::Vec2;

// Plays one session twice over: straight into a harness, as a live host delivers it, and into
// a recorder. The recorder's text must then replay into the same state.
class Session {
public:
    Session(eng::Harness& h, eng::SessionRecorder& r) : h_(h), r_(r) {}

    // Frames the direct run stepped (the director does not count those spent in the background).
    uint64_t frames() const { return frames_; }

    void idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            h_.frame();
            r_.idleFrame();
            ++frames_;
        }
    }
    void touch(TouchPhase phase, Vec2 p) {
        if (phase == TouchPhase::Began) h_.down(p);
        else if (phase == TouchPhase::Moved) h_.move(p);
        else h_.up(p);
        h_.frame();
        r_.touchFrame({{phase, {{0, p}}}});
        ++frames_;
    }
    void back() {
        h_.back();
        r_.backFrame();
        ++frames_;
    }
    void host(const std::string& name, const std::string& arg) {
        ASSERT_TRUE(h_.inbound(name, arg));
        r_.host(name, arg);
    }
    void background() {
        h_.background();
        r_.background();
    }
    void foreground() {
        h_.foreground();
        r_.foreground();
    }

private:
    eng::Harness& h_;
    eng::SessionRecorder& r_;
    uint64_t frames_ = 0;
};

// Expectations that hold only if the replay ends where the direct run ended.
std::string endState(const eng::Harness& h) {
    std::string out = "expect scene " + h.sceneName() + "\n";
    for (const char* g : {"ScalePixels", "isMainScreen", "music", "effects", "percentage", "LanguageID", "isIphone5"})
        if (auto v = h.global(g)) out += "expect global " + std::string(g) + " " + *v + "\n";
    out += "expect store \"Scale_Ratio\" " + std::to_string(h.store().getFloat("Scale_Ratio")) + "\n";
    // In order: every host call the direct run made, the replay made too.
    for (const auto& c : h.native().calls()) out += "expect host " + c.method + "\n";
    return out;
}

eng::HarnessOptions gameOptions() {
    auto o = shelltest::options({1136, 640}, "en");
    o.seed = 4242;
    return o;
}

// A short play session: splash, the main screen, a tap, the back key before and after it is
// switched on, the banner squeeze, a trip to the background, a drag.
void play(Session& s, bool withBanner) {
    s.idle(96);
    s.touch(TouchPhase::Began, {300, 400});
    s.touch(TouchPhase::Ended, {300, 400});
    s.idle(10);
    s.back();  // too early: the main screen's back key is not on yet
    s.idle(130);
    s.back();
    if (withBanner) s.host("ScaleMyView", "89");
    s.idle(20);
    s.background();
    s.idle(30);
    s.foreground();
    s.idle(40);
    s.touch(TouchPhase::Began, {100.25f, 620.5f});
    for (int i = 1; i <= 5; ++i) s.touch(TouchPhase::Moved, {100.25f + 40.0f * i, 620.5f - 33.3f * i});
    s.touch(TouchPhase::Ended, {300.25f, 454});
    s.idle(3);
    s.back();
    s.idle(45);
}

TEST(SessionRecorder, RecordedGameSessionReplaysIntoTheSameState) {
    const auto options = gameOptions();
    eng::Harness direct(options);
    ASSERT_TRUE(direct.launch());
    eng::SessionRecorder recorder({options.window, options.language, options.seed, {}});
    Session s(direct, recorder);
    play(s, true);

    // The direct run did reach the states the comparison is about.
    ASSERT_EQ(direct.sceneName(), "MainScreen");
    ASSERT_EQ(direct.global("ScalePixels").value_or(""), "90");
    ASSERT_EQ(shelltest::callsOf(direct, "getInstance").size(), 2u);
    EXPECT_EQ(recorder.replayFrames(), s.frames());

    const std::string expectations = endState(direct);
    const std::string script = recorder.text() + expectations;
    eng::ScenarioRunner runner(shelltest::options());
    EXPECT_EQ(runner.runText(script, "recorded.scn"), 0) << script;
}

// The comparison has teeth: a recording that missed one host call does not pass it.
TEST(SessionRecorder, ReplayOfADifferentSessionFailsTheComparison) {
    const auto options = gameOptions();
    std::string expectations, other;
    {
        eng::Harness direct(options);
        ASSERT_TRUE(direct.launch());
        eng::SessionRecorder recorder({options.window, options.language, options.seed, {}});
        Session s(direct, recorder);
        play(s, true);
        expectations = endState(direct);
    }
    {
        eng::Harness direct(options);
        ASSERT_TRUE(direct.launch());
        eng::SessionRecorder recorder({options.window, options.language, options.seed, {}});
        Session s(direct, recorder);
        play(s, false);
        other = recorder.text();
    }
    eng::ScenarioRunner runner(shelltest::options());
    EXPECT_EQ(runner.runText(other + expectations, "other.scn"), 1);
}

// The runner rounds waits to whole frames; every idle stretch must come back as its own count.
TEST(SessionRecorder, WaitsComeBackAsTheSameNumberOfFrames) {
    for (uint64_t frames : {1ull, 7ull, 59ull, 61ull, 3601ull, 1000003ull}) {
        eng::SessionRecorder r({});
        for (uint64_t i = 0; i < frames; ++i) r.idleFrame();
        const std::string text = r.text();
        const auto at = text.find("\nwait ");
        ASSERT_NE(at, std::string::npos) << text;
        const double seconds = std::strtod(text.c_str() + at + 6, nullptr);
        EXPECT_EQ(std::lround(seconds / eng::Harness::kFrame), static_cast<long>(frames)) << text;
        EXPECT_EQ(r.replayFrames(), frames);
    }
}

TEST(SessionRecorder, TwoFingersLandingAndLiftingTogetherBecomeOnePinch) {
    eng::SessionRecorder r({{1024, 768}, "en", 1, {}});
    r.touchFrame({{TouchPhase::Began, {{0, {500, 300}}}}, {TouchPhase::Began, {{1, {500, 300}}}}});
    r.touchFrame({{TouchPhase::Moved, {{0, {510, 310}}, {1, {490, 290}}}}});
    r.idleFrame();
    r.touchFrame({{TouchPhase::Moved, {{0, {530, 330}}, {1, {470, 270}}}}});
    r.touchFrame({{TouchPhase::Ended, {{0, {540, 340}}, {1, {460, 260}}}}});
    EXPECT_NE(r.text().find("\npinch 500 300 500 300 TO 540 340 460 260 0.05\n"), std::string::npos) << r.text();
    // Land, three frames between, lift.
    EXPECT_EQ(r.replayFrames(), 5u);

    // Nothing else can be said while both are held: the back key is left out, the frame kept.
    eng::SessionRecorder held({});
    held.touchFrame({{TouchPhase::Began, {{0, {1, 1}}, {1, {2, 2}}}}});
    held.backFrame();
    held.touchFrame({{TouchPhase::Ended, {{0, {1, 1}}, {1, {2, 2}}}}});
    EXPECT_NE(held.text().find("# left out: the back key during a pinch\npinch 1 1 2 2 TO 1 1 2 2 0.01666666667\n"),
              std::string::npos)
        << held.text();
}

// What the scenario language cannot say is left out with a note, and the text stays runnable.
TEST(SessionRecorder, WhatCannotBeWrittenIsLeftOutAndTheTextStillRuns) {
    shelltest::LogCapture log;
    eng::SessionRecorder r({{1024, 768}, "en us", 1, {}});
    r.touchFrame({{TouchPhase::Began, {{2, {10, 10}}}}});
    r.host("ScaleMyView", "8\"9");
    r.host("two words", "");
    r.touchFrame({{TouchPhase::Began, {{0, {1, 1}}}}, {TouchPhase::Moved, {{1, {2, 2}}}}});
    r.touchFrame({{TouchPhase::Ended, {{0, {1, 1}}}}});
    r.idleFrame();
    const std::string text = r.text();
    std::istringstream lines(text);
    int leftOut = 0;
    for (std::string l; std::getline(lines, l);) leftOut += l.rfind("# left out", 0) == 0;
    EXPECT_EQ(leftOut, 5) << text;
    EXPECT_TRUE(log.hasPart("cannot be written as a scenario line"));

    eng::HarnessOptions bare;  // no game: the lines only have to be valid
    eng::ScenarioRunner runner(bare);
    EXPECT_EQ(runner.runText(text, "leftout.scn"), 0) << text;
}

}  // namespace
