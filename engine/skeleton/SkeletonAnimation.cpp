/*
 * Joins a skeleton and its animation state into one scene node. Creation resolves asset names to
 * paths, loads the shared data and hands it to both members. Each update then moves the state's
 * time forward, poses the skeleton and refreshes its world transforms, which draw and
 * getBoundingBox read later.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace eng {

RefPtr<SkeletonAnimation> SkeletonAnimation::createWithFile(const std::string& json, const std::string& atlas,
                                                           float scale) {
    Director& d = Director::get();
    std::string jsonPath = d.files().fullPathForName(json);
    std::string atlasPath = d.files().fullPathForName(atlas);
    if (jsonPath.empty()) {
        log::missingAsset(json, "skeleton");
        return nullptr;
    }
    if (atlasPath.empty()) {
        log::missingAsset(atlas, "atlas");
        return nullptr;
    }
    // Atlas pages go through the director's texture cache. A failed load comes back as null and is
    // passed on to the caller.
    auto data = SkeletonData::load(jsonPath, atlasPath, scale,
                                   [&d](const std::string& page) { return d.textureCache().load(page); });
    if (!data) return nullptr;
    return createWithData(data);
}

RefPtr<SkeletonAnimation> SkeletonAnimation::createWithData(RefPtr<SkeletonData> data) {
    if (!data) return nullptr;
    return make<SkeletonAnimation>(std::move(data));
}

// The data reference is copied into both members, so the skeleton and the state work from the same
// bones, slots and animations.
SkeletonAnimation::SkeletonAnimation(RefPtr<SkeletonData> data)
    : skeleton_(make<Skeleton>(data)), state_(std::make_unique<AnimationState>(data)) {
    scheduleUpdate();
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTrack(int track) { state_->clearTrack(track); }
void SkeletonAnimation::clearTracks() { state_->clearTracks(); }

void SkeletonAnimation::setToSetupPose() {
    skeleton_->setToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

// Bones are untouched here, so unlike the two resets above no world transform has to be
// recomputed.
void SkeletonAnimation::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& attachment) {
    return skeleton_->setAttachment(slot, attachment);
}

// The order matters: applying before advancing would show the previous time, and skipping the last
// step would draw the bones where they stood a frame ago. Animated values overwrite bones posed by
// hand before this call.
void SkeletonAnimation::update(float dt) {
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::draw(DrawList& out, const AffineTransform& toTarget) {
    Color3B c = getColor();
    // Bytes become fractions, so an opacity of 51 gives a tint alpha of 0.2.
    Color4F tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getOpacity() / 255.0f};
    // Our pictures are always stored premultiplied and the compositor wants straight vertex
    // colours, so the flag is kept as state for callers and never darkens the colours twice.
    skeleton_->appendTriangles(out, toTarget, tint, false);
}

Rect SkeletonAnimation::getBoundingBox() const { return nodeToParentTransform().applyToRect(skeleton_->bounds()); }

}  // namespace eng
