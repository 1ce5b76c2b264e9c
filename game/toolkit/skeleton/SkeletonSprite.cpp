/*
 * Keeps a picture on a bone of the skeleton node that is its parent. Creation loads the picture,
 * holds the skeleton weakly, schedules the frame update and adds the sprite to the node; attaching
 * then looks a bone up by name and stores a raw pointer to it. Each frame update derives the
 * sprite's pose from the bone and the stored offsets, then sets visibility by the animation on
 * track 0. It asks liveSkeleton before it touches the bone, because the bone belongs to the
 * skeleton.
 */
#include "game/toolkit/skeleton/SkeletonSprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"

eng::RefPtr<SkeletonSprite> SkeletonSprite::create(const std::string& pictureFile, eng::SkeletonAnimation* skeleton) {
    if (pictureFile.empty()) {
        eng::log::error("Invalid filename for sprite");
        return nullptr;
    }
    if (!skeleton) {
        eng::log::error("SkeletonSprite \"" + pictureFile + "\": no skeleton to ride on");
        return nullptr;
    }
    eng::RefPtr<SkeletonSprite> sprite = eng::make<SkeletonSprite>();
    if (!sprite->setTexture(pictureFile)) return nullptr;  // the texture cache logs the name
    sprite->skeleton_ = skeleton;
    sprite->scheduleUpdate();
    skeleton->addChild(sprite.get());
    return sprite;
}

bool SkeletonSprite::AttachBone(const std::string& boneName) {
    eng::SkeletonAnimation* skeleton = liveSkeleton();
    // A failed lookup returns before any member is written, so a sprite that already rides on a
    // bone goes on following that one.
    eng::Bone* bone = skeleton ? skeleton->findBone(boneName) : nullptr;
    if (!bone) {
        eng::log::error("Argument must be non-NULL, Can not find Bone");
        return false;
    }
    boneName_ = boneName;
    bone_ = bone;
    return true;
}

bool SkeletonSprite::AttachBone(const std::string& boneName, float x, float y) {
    if (!AttachBone(boneName)) return false;
    SetOffsetPosition(x, y);
    return true;
}

bool SkeletonSprite::AttachBone(const std::string& boneName, float x, float y, float scaleX, float scaleY,
                                float rotation) {
    // The bone is looked up first: with an unknown name none of the offsets change.
    if (!AttachBone(boneName, x, y)) return false;
    SetOffsetScaleX(scaleX);
    SetOffsetScaleY(scaleY);
    SetOffsetRotation(rotation);
    return true;
}

bool SkeletonSprite::ExcludedAnimationInList(const std::string& animationName) {
    eng::SkeletonAnimation* skeleton = liveSkeleton();
    if (!skeleton || !skeleton->data().findAnimation(animationName)) {
        eng::log::error("Invalid Animation Name");
        return false;
    }
    excludedAnimations_.push_back(animationName);
    return true;
}

// Checks the parent as well as the weak pointer, so a sprite taken off the skeleton or moved to
// another node stops following even while the skeleton lives on.
eng::SkeletonAnimation* SkeletonSprite::liveSkeleton() const {
    eng::SkeletonAnimation* skeleton = skeleton_.get();
    return skeleton && getParent() == skeleton ? skeleton : nullptr;
}

void SkeletonSprite::update(float) {
    eng::SkeletonAnimation* skeleton = liveSkeleton();
    if (!skeleton) return;
    if (bone_) {
        // Offsets are added, not multiplied: a bone at world scale 1.5 with an offset of 0.2 gives
        // 1.7.
        if (canUpdateScaling_)
            setScale(bone_->worldScaleX() + offsetScaleX_, bone_->worldScaleY() + offsetScaleY_);
        // The engine turns clockwise, the skeleton counter-clockwise.
        if (canUpdateRotation_) setRotation(offsetRotation_ - bone_->rotation);
        if (canUpdatePosition_) setPosition(bone_->worldX() + offset_.x, bone_->worldY() + offset_.y);
    }
    if (!forcedVisibility_ && !excludedAnimations_.empty()) {
        const std::string_view current = skeleton->currentAnimationName(0);
        // With no animation on track 0 the sprite keeps the visibility it had.
        if (!current.empty())
            setVisible(std::find(excludedAnimations_.begin(), excludedAnimations_.end(), current) ==
                       excludedAnimations_.end());
    }
}
