#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

// One finger of a touch event, in design points.
struct DesignFinger {
    int id = 0;
    Vec2 at;
};

// What a host queues on the director for one touch event.
struct DesignTouchEvent {
    TouchPhase phase = TouchPhase::Began;
    std::vector<DesignFinger> fingers;
};

// Writes a live session as scenario text, so that a headless run of the text makes the same
// director calls in the same frames and ends in the same state.
//
// The host reports every fixed frame it runs: idle, or with the input it delivered in that
// frame. Background, foreground and inbound host calls happen between frames. Idle frames
// become `wait` lines (a whole number of frames, so the runner's rounding gives them back).
//
// Finger 0 alone is written exactly (down, move, up). Two fingers that land in the same frame
// and lift in the same frame become one `pinch` from where they landed to where they lifted,
// over the same number of frames; the path between is straightened. Any other finger cannot
// be written in the scenario language and is left out, with a comment line and a log line.
class SessionRecorder {
public:
    struct Setup {
        Size window{1024, 768};
        std::string language = "en";
        // Scenario numbers are read as doubles: seeds above 2^53 would not come back exact.
        uint64_t seed = 0;
        // The shell line that replays the file, written at its top; empty: a generic hint.
        std::string replayCommand;
    };

    explicit SessionRecorder(Setup setup);

    void idleFrame();
    // The events the host queued before running one frame (a pinch lands as two events).
    void touchFrame(const std::vector<DesignTouchEvent>& events);
    void backFrame();

    void background();
    void foreground();
    void host(const std::string& name, const std::string& arg);

    // An expectation checked at the end of the replay, e.g. "scene MainScreen".
    void expect(const std::string& what);

    // The scenario so far; a gesture still held is not in it yet.
    std::string text() const;
    // Frames the replay of text() runs.
    uint64_t replayFrames() const { return replayFrames_ + idle_; }

private:
    struct Pinch {
        bool active = false;
        Vec2 a0, b0, a1, b1;
        uint64_t framesBetween = 0;
        bool aUp = false, bUp = false;
    };

    void flushWait();
    void line(const std::string& text);
    void leftOut(const std::string& why);
    void singleFinger(const DesignTouchEvent& e);
    void pinchFrame(const std::vector<DesignTouchEvent>& events);
    static bool isPinchStart(const std::vector<DesignTouchEvent>& events);
    static std::string point(Vec2 p);

    Setup setup_;
    std::string body_;
    uint64_t idle_ = 0;
    uint64_t replayFrames_ = 0;
    bool fingerDown_ = false;
    Pinch pinch_;
};

}  // namespace eng
