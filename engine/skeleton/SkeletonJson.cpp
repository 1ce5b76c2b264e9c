/*
 * Builds a SkeletonData from JSON text, turning names into indices and region names into atlas
 * regions as it goes. read() parses the text and fills one SkeletonData in a fixed order, bones,
 * slots, skins, animations, because later sections look up names that earlier ones registered. A
 * broken file ends the read in one of two ways: a helper returns false through fail(), or a wrong
 * type or range throws up to the catch in read(). Both give the caller null and drop the
 * half-filled data. Features outside the supported subset go through warnOnce() and are skipped or
 * replaced by a default.
 */
#include "engine/base/TextParse.h"
#include "engine/skeleton/SkeletonJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/BoneTimeline.h"
#include "engine/skeleton/ColorTimeline.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// A JSON number as a float. A non-number throws, and so does a number past the float range
// (converting it would be undefined); the reader's boundary reports either.
float toFloat(const Json& v) {
    const double d = v.get<double>();
    // The negated comparison also refuses a NaN, which fails every comparison. 1e39, for one, fits
    // a double but lies past the float maximum of about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        throw std::out_of_range("the number " + v.dump() + " is past the float range");
    return static_cast<float>(d);
}

// An absent key and an explicit null both give the fallback, while a value of another type still
// throws. Callers that scale the result scale the fallback with it.
float number(const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    return toFloat(*it);
}

// Empty stands for absent, null and "" alike, so callers cannot tell these apart. A value that is
// not a string throws.
std::string text(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    return it->get<std::string>();
}

// "RRGGBBAA" or "RRGGBB".
bool parseHexColor(const std::string& s, Color4F& out) {
    if (s.size() != 8 && s.size() != 6) return false;
    // Alpha starts at 1 and stays there for six digits: "FF8000" gives 1, 128 / 255 = 0.502, 0 and
    // alpha 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = (hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has passed, so a failed parse leaves out as it was.
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace

SkeletonJson::SkeletonJson(RefPtr<Atlas> atlas, float scale, std::string sourceName)
    : atlas_(std::move(atlas)), scale_(scale), source_(std::move(sourceName)) {}

// Returns false every time, so a helper can log and give up in one return statement; the callers
// pass that false on without logging again.
bool SkeletonJson::fail(const std::string& why) {
    log::error("skeleton '" + source_ + "': " + why);
    return false;
}

// The whole message is the key: the same text is logged once in the reader's lifetime, while a
// text with another name in it is logged separately.
void SkeletonJson::warnOnce(const std::string& what) {
    if (warned_.insert(what).second) log::warn("skeleton '" + source_ + "': " + what);
}

RefPtr<SkeletonData> SkeletonJson::read(const std::string& jsonText) {
    RefPtr<SkeletonData> data = make<SkeletonData>();
    data->name_ = source_;
    data->atlas_ = atlas_;
    try {
        Json root = Json::parse(jsonText);
        if (!root.is_object()) {
            fail("the top level is not a JSON object");
            return nullptr;
        }
        // The order matters and the first failure stops the chain. Slots look up bones, skins look
        // up slots and need skin_ sized by readSlots(), and attachment keys in animations look up
        // the skin.
        if (!readBones(root, *data) || !readSlots(root, *data) || !readSkins(root, *data) ||
            !readAnimations(root, *data))
            return nullptr;
    } catch (const std::exception& e) {
        // Catches parse errors, type errors from get() and value(), and the range error of
        // toFloat(), so the helpers need no handling of their own.
        fail(std::string("malformed data: ") + e.what());
        return nullptr;
    }
    // This has to wait until the skins are read, since slots come before them. A missing
    // attachment leaves the skeleton usable, so it only warns.
    for (const SlotData& s : data->slots_) {
        if (!s.attachmentName.empty() && !data->attachment(s.index, s.attachmentName))
            warnOnce("slot '" + s.name + "' rests on attachment '" + s.attachmentName +
                     "', which the default skin lacks; it shows nothing");
    }
    return data;
}

bool SkeletonJson::readBones(const Json& root, SkeletonData& data) {
    auto it = root.find("bones");
    if (it == root.end()) return true;
    if (!it->is_array()) return fail("\"bones\" is not an array");
    for (const Json& b : *it) {
        if (!b.is_object()) return fail("a bone is not an object");
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) return fail("a bone has no name");
        // The name maps to a single index, so a second bone of that name could not be reached by
        // name.
        if (data.boneIndex_.count(bone.name)) return fail("bone '" + bone.name + "' is defined twice");
        // The index is the position in bones_ the bone takes when pushed below: 0 for the first, 2
        // for the third. A parent therefore has a lower index than its children.
        bone.index = static_cast<int>(data.bones_.size());
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Parents come before their children, so an unknown name is either a typo or
            // a forward reference; both make the chain unusable.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) return fail("unknown parent bone '" + parent + "' of bone '" + bone.name + "'");
        }
        // Only lengths and offsets take the scale; angles, shear and scale factors do not depend
        // on the size of the drawing.
        bone.length = number(b, "length", 0) * scale_;
        bone.x = number(b, "x", 0) * scale_;
        bone.y = number(b, "y", 0) * scale_;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        bone.shearX = number(b, "shearX", 0);
        bone.shearY = number(b, "shearY", 0);
        std::string inherit = text(b, "transform");
        if (!inherit.empty() && inherit != "normal")
            warnOnce("bone inheritance '" + inherit + "' is not supported; bones inherit fully");
        // Unlike number() and text(), value() uses its default only when the key is absent; an
        // explicit null throws and fails the file.
        if (b.value("inheritRotation", true) == false || b.value("inheritScale", true) == false)
            warnOnce("bones that do not inherit rotation or scale are not supported; they inherit fully");
        // Registered only after the parent lookup, so a bone naming itself as parent is refused as
        // unknown. The name must also be copied here before the move below takes it away.
        data.boneIndex_.emplace(bone.name, bone.index);
        data.bones_.push_back(std::move(bone));
    }
    return true;
}

