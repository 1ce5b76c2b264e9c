#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Timeline.h"

namespace eng {

// Which attachment a slot shows; keys switch it without easing. A key may show nothing.
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : slot_(slot) {}
    int slot() const { return slot_; }

    // `attachment` is the skin's attachment for `name` (null for an empty key).
    bool addKey(float time, std::string name, RefPtr<RegionAttachment> attachment);

    // Attachments are told apart by name: a slot already showing an attachment of the
    // keyed name keeps it, so a picture swapped in at run time under that name survives
    // the animation until the key changes it to another name.
    void apply(Skeleton& skeleton, float time) const override;

private:
    struct Key {
        std::string name;
        RefPtr<RegionAttachment> attachment;
    };
    int slot_;
    std::vector<Key> keys_;
};

}  // namespace eng
