/*
 * Builds live bones and slots from shared data and keeps the pose that drawing and measuring read.
 * Names are resolved to indices by the data, and the same indices address the vectors here.
 * Resetting bones changes the local pose alone, so updateWorldTransform() has to follow before
 * world values are read.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace eng {

Skeleton::Skeleton(RefPtr<SkeletonData> data) : data_(std::move(data)) {
    if (!data_) {
        log::error("skeleton built without data; it stays empty");
        data_ = make<SkeletonData>();
    }
    // Bones and slots point at each other by address: both vectors are sized once, here.
    bones_.reserve(data_->bones().size());
    // A parent must be listed before its children, because its address is taken from the bones
    // already built; a negative parent marks a root.
    for (const BoneData& b : data_->bones())
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[b.parent] : nullptr);
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots()) slots_.emplace_back(s, bones_[s.bone]);
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int i = data_->findSlot(slotName);
    if (i < 0) {
        log::warn("skeleton '" + data_->name() + "': no slot '" + slotName + "' to show '" + attachmentName + "' in");
        return false;
    }
    // Handled before the lookup, which returns null for an empty name and would end in the warning
    // below.
    if (attachmentName.empty()) {
        slots_[i].setAttachment(nullptr);
        return true;
    }
    RefPtr<RegionAttachment> a = data_->attachment(i, attachmentName);
    if (!a) {
        log::warn("skeleton '" + data_->name() + "': slot '" + slotName + "' has no attachment '" + attachmentName + "'");
        return false;
    }
    slots_[i].setAttachment(std::move(a));
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        drawOrder_[i] = static_cast<int>(i);
        s.color = s.data().color;
        // An empty or unknown setup name yields null here, so the slot starts out showing nothing.
        s.setAttachment(data_->attachment(static_cast<int>(i), s.data().attachmentName));
    }
}

void Skeleton::updateWorldTransform() {
    // Vector order reaches a parent before its children, so a child can build on a transform
    // refreshed in this same pass.
    for (Bone& b : bones_) b.updateWorldTransform();
}

void Skeleton::appendTriangles(DrawList& out, const AffineTransform& skeletonToDesign, Color4F tint,
                               bool premultipliedAlpha) const {
    SkeletonGeometry::appendTriangles(*this, out, skeletonToDesign, tint, premultipliedAlpha);
}

Rect Skeleton::bounds() const { return SkeletonGeometry::bounds(*this); }

}  // namespace eng
