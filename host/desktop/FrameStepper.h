#pragma once
#include <cstdint>
#include <deque>

#include "host/desktop/HostCommand.h"

namespace eng {
class SessionRecorder;
}

namespace pwhost {

class GameSession;

// Runs the game one fixed frame at a time and feeds it the window's commands the way a
// scenario run does: at most one touch event (or back key) per frame, so that a recording
// replays frame for frame. Moves that pile up within a frame are merged into the latest.
class FrameStepper {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // The recorder, when given, must outlive the stepper.
    FrameStepper(GameSession& session, eng::SessionRecorder* recorder);

    void push(HostCommand command);
    void step();
    size_t pending() const { return queue_.size(); }
    uint64_t frames() const { return frames_; }

private:
    void applyAtOnce(const HostCommand& c);

    GameSession& session_;
    eng::SessionRecorder* recorder_;
    std::deque<HostCommand> queue_;
    uint64_t frames_ = 0;
};

}  // namespace pwhost
