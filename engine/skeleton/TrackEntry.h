#pragma once
#include <string>

#include "engine/skeleton/Animation.h"

namespace eng {

// One animation playing, or waiting to play, on a track of an AnimationState.
class TrackEntry {
public:
    TrackEntry(const Animation& animation, bool loop) : animation_(&animation), loop_(loop) {}

    const Animation& animation() const { return *animation_; }
    const std::string& name() const { return animation_->name(); }
    bool loop() const { return loop_; }
    float duration() const { return animation_->duration(); }
    // Seconds since the entry started; negative while it still waits out the delay it was
    // queued with on an empty track.
    float trackTime() const { return trackTime_; }
    // Where in the animation the entry is: wrapped when looping, held at the end otherwise.
    float animationTime() const { return animation_->localTime(trackTime_, loop_); }
    // A one-shot entry that has played to its end (it keeps holding its last pose).
    bool isComplete() const { return !loop_ && trackTime_ >= duration(); }

private:
    friend class AnimationState;

    const Animation* animation_;
    bool loop_;
    float trackTime_ = 0;
    // For queued entries: seconds after the previous entry's start at which this one starts.
    float startAfter_ = 0;
};

}  // namespace eng