bool SkeletonJson::readSlots(const Json& root, SkeletonData& data) {
    auto it = root.find("slots");
    if (it == root.end()) return true;
    if (!it->is_array()) return fail("\"slots\" is not an array");
    for (const Json& s : *it) {
        if (!s.is_object()) return fail("a slot is not an object");
        SlotData slot;
        slot.name = text(s, "name");
        if (slot.name.empty()) return fail("a slot has no name");
        if (data.slotIndex_.count(slot.name)) return fail("slot '" + slot.name + "' is defined twice");
        slot.index = static_cast<int>(data.slots_.size());
        std::string bone = text(s, "bone");
        slot.bone = data.findBone(bone);
        // A missing bone field arrives as the empty name, which no bone can have, so it is refused
        // here too.
        if (slot.bone < 0) return fail("slot '" + slot.name + "' names unknown bone '" + bone + "'");
        slot.color = readColor(s, "color", Color4F{});
        slot.attachmentName = text(s, "attachment");
        std::string blend = text(s, "blend");
        if (blend == "additive") slot.blend = SlotData::Blend::Additive;
        else if (!blend.empty() && blend != "normal")
            warnOnce("slot blend '" + blend + "' is not supported; drawn as normal");
        data.slotIndex_.emplace(slot.name, slot.index);
        data.slots_.push_back(std::move(slot));
    }
    // One attachment map per slot, at the slot's index; readSkinAttachments() indexes it without
    // growing it. When "slots" is absent this is not reached, but then no slot name resolves
    // either.
    data.skin_.resize(data.slots_.size());
    return true;
}

bool SkeletonJson::readSkins(const Json& root, SkeletonData& data) {
    auto it = root.find("skins");
    if (it == root.end()) return true;
    // Older files map skin names to slots; newer ones list skins with their attachments.
    if (it->is_object()) {
        for (auto s = it->begin(); s != it->end(); ++s) {
            if (s.key() != "default") {
                warnOnce("skins other than the default one are ignored");
                continue;
            }
            // In the object form the skin's value is itself the slot map, which the array form
            // keeps under "attachments".
            if (!readSkinAttachments(s.value(), data)) return false;
        }
        return true;
    }
    if (!it->is_array()) return fail("\"skins\" is neither an object nor an array");
    for (const Json& skin : *it) {
        if (!skin.is_object()) return fail("a skin is not an object");
        // A skin without a name reads as empty and is ignored like any other that is not the
        // default.
        if (text(skin, "name") != "default") {
            warnOnce("skins other than the default one are ignored");
            continue;
        }
        // A default skin without attachments is accepted. If the array holds two default skins
        // both fill the same skin_, and a later attachment replaces an earlier one of the same
        // slot and name.
        auto atts = skin.find("attachments");
        if (atts != skin.end() && !readSkinAttachments(*atts, data)) return false;
    }
    return true;
}

