/*
 * Plays a set of timelines at one shared time, which localTime() first fits into the duration set
 * by the latest key.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Animation::addTimeline(std::unique_ptr<Timeline> timeline) {
    if (!timeline) return;
    duration_ = std::max(duration_, timeline->lastKeyTime());
    timelines_.push_back(std::move(timeline));
}

float Animation::localTime(float time, bool loop) const {
    if (time < 0) return 0;
    if (duration_ <= 0) return 0;
    // With a duration of 2, time 5 gives 1 and time 4 gives 0, not 2.
    if (loop) return std::fmod(time, duration_);
    return std::min(time, duration_);
}

void Animation::apply(Skeleton& skeleton, float time, bool loop) const {
    float t = localTime(time, loop);
    for (const auto& timeline : timelines_) timeline->apply(skeleton, t);
}

}  // namespace eng
