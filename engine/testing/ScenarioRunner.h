#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace eng {

// Runs scenario scripts: one command a line, '#' comments, design points and seconds.
// A failed expectation or a bad line prints "FILE:LINE: ..." and makes the run fail.
class ScenarioRunner {
public:
    explicit ScenarioRunner(HarnessOptions base) : base_(std::move(base)) {}

    // 0 when every line ran and every expectation held, 1 otherwise.
    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& name);
    // Plays the input lines of a scenario (touches, waits, back, host calls) on a game that
    // runs already, passing over what sets up or checks a game; a line that cannot be done
    // there (a picture no node shows) is left out quietly. `afterEachLine` may cut in with
    // input of its own. Returns the number of lines done.
    int playInputs(Harness& running, const std::string& text, const std::string& name,
                   const std::function<void()>& afterEachLine = {});

    const std::vector<std::string>& messages() const { return messages_; }
    // Shots are written relative to this directory when their name is relative.
    void setShotDir(std::string dir) { shotDir_ = std::move(dir); }
    // Keep going: a missing asset or a failed line is reported (in messages()) and the run goes
    // on to the end, for packs with bad files; the run still fails.
    void setKeepGoing(bool on) { keepGoing_ = on; }
    // Game seconds played by every run so far, restarts included: with the wall time it took,
    // how much faster than real time the scenarios play.
    double playedSeconds() const { return playedSeconds_; }
    // The most frames one run may play; the line that would play more fails instead. Without
    // a limit only each line's own time is bounded (kLongestLine).
    void setFrameLimit(long frames) { frameLimit_ = frames; }

    // The longest a single wait, drag or pinch may take, in seconds of play: an hour, far past
    // any scene, and still a count of frames that runs in minutes rather than for ever.
    static constexpr double kLongestLine = 3600;

private:
    HarnessOptions base_;
    std::vector<std::string> messages_;
    std::string shotDir_;
    bool keepGoing_ = false;
    long frameLimit_ = 0;
    double playedSeconds_ = 0;
};

// Splits a scenario line into words; "quoted text" is one word, quotes kept.
std::vector<std::string> splitScenarioLine(const std::string& line, bool& ok);

}  // namespace eng