// The nesting is slot name, then attachment name, then the attachment's own fields. An unknown
// slot or region fails the whole file, while an unsupported attachment type is only skipped.
bool SkeletonJson::readSkinAttachments(const Json& slots, SkeletonData& data) {
    if (!slots.is_object()) return fail("the default skin is not an object");
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        int slot = data.findSlot(s.key());
        if (slot < 0) return fail("the default skin names unknown slot '" + s.key() + "'");
        if (!s.value().is_object()) return fail("attachments of slot '" + s.key() + "' are not an object");
        for (auto a = s.value().begin(); a != s.value().end(); ++a) {
            const Json& att = a.value();
            if (!att.is_object()) return fail("attachment '" + a.key() + "' is not an object");
            std::string type = text(att, "type");
            if (!type.empty() && type != "region") {
                warnOnce("attachments of type '" + type + "' are not supported; skipped");
                continue;
            }
            // The region is named by "path", else "name", else the key itself: key "head" with
            // name "img/head2" and no path looks up "img/head2".
            std::string regionName = text(att, "path");
            if (regionName.empty()) regionName = text(att, "name");
            if (regionName.empty()) regionName = a.key();
            const Atlas::Region* region = atlas_->findRegion(regionName);
            if (!region)
                return fail("region '" + regionName + "' (attachment '" + a.key() + "' of slot '" + s.key() +
                            "') is not in the atlas");
            RegionAttachment::Placement p;
            p.x = number(att, "x", 0) * scale_;
            p.y = number(att, "y", 0) * scale_;
            p.rotation = number(att, "rotation", 0);
            p.scaleX = number(att, "scaleX", 1);
            p.scaleY = number(att, "scaleY", 1);
            // Without a stated size the region's original size is used, and it is scaled like a
            // stated one: an original width of 200 at scale 0.5 gives 100.
            p.width = number(att, "width", static_cast<float>(region->originalWidth)) * scale_;
            p.height = number(att, "height", static_cast<float>(region->originalHeight)) * scale_;
            auto attachment = make<RegionAttachment>(a.key(), p, *atlas_, *region);
            attachment->setColor(readColor(att, "color", Color4F{}));
            // Stored under the key, not the region name, because slots and attachment timelines
            // refer to the key.
            data.skin_[slot][a.key()] = attachment;
        }
    }
    return true;
}

bool SkeletonJson::readAnimations(const Json& root, SkeletonData& data) {
    auto it = root.find("animations");
    if (it == root.end()) return true;
    if (!it->is_object()) return fail("\"animations\" is not an object");
    for (auto a = it->begin(); a != it->end(); ++a) {
        if (!readAnimation(a.key(), a.value(), data)) return false;
    }
    return true;
}

bool SkeletonJson::readAnimation(const std::string& name, const Json& json, SkeletonData& data) {
    if (!json.is_object()) return fail("animation '" + name + "' is not an object");
    // A name that is already registered is passed over without an error, and the animation stored
    // first stays.
    if (data.animationIndex_.count(name)) return true;
    auto animation = std::make_unique<Animation>(name);
    for (auto part = json.begin(); part != json.end(); ++part) {
        if (part.key() == "bones") {
            if (!readBoneTimelines(*animation, part.value(), data)) return false;
        } else if (part.key() == "slots") {
            if (!readSlotTimelines(*animation, part.value(), data)) return false;
        } else {
            warnOnce("'" + part.key() + "' timelines are not supported; skipped");
        }
    }
    // The size before the push is the index the new animation gets, so this line has to stay ahead
    // of push_back().
    data.animationIndex_.emplace(name, data.animations_.size());
    data.animations_.push_back(std::move(animation));
    return true;
}

bool SkeletonJson::readBoneTimelines(Animation& animation, const Json& bones, const SkeletonData& data) {
    if (!bones.is_object()) return fail("bone timelines of '" + animation.name() + "' are not an object");
    for (auto b = bones.begin(); b != bones.end(); ++b) {
        int bone = data.findBone(b.key());
        if (bone < 0) return fail("animation '" + animation.name() + "' names unknown bone '" + b.key() + "'");
        if (!b.value().is_object()) return fail("timelines of bone '" + b.key() + "' are not an object");
        for (auto t = b.value().begin(); t != b.value().end(); ++t) {
            BoneTimeline::Kind kind;
            // fallback fills a missing x or y, and valueScale applies to lengths only. A scale key
            // with just x = 2 gives (2, 1); a translate key with just x = 10 at scale_ 0.5 gives
            // (5, 0).
            float fallback = 0, valueScale = 1;
            if (t.key() == "rotate") kind = BoneTimeline::Kind::Rotate;
            else if (t.key() == "translate") { kind = BoneTimeline::Kind::Translate; valueScale = scale_; }
            else if (t.key() == "scale") { kind = BoneTimeline::Kind::Scale; fallback = 1; }
            else if (t.key() == "shear") kind = BoneTimeline::Kind::Shear;
            else {
                warnOnce("bone timeline '" + t.key() + "' is not supported; skipped");
                continue;
            }
            if (!t.value().is_array()) return fail("keys of '" + t.key() + "' of bone '" + b.key() + "' are not an array");
            auto timeline = std::make_unique<BoneTimeline>(kind, bone);
            for (const Json& key : t.value()) {
                if (!key.is_object()) return fail("a key of bone '" + b.key() + "' is not an object");
                Vec2 v;
                if (kind == BoneTimeline::Kind::Rotate) {
                    // Rotation fills only v.x. A single key written with "angle" switches the
                    // whole timeline to shortest rotation; keys with "value" leave that setting
                    // alone.
                    if (key.contains("angle")) {
                        timeline->setShortestRotation(true);
                        v.x = number(key, "angle", 0);
                    } else {
                        v.x = number(key, "value", 0);
                    }
                } else {
                    v = {number(key, "x", fallback) * valueScale, number(key, "y", fallback) * valueScale};
                }
                // A missing time reads as 0, which suits a first key but is refused after a key at
                // 0.5.
                if (!timeline->addKey(number(key, "time", 0), v, readCurve(key)))
                    return fail("keys of '" + t.key() + "' of bone '" + b.key() + "' in '" + animation.name() +
                                "' are out of time order");
            }
            animation.addTimeline(std::move(timeline));
        }
    }
    return true;
}

