/*
 * Switches a slot's attachment by key time, touching the slot only when what it shows has to
 * change.
 */
#include "engine/skeleton/AttachmentTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace eng {

namespace {
void show(Slot& slot, const std::string& name, const RefPtr<RegionAttachment>& attachment) {
    RegionAttachment* now = slot.attachment();
    if (!attachment) {
        if (now) slot.setAttachment(nullptr);
        return;
    }
    if (now && now->name() == name) return;
    slot.setAttachment(attachment);
}
}  // namespace

bool AttachmentTimeline::addKey(float time, std::string name, RefPtr<RegionAttachment> attachment) {
    // A refused time adds no key, which keeps keys_ in step with the times that keyBefore()
    // searches.
    if (!addTime(time, Curve::stepped())) return false;
    keys_.push_back({std::move(name), std::move(attachment)});
    return true;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time) const {
    if (keys_.empty()) return;
    Slot& slot = skeleton.slot(slot_);
    int i = keyBefore(time);
    // Before the first key the setup attachment returns, so a loop that starts over does not keep
    // the last key's picture.
    if (i < 0) {
        const std::string& setup = slot.data().attachmentName;
        show(slot, setup, skeleton.data().attachment(slot_, setup));
        return;
    }
    show(slot, keys_[i].name, keys_[i].attachment);
}

}  // namespace eng
