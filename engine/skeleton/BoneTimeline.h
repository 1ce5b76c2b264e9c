#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/Timeline.h"

namespace eng {

// Rotation, translation, scale or shear of one bone, relative to its setup pose: rotation,
// translation and shear are added to the setup values, scale multiplies them.
class BoneTimeline : public Timeline {
public:
    enum class Kind { Rotate, Translate, Scale, Shear };

    BoneTimeline(Kind kind, int bone) : kind_(kind), bone_(bone) {}

    Kind kind() const { return kind_; }
    int bone() const { return bone_; }
    // Rotate keys written as "angle" (older files) turn the short way round between keys;
    // keys written as "value" are taken literally, so a key of 360 after 0 is a full turn.
    void setShortestRotation(bool on) { shortestRotation_ = on; }

    // For Rotate only value.x is used. False when the key is out of time order.
    bool addKey(float time, Vec2 value, const Curve& curve);

    void apply(Skeleton& skeleton, float time) const override;

private:
    Vec2 valueAt(float time) const;

    Kind kind_;
    int bone_;
    bool shortestRotation_ = false;
    std::vector<Vec2> values_;
};

}  // namespace eng
