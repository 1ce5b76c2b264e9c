/*
 * Stores key times and curves in parallel arrays and finds where a time falls between keys.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>

namespace eng {

bool Timeline::addTime(float time, const Curve& curve) {
    if (!times_.empty() && time < times_.back()) return false;
    times_.push_back(time);
    curves_.push_back(curve);
    return true;
}

int Timeline::keyBefore(float time) const {
    // upper_bound passes equal times, so with keys at 0, 1, 1 time 1 gives index 2.
    auto it = std::upper_bound(times_.begin(), times_.end(), time);
    return static_cast<int>(it - times_.begin()) - 1;
}

float Timeline::easedFraction(int i, float time) const {
    float t0 = times_[i], t1 = times_[i + 1];
    float span = t1 - t0;
    float f = span > 0 ? (time - t0) / span : 1.0f;
    return curves_[i].apply(f);
}

}  // namespace eng
