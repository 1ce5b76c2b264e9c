/*
 * Loads a skeleton from files or text and answers lookups by name on the result. The loaders
 * funnel into loadFromJson, which checks the atlas and scale before SkeletonJson builds the
 * object. Lookups go through hash maps that hold indices into the vectors, so those maps and
 * vectors must stay in step.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonJson.h"

namespace eng {

RefPtr<SkeletonData> SkeletonData::load(const std::string& jsonPath, const std::string& atlasPath, float scale,
                                        const PageLoader& loadPage) {
    std::string json;
    // The description is read before the atlas, so an unreadable one ends the load before any page
    // picture is requested.
    if (!FileUtils::readWholeFile(jsonPath, json)) {
        log::missingAsset(jsonPath, "skeleton");
        return nullptr;
    }
    RefPtr<Atlas> atlas = Atlas::load(atlasPath, loadPage);
    if (!atlas) return nullptr;
    return loadFromJson(json, atlas, scale, jsonPath);
}

RefPtr<SkeletonData> SkeletonData::loadFromText(const std::string& jsonText, const std::string& atlasText,
                                                const std::string& atlasDirectory, float scale,
                                                const PageLoader& loadPage, const std::string& sourceName) {
    // The suffix lets log lines tell a fault in the atlas text from one in the skeleton text,
    // which share a source name.
    RefPtr<Atlas> atlas = Atlas::parse(atlasText, atlasDirectory, loadPage, sourceName + " (atlas)");
    if (!atlas) return nullptr;
    return loadFromJson(jsonText, atlas, scale, sourceName);
}

RefPtr<SkeletonData> SkeletonData::loadFromJson(const std::string& jsonText, RefPtr<Atlas> atlas, float scale,
                                                const std::string& sourceName) {
    if (!atlas) {
        log::error("skeleton '" + sourceName + "': no atlas");
        return nullptr;
    }
    // Written as a negated comparison so that NaN is caught too, since NaN > 0 is false. Zero, -2
    // and infinity likewise fall back to 1.
    if (!(scale > 0) || !std::isfinite(scale)) {
        log::warn("skeleton '" + sourceName + "': loading scale " + std::to_string(scale) + " is not usable; 1 is used");
        scale = 1;
    }
    return SkeletonJson(std::move(atlas), scale, sourceName).read(jsonText);
}

int SkeletonData::findBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

RefPtr<RegionAttachment> SkeletonData::attachment(int slot, const std::string& name) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. An empty name
    // means no attachment and skips the search.
    if (slot < 0 || static_cast<size_t>(slot) >= skin_.size() || name.empty()) return nullptr;
    auto it = skin_[slot].find(name);
    return it == skin_[slot].end() ? nullptr : it->second;
}

std::vector<std::string> SkeletonData::animationNames() const {
    std::vector<std::string> names;
    names.reserve(animations_.size());
    for (const auto& a : animations_) names.push_back(a->name());
    return names;
}

std::string SkeletonData::firstAnimationName() const {
    return animations_.empty() ? std::string() : animations_.front()->name();
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    // The map stores a position in animations_, which owns the object; the returned pointer is
    // valid while this data lives.
    return it == animationIndex_.end() ? nullptr : animations_[it->second].get();
}

float SkeletonData::animationDuration(const std::string& name) const {
    const Animation* a = findAnimation(name);
    // An unknown name and an animation of zero length both give 0; findAnimation tells them apart.
    return a ? a->duration() : 0.0f;
}

}  // namespace eng
