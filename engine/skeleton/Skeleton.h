#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace eng {

// One posable instance of a skeleton: its own bones and slots over shared data. Built in
// the setup pose with world transforms computed. After posing bones (by hand or through
// AnimationState::apply), call updateWorldTransform() before reading world values,
// drawing or measuring.
class Skeleton : public Ref {
public:
    explicit Skeleton(RefPtr<SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const RefPtr<SkeletonData>& dataRef() const { return data_; }

    size_t boneCount() const { return bones_.size(); }
    Bone& bone(int index) { return bones_[index]; }
    const Bone& bone(int index) const { return bones_[index]; }
    const std::vector<Bone>& bones() const { return bones_; }
    Bone* findBone(const std::string& name);
    Bone* rootBone() { return bones_.empty() ? nullptr : &bones_.front(); }

    size_t slotCount() const { return slots_.size(); }
    Slot& slot(int index) { return slots_[index]; }
    const Slot& slot(int index) const { return slots_[index]; }
    const std::vector<Slot>& slots() const { return slots_; }
    Slot* findSlot(const std::string& name);
    // Slot indices, back to front.
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // Shows the default skin's attachment `attachmentName` in the slot; an empty name shows
    // nothing. Logs and returns false (changing nothing) for an unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours, setup attachments (replacing any swapped in at run time) and draw order.
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // One DrawTriangles (two triangles) per slot showing a region attachment, in draw
    // order. Vertex colour = slot colour x attachment colour x tint, premultiplied when
    // `premultipliedAlpha` is set (the blend then expects premultiplied sources).
    // Attachments that come out fully transparent are left out.
    void appendTriangles(DrawList& out, const AffineTransform& skeletonToDesign, Color4F tint,
                         bool premultipliedAlpha) const;
    // Axis-aligned box of every region attachment's corners in skeleton space; an empty
    // rect at the origin when nothing is shown.
    Rect bounds() const;

private:
    RefPtr<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

}  // namespace eng
