#include "game/toolkit/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

// Offsets come from touch positions; anything that is not a plain number stays in the middle.
int wholePixels(float v) {
    if (!std::isfinite(v)) {
        eng::log::warn("EyeRotation_setTexture: offset is not a number; using 0");
        return 0;
    }
    constexpr float kLimit = 1e6f;  // far outside any picture, and inside int
    if (v > kLimit) return static_cast<int>(kLimit);
    if (v < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(v);
}

}  // namespace

eng::RefPtr<SkeletonNode> SkeletonNode::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                       float scale) {
    eng::Director& d = eng::Director::get();
    std::string jsonPath = d.files().fullPathForName(skeletonFile);
    std::string atlasPath = d.files().fullPathForName(atlasFile);
    if (jsonPath.empty()) {
        eng::log::missingAsset(skeletonFile, "skeleton");
        return nullptr;
    }
    if (atlasPath.empty()) {
        eng::log::missingAsset(atlasFile, "atlas");
        return nullptr;
    }
    eng::RefPtr<eng::SkeletonData> data = eng::SkeletonData::load(
        jsonPath, atlasPath, scale, [&d](const std::string& page) { return d.textureCache().load(page); });
    if (!data) return nullptr;
    return eng::make<SkeletonNode>(std::move(data));
}

bool SkeletonNode::EyeRotation_setTexture(const std::string& pictureFile, const std::string& slotName, float offsetX,
                                          float offsetY) {
    eng::Slot* slot = findSlot(slotName);
    if (!slot) {
        eng::log::error("EyeRotation_setTexture: no slot \"" + slotName + "\" in " + data().name());
        return false;
    }
    eng::RefPtr<eng::Texture> picture = eng::Director::get().textureCache().load(pictureFile);
    if (!picture) return false;  // the texture cache logs the missing picture

    // Where the slot's picture sits now; a slot showing nothing gives the bone's own origin.
    float x = 0, y = 0, rotation = 0;
    if (const eng::RegionAttachment* current = slot->attachment()) {
        x = current->x();
        y = current->y();
        rotation = current->rotation();
    }
    int ox = wholePixels(offsetX), oy = wholePixels(offsetY);

    // Called on every touch move: keep one attachment per slot and picture, and build a new
    // one only when something it is made from changed. The slot and the cache then hold the
    // only references, so the old one goes as soon as it is replaced.
    auto found = std::find_if(eyeCache_.begin(), eyeCache_.end(), [&](const EyeEntry& e) {
        return e.slot == slotName && e.picture == pictureFile;
    });
    if (found == eyeCache_.end()) {
        found = eyeCache_.emplace(eyeCache_.end());
        found->slot = slotName;
        found->picture = pictureFile;
    }
    EyeEntry& entry = *found;
    if (!entry.attachment || entry.attachment->texture() != picture.get() || entry.x != x || entry.y != y ||
        entry.rotation != rotation || entry.offsetX != ox || entry.offsetY != oy) {
        entry.attachment = eng::RegionAttachment::fromTexture(slotName, picture, x, y, rotation, kEyeScale, kEyeScale,
                                                              eng::Vec2(float(ox), float(oy)));
        entry.x = x;
        entry.y = y;
        entry.rotation = rotation;
        entry.offsetX = ox;
        entry.offsetY = oy;
    }
    if (!entry.attachment) return false;
    slot->setAttachment(entry.attachment);
    return true;
}

void SkeletonNode::setDropShadow(bool on) {
    dropShadow_ = on;
    if (!on) return;
    setPremultipliedAlpha(true);
    for (size_t i = 0; i < skeleton().slotCount(); ++i) skeleton().slot(int(i)).color = kShadowColor;
}
