#pragma once
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

// Reads the JSON skeleton description (the subset in engine/skeleton/FORMAT.md) against an
// atlas. One reader per file: it remembers which unsupported features it already warned of.
class SkeletonJson {
public:
    SkeletonJson(RefPtr<Atlas> atlas, float scale, std::string sourceName);

    // Null, after one error line, when the text is not valid JSON or names things that do
    // not exist; features outside the subset are skipped with a warning.
    RefPtr<SkeletonData> read(const std::string& jsonText);

private:
    using Json = nlohmann::ordered_json;

    bool readBones(const Json& root, SkeletonData& data);
    bool readSlots(const Json& root, SkeletonData& data);
    bool readSkins(const Json& root, SkeletonData& data);
    bool readSkinAttachments(const Json& slots, SkeletonData& data);
    bool readAnimations(const Json& root, SkeletonData& data);
    bool readAnimation(const std::string& name, const Json& json, SkeletonData& data);
    bool readBoneTimelines(Animation& animation, const Json& bones, const SkeletonData& data);
    bool readSlotTimelines(Animation& animation, const Json& slots, const SkeletonData& data);

    Curve readCurve(const Json& key);
    Color4F readColor(const Json& obj, const char* field, Color4F fallback);

    bool fail(const std::string& why);
    void warnOnce(const std::string& what);

    RefPtr<Atlas> atlas_;
    float scale_;
    std::string source_;
    std::set<std::string> warned_;
};

}  // namespace eng
