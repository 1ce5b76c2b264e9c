#pragma once
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SlotData.h"

namespace eng {

// What one slot of a skeleton instance shows now: a colour and at most one attachment.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) { color = data.color; }

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone& bone() const { return *bone_; }

    Color4F color;

    RegionAttachment* attachment() const { return attachment_.get(); }
    // Shares ownership: the previous attachment is released here, so replacing a run-time
    // attachment over and over keeps exactly one alive.
    void setAttachment(RefPtr<RegionAttachment> a) { attachment_ = std::move(a); }

private:
    const SlotData* data_;
    Bone* bone_;
    RefPtr<RegionAttachment> attachment_;
};

}  // namespace eng