bool SkeletonJson::readSlotTimelines(Animation& animation, const Json& slots, const SkeletonData& data) {
    if (!slots.is_object()) return fail("slot timelines of '" + animation.name() + "' are not an object");
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        int slot = data.findSlot(s.key());
        if (slot < 0) return fail("animation '" + animation.name() + "' names unknown slot '" + s.key() + "'");
        if (!s.value().is_object()) return fail("timelines of slot '" + s.key() + "' are not an object");
        for (auto t = s.value().begin(); t != s.value().end(); ++t) {
            if (!t.value().is_array()) return fail("keys of '" + t.key() + "' of slot '" + s.key() + "' are not an array");
            auto outOfOrder = [&] {
                return fail("keys of '" + t.key() + "' of slot '" + s.key() + "' in '" + animation.name() +
                            "' are out of time order");
            };
            if (t.key() == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                for (const Json& key : t.value()) {
                    if (!key.is_object()) return fail("a key of slot '" + s.key() + "' is not an object");
                    std::string name = text(key, "name");
                    // Resolved once at load, which is why skins come before animations. An empty
                    // name raises no warning; an unknown one does, yet its key is still added.
                    RefPtr<RegionAttachment> att = data.attachment(slot, name);
                    if (!name.empty() && !att)
                        warnOnce("animation '" + animation.name() + "' shows attachment '" + name + "' in slot '" +
                                 s.key() + "', which the default skin lacks; it shows nothing");
                    if (!timeline->addKey(number(key, "time", 0), name, att)) return outOfOrder();
                }
                animation.addTimeline(std::move(timeline));
            } else if (t.key() == "color" || t.key() == "rgba") {
                auto timeline = std::make_unique<ColorTimeline>(slot);
                for (const Json& key : t.value()) {
                    if (!key.is_object()) return fail("a key of slot '" + s.key() + "' is not an object");
                    Color4F c = readColor(key, "color", Color4F{});
                    if (!timeline->addKey(number(key, "time", 0), c, readCurve(key))) return outOfOrder();
                }
                animation.addTimeline(std::move(timeline));
            } else {
                warnOnce("slot timeline '" + t.key() + "' is not supported; skipped");
            }
        }
    }
    return true;
}

Curve SkeletonJson::readCurve(const Json& key) {
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return Curve::linear();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "stepped") return Curve::stepped();
        if (s != "linear") warnOnce("curve '" + s + "' is not supported; keys ease linearly");
        return Curve::linear();
    }
    if (it->is_number()) {
        // Here "curve" is the first control value and the others sit beside it in the key: curve
        // 0.25 with only c3 = 0.75 gives bezier(0.25, 0, 0.75, 1).
        return Curve::bezier(toFloat(*it), number(key, "c2", 0), number(key, "c3", 1), number(key, "c4", 1));
    }
    // Only an array of exactly four is taken; other lengths fall through to the warning. A
    // non-number among the four throws and fails the file.
    if (it->is_array() && it->size() == 4) {
        const Json& c = *it;
        return Curve::bezier(toFloat(c[0]), toFloat(c[1]), toFloat(c[2]), toFloat(c[3]));
    }
    warnOnce("curves other than linear, stepped or one normalised bezier are not supported; keys ease linearly");
    return Curve::linear();
}

// An absent colour gives the fallback silently, a malformed one gives it with a warning; neither
// fails the file.
Color4F SkeletonJson::readColor(const Json& obj, const char* field, Color4F fallback) {
    std::string s = text(obj, field);
    if (s.empty()) return fallback;
    Color4F c;
    if (parseHexColor(s, c)) return c;
    warnOnce("colour '" + s + "' is not RRGGBBAA hex; white is used");
    return fallback;
}

}  // namespace eng
