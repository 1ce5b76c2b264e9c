#pragma once
// The game's skeleton animation node: the platform's node with the two additions the scenes
// rely on, a loose picture swapped into one slot (the eyes that follow a dragged tool) and
// a faint dark silhouette mode.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonAnimation.h"

class SkeletonNode : public eng::SkeletonAnimation {
public:
    // Asset names of the skeleton description and its atlas; `scale` multiplies geometry.
    // Null (logged) when either file is missing or malformed.
    [[nodiscard]] static eng::RefPtr<SkeletonNode> createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                    float scale = 1.0f);
    explicit SkeletonNode(eng::RefPtr<eng::SkeletonData> data) : eng::SkeletonAnimation(std::move(data)) {}

    // Shows the whole of `pictureFile` in the slot, where the slot's current attachment sits
    // (its x, y and rotation), at scale 0.9 and shifted by the offsets (truncated to whole
    // pixels, times the scale). False, changing nothing, for an unknown slot or a picture
    // that cannot be loaded.
    bool EyeRotation_setTexture(const std::string& pictureFile, const std::string& slotName, float offsetX,
                                float offsetY);

    // On: premultiplied drawing and every slot tinted (0.1, 0.1, 0.1, 0.2). Off changes no
    // colour; the mode is remembered either way.
    void setDropShadow(bool on);
    bool getDropShadow() const { return dropShadow_; }

    // Attachments kept for the eye swap: one per slot and picture, however often it is called.
    size_t eyeCacheSize() const { return eyeCache_.size(); }

    static constexpr float kEyeScale = 0.9f;
    static constexpr eng::Color4F kShadowColor{0.1f, 0.1f, 0.1f, 0.2f};

private:
    struct EyeEntry {
        std::string slot, picture;
        eng::RefPtr<eng::RegionAttachment> attachment;
        float x = 0, y = 0, rotation = 0;
        int offsetX = 0, offsetY = 0;
    };
    // A handful of entries (an eye slot or two, a few pictures): looked up by name without
    // building a key on every touch move.
    std::vector<EyeEntry> eyeCache_;
    bool dropShadow_ = false;
};
