#pragma once
// A rubbing or dripping sound that plays at most once per interval while the child keeps
// going. The gate is a node with its own timer: the scene creates it once at build on a
// parent that stays in the scene (the scene layer itself), then calls play() on every move.
//
//   cottonSound_ = SoundGate::create(this, "cotton rub.mp3", 0.55f);
//   ...
//   cottonSound_->play();            // on each move over the target
//   cottonSound_->stop();            // at the end of the task or when the tool is let go
//
// play() closes the gate and reopens it `interval` seconds later. With Cut::AtReopen the
// sound that play() started is stopped when the gate reopens, so it plays in bursts of at
// most the interval; with Cut::Never it plays to its end. A scene's own named "reopen"
// callback simply calls reopen().
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class SoundGate : public eng::Node {
public:
    enum class Cut { Never, AtReopen };

    // A gate added to `parent`; null (logged) without a parent. A negative or non-finite
    // interval is taken as 0.
    static eng::RefPtr<SoundGate> create(eng::Node* parent, std::string file, float interval, Cut cut = Cut::Never);

    // Plays the gate's sound when the gate is open; false (nothing played) while it is shut.
    bool play();
    // The same with another file through the same gate (one gate shared by several tools).
    bool play(const std::string& file);
    // Opens the gate now: the pending reopen is cancelled and, with Cut::AtReopen, the sound
    // is stopped.
    void reopen();
    // Opens the gate and stops the sound it started, whatever the cut.
    void stop();

    bool isOpen() const { return open_; }
    // The effect id of the last sound this gate started (0 before the first).
    uint32_t lastId() const { return id_; }
    const std::string& file() const { return file_; }
    float interval() const { return interval_; }

private:
    void stopSound();

    std::string file_;
    float interval_ = 0;
    Cut cut_ = Cut::Never;
    bool open_ = true;
    bool sounding_ = false;
    uint32_t id_ = 0;
};
