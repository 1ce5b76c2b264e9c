#pragma once
#include "engine/base/Geometry.h"
#include "engine/skeleton/BoneData.h"

namespace eng {

// A bone of one skeleton instance: a local pose (public, posed by animations and by the
// game) and the world transform derived from it by Skeleton::updateWorldTransform().
//
// World space is the skeleton's own space, y up. The world matrix maps a point (lx, ly) of
// the bone's space to (a*lx + b*ly + worldX, c*lx + d*ly + worldY): (a, c) is the bone's x
// axis and (b, d) its y axis. Note that this is not AffineTransform's naming;
// worldTransform() converts.
class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }

    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;

    void setToSetupPose();
    // Parents must already be up to date (Skeleton updates bones in parent-first order).
    void updateWorldTransform();

    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }
    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    float worldScaleX() const;
    float worldScaleY() const;
    // Direction of the bone's world x axis, degrees counter-clockwise from the skeleton's x.
    float worldRotationX() const;
    AffineTransform worldTransform() const { return {a_, c_, b_, d_, worldX_, worldY_}; }

    Vec2 localToWorld(Vec2 p) const { return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_}; }
    Vec2 worldToLocal(Vec2 p) const;

private:
    const BoneData* data_;
    Bone* parent_;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

}  // namespace eng
