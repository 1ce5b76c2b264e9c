#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace eng {

class Skeleton;

// A named set of timelines. Its duration is the time of its last key.
class Animation {
public:
    explicit Animation(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }

    void addTimeline(std::unique_ptr<Timeline> timeline);
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }

    // Poses what the timelines key, for `time` seconds since the animation started: wrapped
    // into the duration when looping, held at the end otherwise. Properties that no
    // timeline keys are left as they are.
    void apply(Skeleton& skeleton, float time, bool loop) const;
    float localTime(float time, bool loop) const;

private:
    std::string name_;
    float duration_ = 0;
    std::vector<std::unique_ptr<Timeline>> timelines_;
};

}  // namespace eng
