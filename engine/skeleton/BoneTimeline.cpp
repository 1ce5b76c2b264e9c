/*
 * Poses one bone's rotation, position, scale or shear as its setup value combined with an eased
 * value between two keys.
 */
#include "engine/skeleton/BoneTimeline.h"

#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace eng {

bool BoneTimeline::addKey(float time, Vec2 value, const Curve& curve) {
    if (!addTime(time, curve)) return false;
    values_.push_back(value);
    return true;
}

Vec2 BoneTimeline::valueAt(float time) const {
    // Needs a time at or after the first key; apply() deals with earlier ones itself.
    int i = keyBefore(time);
    if (isLastKey(i)) return values_[i];
    Vec2 from = values_[i], to = values_[i + 1];
    float f = easedFraction(i, time);
    if (kind_ == Kind::Rotate && shortestRotation_) {
        // From 350 to 10 the plain difference is -340, which becomes 20, so halfway gives 360
        // instead of 180.
        float delta = std::remainder(to.x - from.x, 360.0f);  // into [-180, 180]
        return {from.x + delta * f, 0};
    }
    return from + (to - from) * f;
}

void BoneTimeline::apply(Skeleton& skeleton, float time) const {
    if (values_.empty()) return;
    Bone& bone = skeleton.bone(bone_);
    const BoneData& setup = bone.data();
    bool beforeFirst = keyBefore(time) < 0;
    Vec2 v = beforeFirst ? Vec2() : valueAt(time);
    switch (kind_) {
        case Kind::Rotate:
            bone.rotation = setup.rotation + v.x;
            break;
        case Kind::Translate:
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
            break;
        case Kind::Scale:
            // Scale multiplies, so its neutral value is 1; the zero used for the other kinds would
            // collapse the bone.
            if (beforeFirst) v = {1, 1};
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
            break;
        case Kind::Shear:
            bone.shearX = setup.shearX + v.x;
            bone.shearY = setup.shearY + v.y;
            break;
    }
}

}  // namespace eng
