#pragma once
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace eng {

// A skeleton in the scene graph: advances its animation state every frame, draws its slots in
// draw order tinted by the node's colour and opacity, and children above it. Its bounding box
// is the box of every attachment corner in the current pose, in the parent's space.
class SkeletonAnimation : public Node {
public:
    // Asset names of the skeleton description and its atlas; `scale` multiplies geometry.
    // Null (logged) when either file is missing or malformed.
    [[nodiscard]] static RefPtr<SkeletonAnimation> createWithFile(const std::string& json, const std::string& atlas,
                                                    float scale = 1.0f);
    [[nodiscard]] static RefPtr<SkeletonAnimation> createWithData(RefPtr<SkeletonData> data);
    explicit SkeletonAnimation(RefPtr<SkeletonData> data);

    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }
    const SkeletonData& data() const { return skeleton_->data(); }

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track = 0);
    void clearTracks();
    void setTimeScale(float s) { state_->setTimeScale(s); }
    float getTimeScale() const { return state_->timeScale(); }
    std::string getCurrentAnimationName(int track = 0) const { return std::string(state_->currentName(track)); }
    // The same without a copy, for readers that look every frame.
    std::string_view currentAnimationName(int track = 0) const { return state_->currentName(track); }
    float getAnimationDuration(const std::string& name) const { return data().animationDuration(name); }
    std::string firstAnimationName() const { return data().firstAnimationName(); }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) { return skeleton_->findSlot(name); }
    bool setAttachment(const std::string& slot, const std::string& attachment);

    void setPremultipliedAlpha(bool on) { premultiplied_ = on; }
    bool isPremultipliedAlpha() const { return premultiplied_; }

    void update(float dt) override;
    void draw(DrawList& out, const AffineTransform& toTarget) override;
    Rect getBoundingBox() const override;

private:
    RefPtr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    bool premultiplied_ = true;
};

}  // namespace eng
