/*
 * Turns the frames of a live session into scenario text for a headless replay. Idle frames are
 * counted and become a wait line before the next command, which keeps order and timing. A
 * two-finger gesture is held in pinch_ from landing until both fingers are up and only then
 * written as one line, so frame, background and host calls check for it first. text() puts the
 * configuration and launch lines ahead of the collected body.
 */
#include "engine/testing/SessionRecorder.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/testing/Harness.h"

namespace eng {

namespace {

// A word the scenario splitter keeps whole and unchanged.
bool plainWord(const std::string& s) {
    if (s.empty()) return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == '"'; });
}

std::string seconds(uint64_t frames) {
    // Ten digits keep lround(seconds * 60) equal to `frames` for sessions of any real length.
    char b[48];
    // At 60 frames a second, 90 frames are written as 1.5.
    std::snprintf(b, sizeof b, "%.10g", static_cast<double>(frames) * Harness::kFrame);
    return b;
}

}  // namespace

SessionRecorder::SessionRecorder(Setup setup) : setup_(std::move(setup)) {}

std::string SessionRecorder::point(Vec2 p) {
    // Nine digits give the same float back, so the replay queues the very same points.
    char b[64];
    std::snprintf(b, sizeof b, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return b;
}

// Moves the count from idle_ to replayFrames_, so the sum that replayFrames() returns is the same
// before and after.
void SessionRecorder::flushWait() {
    if (idle_ == 0) return;
    body_ += "wait " + seconds(idle_) + "\n";
    replayFrames_ += idle_;
    idle_ = 0;
}

void SessionRecorder::line(const std::string& text) {
    flushWait();
    body_ += text + "\n";
}

void SessionRecorder::leftOut(const std::string& why) {
    log::once(LogLevel::Warn, "recording: " + why + " cannot be written as a scenario line; it is left out");
    body_ += "# left out: " + why + "\n";
}

// Frames inside a pinch belong to its duration; counted in idle_ they would add a wait for time
// the pinch line already spans.
void SessionRecorder::idleFrame() {
    if (pinch_.active) ++pinch_.framesBetween;
    else ++idle_;
}

// True only if every event is a landing and fingers 0 and 1 both appear, in one event or spread
// over several; an empty list gives false.
bool SessionRecorder::isPinchStart(const std::vector<DesignTouchEvent>& events) {
    bool a = false, b = false;
    for (const auto& e : events) {
        if (e.phase != TouchPhase::Began) return false;
        for (const auto& f : e.fingers) {
            if (f.id == 0) a = true;
            else if (f.id == 1) b = true;
            else return false;
        }
    }
    return a && b;
}

void SessionRecorder::touchFrame(const std::vector<DesignTouchEvent>& events) {
    if (pinch_.active) {
        pinchFrame(events);
        return;
    }
    if (!fingerDown_ && isPinchStart(events)) {
        // The idle frames came before the landing, so their wait is written now; the pinch line
        // itself follows only at the lift.
        flushWait();
        pinch_ = Pinch{};
        pinch_.active = true;
        for (const auto& e : events)
            for (const auto& f : e.fingers) (f.id == 0 ? pinch_.a0 : pinch_.b0) = f.at;
        pinch_.a1 = pinch_.a0;
        pinch_.b1 = pinch_.b0;
        return;
    }
    bool wrote = false;
    for (const auto& e : events) {
        if (e.fingers.size() != 1 || e.fingers[0].id != 0) {
            leftOut("a touch event of fingers other than finger 0 alone");
            continue;
        }
        if (wrote) body_ += "# the next line was delivered in the same frame as the one before\n";
        singleFinger(e);
        wrote = true;
    }
    // No event could be written, but the frame still ran, so it counts as idle and later input
    // keeps its time.
    if (!wrote) ++idle_;
}

void SessionRecorder::singleFinger(const DesignTouchEvent& e) {
    const Vec2 at = e.fingers[0].at;
    switch (e.phase) {
    case TouchPhase::Began:
        line("down " + point(at));
        fingerDown_ = true;
        break;
    case TouchPhase::Moved:
        line("move " + point(at));
        break;
    case TouchPhase::Cancelled:
        body_ += "# a cancelled touch, replayed as its end\n";
        [[fallthrough]];
    case TouchPhase::Ended:
        line("up " + point(at));
        fingerDown_ = false;
        break;
    }
    // Counted per line, not per call: two events delivered in one live frame add two replay
    // frames.
    ++replayFrames_;
}

void SessionRecorder::pinchFrame(const std::vector<DesignTouchEvent>& events) {
    for (const auto& e : events) {
        const bool lifts = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
        for (const auto& f : e.fingers) {
            // Once a finger has lifted its end point is fixed, and the pinch stays open until the
            // other lifts too.
            if (f.id == 0 && !pinch_.aUp) {
                pinch_.a1 = f.at;
                pinch_.aUp = lifts;
            } else if (f.id == 1 && !pinch_.bUp) {
                pinch_.b1 = f.at;
                pinch_.bUp = lifts;
            } else {
                leftOut("a third finger, or a finger landing again, during a pinch");
            }
        }
    }
    if (!(pinch_.aUp && pinch_.bUp)) {
        ++pinch_.framesBetween;
        return;
    }
    // The runner's pinch is: both land, one frame; a move every frame; both lift, one frame.
    const uint64_t between = std::max<uint64_t>(1, pinch_.framesBetween);
    body_ += "pinch " + point(pinch_.a0) + " " + point(pinch_.b0) + " TO " + point(pinch_.a1) + " " +
             point(pinch_.b1) + " " + seconds(between) + "\n";
    // The two extra frames are the landing and the lift, which framesBetween leaves out: 10 frames
    // between make 12 in all.
    replayFrames_ += between + 2;
    pinch_ = Pinch{};
}

void SessionRecorder::backFrame() {
    if (pinch_.active) {
        leftOut("the back key during a pinch");
        ++pinch_.framesBetween;
        return;
    }
    line("back");
    ++replayFrames_;
}

void SessionRecorder::background() {
    // A pinch becomes a single line after both fingers lift, so there is no place inside it for
    // another command.
    if (pinch_.active) return leftOut("going to the background during a pinch");
    line("background");
}

void SessionRecorder::foreground() {
    if (pinch_.active) return leftOut("coming to the foreground during a pinch");
    line("foreground");
}

void SessionRecorder::host(const std::string& name, const std::string& arg) {
    // The argument is written between quotes on one line, so a quote or a line break inside it
    // would end it early.
    if (!plainWord(name) || arg.find('"') != std::string::npos || arg.find('\n') != std::string::npos)
        return leftOut("the host call " + name);
    if (pinch_.active) return leftOut("the host call " + name + " during a pinch");
    line(arg.empty() ? "host " + name : "host " + name + " \"" + arg + "\"");
}

void SessionRecorder::expect(const std::string& what) { line("expect " + what); }

std::string SessionRecorder::text() const {
    char window[64];
    std::snprintf(window, sizeof window, "%dx%d", static_cast<int>(setup_.window.width),
                  static_cast<int>(setup_.window.height));
    std::string out = setup_.replayCommand.empty()
                          ? "# A recorded session; replay it with: pemblewick --headless --script FILE\n"
                          : "# A recorded session; replay it with:\n#   " + setup_.replayCommand + "\n";
    out += "config window " + std::string(window) + "\n";
    if (plainWord(setup_.language)) out += "config language " + setup_.language + "\n";
    else out += "# left out: the language \"" + setup_.language + "\" is not one word\n";
    out += "config seed " + std::to_string(setup_.seed) + "\n";
    out += "launch\n";
    out += body_;
    // Pending frames go into the returned copy only; idle_ is left alone, so recording can go on
    // after a call in mid-session.
    if (idle_ > 0) out += "wait " + seconds(idle_) + "\n";
    return out;
}

}  // namespace eng
