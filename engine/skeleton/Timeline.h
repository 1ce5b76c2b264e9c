#pragma once
#include <cstddef>
#include <vector>

#include "engine/skeleton/Curve.h"

namespace eng {

class Skeleton;

// Keyframes of one property of one bone or slot over an animation's time. Keys are kept in
// time order; the curve of a key eases the way to the next one.
class Timeline {
public:
    virtual ~Timeline() = default;

    // Poses the property for `time` seconds into the animation. Before the first key the
    // property is at its setup value; after the last key it holds the last value.
    virtual void apply(Skeleton& skeleton, float time) const = 0;

    size_t keyCount() const { return times_.size(); }
    float lastKeyTime() const { return times_.empty() ? 0.0f : times_.back(); }

protected:
    // False (and nothing added) when `time` is earlier than the previous key.
    bool addTime(float time, const Curve& curve);
    // Index of the last key at or before `time`, or -1 before the first key.
    int keyBefore(float time) const;
    // How far (eased, 0..1) `time` has come from key i towards key i + 1.
    float easedFraction(int i, float time) const;
    bool isLastKey(int i) const { return static_cast<size_t>(i) + 1 >= times_.size(); }

private:
    std::vector<float> times_;
    std::vector<Curve> curves_;
};

}  // namespace eng
