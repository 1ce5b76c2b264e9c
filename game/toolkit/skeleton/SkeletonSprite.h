#pragma once
// A picture that rides on a bone of a skeleton animation node: medicine and bandages on a
// leg, cups and plates in a character's hands. It is a child of the skeleton node and
// follows the bone's world position, scale and rotation every frame, each by its own switch.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Bone;
class SkeletonAnimation;
}  // namespace eng

class SkeletonSprite : public eng::Sprite {
public:
    // Null for an empty picture name (logged "Invalid filename for sprite"), a picture that
    // cannot be loaded, or no skeleton. The new sprite is already a child of the skeleton.
    [[nodiscard]] static eng::RefPtr<SkeletonSprite> create(const std::string& pictureFile, eng::SkeletonAnimation* skeleton);

    // Attaching to a bone the skeleton does not have logs "Argument must be non-NULL, Can
    // not find Bone" and changes nothing (false).
    bool AttachBone(const std::string& boneName);
    bool AttachBone(const std::string& boneName, float x, float y);
    // Note the order: the scale offsets come before the rotation offset.
    bool AttachBone(const std::string& boneName, float x, float y, float scaleX, float scaleY, float rotation);

    void SetOffsetPosition(float x, float y) { offset_ = {x, y}; }
    eng::Vec2 GetOffsetPosition() const { return offset_; }
    void SetOffsetRotation(float degrees) { offsetRotation_ = degrees; }
    float GetOffsetRotation() const { return offsetRotation_; }
    // Added to the bone's world scale: 0 keeps the bone's scale.
    void SetOffsetScaleX(float v) { offsetScaleX_ = v; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    void SetOffsetScaleY(float v) { offsetScaleY_ = v; }
    float GetOffsetScaleY() const { return offsetScaleY_; }

    void CanUpdateScaling(bool on) { canUpdateScaling_ = on; }
    void CanUpdateRotation(bool on) { canUpdateRotation_ = on; }
    void CanUpdatePosition(bool on) { canUpdatePosition_ = on; }

    // While forced, the scene alone decides visibility.
    void SetForcedVisibility(bool on) { forcedVisibility_ = on; }
    // While track 0 plays one of the listed animations the sprite hides. A name the skeleton
    // does not have logs "Invalid Animation Name" and is not added.
    bool ExcludedAnimationInList(const std::string& animationName);

    // Null once the skeleton is gone: the bone belongs to it.
    eng::Bone* GetBone() const { return skeleton_ ? bone_ : nullptr; }
    const std::optional<std::string>& boneName() const { return boneName_; }

    void update(float dt) override;

private:
    // The skeleton it rides on, or null once it no longer is the sprite's parent.
    eng::SkeletonAnimation* liveSkeleton() const;

    eng::WeakPtr<eng::SkeletonAnimation> skeleton_;  // the parent it was made on
    std::optional<std::string> boneName_;
    eng::Vec2 offset_;
    float offsetRotation_ = 0;
    float offsetScaleX_ = 0, offsetScaleY_ = 0;
    bool canUpdateScaling_ = true;
    bool canUpdateRotation_ = true;
    bool canUpdatePosition_ = true;
    bool forcedVisibility_ = false;
    std::vector<std::string> excludedAnimations_;
    eng::Bone* bone_ = nullptr;  // not owned: belongs to the skeleton
};
