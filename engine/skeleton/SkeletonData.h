#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SlotData.h"

namespace eng {

// Everything a skeleton file and its atlas describe, shared by every Skeleton built on it.
class SkeletonData : public Ref {
public:
    using PageLoader = Atlas::PageLoader;

    // Reads the JSON skeleton at `jsonPath` and the atlas at `atlasPath`; page pictures are
    // asked of `loadPage` with the atlas's directory + the page's file name. `scale`
    // multiplies bone offsets and lengths, attachment geometry and translate keys.
    // Any fault is logged in one line and gives null.
    [[nodiscard]] static RefPtr<SkeletonData> load(const std::string& jsonPath, const std::string& atlasPath, float scale,
                                     const PageLoader& loadPage);
    // The same from text in memory; `atlasDirectory` prefixes page names (end it with '/'),
    // `sourceName` names the skeleton in log lines.
    [[nodiscard]] static RefPtr<SkeletonData> loadFromText(const std::string& jsonText, const std::string& atlasText,
                                             const std::string& atlasDirectory, float scale,
                                             const PageLoader& loadPage, const std::string& sourceName);
    // From an atlas already read.
    [[nodiscard]] static RefPtr<SkeletonData> loadFromJson(const std::string& jsonText, RefPtr<Atlas> atlas, float scale,
                                             const std::string& sourceName);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    int findBone(const std::string& name) const;  // -1 when missing
    int findSlot(const std::string& name) const;
    const Atlas& atlas() const { return *atlas_; }

    // The default skin's attachment of that name for the slot, or null.
    RefPtr<RegionAttachment> attachment(int slot, const std::string& name) const;

    // Animations in the order the file lists them.
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }
    std::vector<std::string> animationNames() const;
    std::string firstAnimationName() const;  // "" when the file has none
    const Animation* findAnimation(const std::string& name) const;
    float animationDuration(const std::string& name) const;  // 0 when missing

private:
    friend class SkeletonJson;

    std::string name_;
    RefPtr<Atlas> atlas_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::unordered_map<std::string, int> boneIndex_;
    std::unordered_map<std::string, int> slotIndex_;
    std::vector<std::unordered_map<std::string, RefPtr<RegionAttachment>>> skin_;  // per slot
    std::vector<std::unique_ptr<Animation>> animations_;
    std::unordered_map<std::string, size_t> animationIndex_;
};

}  // namespace eng
