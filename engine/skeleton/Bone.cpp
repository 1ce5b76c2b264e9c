/*
 * Turns a bone's local pose into a world matrix and maps points back through it. setToSetupPose()
 * resets the local values alone, so the world matrix stays old until updateWorldTransform() runs,
 * parents first.
 */
#include "engine/base/Geometry.h"
#include "engine/skeleton/Bone.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kDegToRad = degreesToRadians(1.0f);
}

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

void Bone::updateWorldTransform() {
    // Local axes: x turned by rotation + shearX, y by rotation + 90 + shearY, each scaled.
    float rx = (rotation + shearX) * kDegToRad;
    float ry = (rotation + 90 + shearY) * kDegToRad;
    // At rotation 90 with scaleX 2 and no shear, the x axis becomes (0, 2): pointing up, twice as
    // long.
    float la = std::cos(rx) * scaleX, lc = std::sin(rx) * scaleX;
    float lb = std::cos(ry) * scaleY, ld = std::sin(ry) * scaleY;
    if (!parent_) {
        a_ = la; b_ = lb; c_ = lc; d_ = ld;
        worldX_ = x;
        worldY_ = y;
        return;
    }
    const Bone& p = *parent_;
    worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
    worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

// Axis lengths lose the sign, so a bone mirrored by a negative scale still reports a positive one.
float Bone::worldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }
float Bone::worldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }
float Bone::worldRotationX() const { return std::atan2(c_, a_) / kDegToRad; }

Vec2 Bone::worldToLocal(Vec2 p) const {
    float det = a_ * d_ - b_ * c_;
    // A zero determinant means the axes are parallel or one has no length, so no inverse exists.
    if (det == 0) return {};
    float dx = p.x - worldX_, dy = p.y - worldY_;
    return {(dx * d_ - dy * b_) / det, (dy * a_ - dx * c_) / det};
}

}  // namespace eng
