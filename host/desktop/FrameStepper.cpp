/*
 * Queues the window's commands and plays them into the game in order, one fixed frame at a time,
 * telling the optional recorder what was applied. push adds at the back of the queue; step first
 * applies the commands at the front that need no frame, then hands at most one touch or back
 * command to the director and runs its main loop once. A background command that came after a
 * touch therefore waits until that touch's frame has run.
 */
#include "host/desktop/FrameStepper.h"

#include "engine/core/Director.h"
#include "engine/testing/SessionRecorder.h"
#include "host/desktop/GameSession.h"

namespace pwhost {

namespace {

bool sameFingers(const eng::DesignTouchEvent& a, const eng::DesignTouchEvent& b) {
    if (a.fingers.size() != b.fingers.size()) return false;
    for (size_t i = 0; i < a.fingers.size(); ++i)
        if (a.fingers[i].id != b.fingers[i].id) return false;
    return true;
}

bool isLoneMove(const HostCommand& c) {
    return c.kind == HostCommand::Kind::Touches && c.touches.size() == 1 && c.touches[0].phase == eng::TouchPhase::Moved;
}

}  // namespace

FrameStepper::FrameStepper(GameSession& session, eng::SessionRecorder* recorder)
    : session_(session), recorder_(recorder) {}

void FrameStepper::push(HostCommand command) {
    // Only the newest command is compared, so a move never jumps over a press or lift: moves A and
    // B followed by an Ended leave B, Ended. Different fingers are not merged, since a move of
    // finger 1 replacing one of finger 0 would lose finger 0's position.
    if (isLoneMove(command) && !queue_.empty() && isLoneMove(queue_.back()) &&
        sameFingers(queue_.back().touches[0], command.touches[0])) {
        queue_.back() = std::move(command);
        return;
    }
    queue_.push_back(std::move(command));
}

void FrameStepper::applyAtOnce(const HostCommand& c) {
    switch (c.kind) {
    case HostCommand::Kind::Background:
        session_.background();
        if (recorder_) recorder_->background();
        break;
    case HostCommand::Kind::Foreground:
        session_.foreground();
        if (recorder_) recorder_->foreground();
        break;
    case HostCommand::Kind::Inbound:
        // An unknown name is logged by the game and would fail a replay: it is not recorded.
        if (session_.inbound(c.name, c.arg) && recorder_) recorder_->host(c.name, c.arg);
        break;
    // Not reached from step, which passes on only commands whose withFrame() is false.
    case HostCommand::Kind::Touches:
    case HostCommand::Kind::Back:
        break;
    }
}

void FrameStepper::step() {
    while (!queue_.empty() && !queue_.front().withFrame()) {
        HostCommand c = std::move(queue_.front());
        queue_.pop_front();
        applyAtOnce(c);
    }
    eng::Director& d = eng::Director::get();
    if (queue_.empty()) {
        // Frames without input are recorded too, which keeps the spacing between inputs.
        if (recorder_) recorder_->idleFrame();
    } else {
        HostCommand c = std::move(queue_.front());
        queue_.pop_front();
        if (c.kind == HostCommand::Kind::Back) {
            d.queueBackKey();
            if (recorder_) recorder_->backFrame();
        } else {
            for (const auto& e : c.touches) {
                std::vector<eng::TouchPoint> points;
                // Queued as the design point's pixel, exactly as a replay queues it.
                for (const auto& f : e.fingers) points.push_back({f.id, d.convertToUI(f.at)});
                d.queueTouches(e.phase, std::move(points));
            }
            // The recorder gets the design points; only the director's copy was converted.
            if (recorder_) recorder_->touchFrame(c.touches);
        }
    }
    d.mainLoop(static_cast<float>(kStep));
    ++frames_;
}

}  // namespace pwhost
