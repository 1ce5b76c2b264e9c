/*
 * Builds an animated bone figure as a JSON skeleton, a text atlas and a page image. makeSkeleton
 * chooses a Figure, shifts it, adds the extras, eyes and bones the entry asks for, packs a picture
 * for each drawn part onto the page, and then runs a motion per listed animation through an
 * AnimationBuilder. Motions speak to roles instead of bones, so one motion can serve different
 * figures, and keys for a role the figure lacks are dropped. A part's name is also its slot,
 * attachment and atlas region, so names must be unique within a figure.
 */
#include "assets/generator/Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "assets/generator/Canvas.h"
#include "assets/generator/Picture.h"
#include "assets/generator/Shapes.h"
#include "engine/text/TextRenderer.h"

namespace pw::assets {

namespace {

using Json = nlohmann::ordered_json;

// The figure functions fill this by position, so reordering the fields would silently change every
// figure. Positions are relative to the parent bone, and (ax, ay) moves the picture away from the
// pivot so that a limb turns about its joint.
struct Part {
    std::string name, parent;
    float x = 0, y = 0;          // bone position in the parent's space (y up)
    std::string shape;           // empty: a bone without a picture
    float w = 0, h = 0;          // picture size
    float ax = 0, ay = 0;        // picture centre in the bone's space
    Rgba colour;
    bool label = true;           // small parts (eyes, mouth) carry no name print
};

// drawOrder must name parts that have a shape, because makeSkeleton looks each name up and uses
// the result directly. Several roles may share one bone.
struct Figure {
    std::vector<Part> parts;             // parents first
    std::vector<std::string> drawOrder;  // slots, back to front
    std::map<std::string, std::string> roles;  // "core", "body", "head", "arm_l"... -> bone
    float height = 0;
};

// Two decimals are enough for times and positions and keep the JSON short: 3.3333 becomes 3.33.
float round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// Sizes are in thousandths of the height, and the pictures fill it exactly. A leg's pivot is at
// 450 - 20 = 430 and its 440 long picture hangs 210 below, so it ends at 430 - 210 - 220 = 0, the
// floor. The head's pivot is at 450 + 20 + 300 = 770, and its top at 770 + 115 + 115 = 1000.
Figure person(float H, Rgba c, bool balloon) {
    const float u = H / 1000.0f;
    Figure f;
    f.height = H;
    const Rgba skin = kSkinTone;
    f.parts = {
        {"root", "", 0, 0, "", 0, 0, 0, 0, c},
        {"hip", "root", 0, 450 * u, "roundrect", 200 * u, 90 * u, 0, 0, shade(c, 0.8f)},
        {"leg_l", "hip", -55 * u, -20 * u, "pill", 80 * u, 440 * u, 0, -210 * u, shade(c, 0.65f)},
        {"leg_r", "hip", 55 * u, -20 * u, "pill", 80 * u, 440 * u, 0, -210 * u, shade(c, 0.65f)},
        {"torso", "hip", 0, 20 * u, "roundrect", 260 * u, 330 * u, 0, 160 * u, c},
        {"arm_l", "torso", -160 * u, 290 * u, "pill", 70 * u, 290 * u, 0, -130 * u, skin},
        {"arm_r", "torso", 160 * u, 290 * u, "pill", 70 * u, 290 * u, 0, -130 * u, skin},
        {"head", "torso", 0, 300 * u, "ellipse", 230 * u, 230 * u, 0, 115 * u, skin},
    };
    // One arm lies behind the torso and the other in front of the head, so a raised right arm
    // isn't hidden.
    f.drawOrder = {"leg_l", "leg_r", "hip", "arm_l", "torso", "head", "arm_r"};
    if (balloon) {
        Rgba red{230, 70, 80, 255};
        // A bone without a picture near the lower end of the right arm, so string and ball follow
        // the hand together. The string reaches up to 420 and the ball begins at 400, an overlap
        // that leaves no gap between them.
        f.parts.push_back({"balloon", "arm_r", 0, -270 * u, "", 0, 0, 0, 0, red});
        f.parts.push_back({"balloon_string", "balloon", 0, 0, "pill", 10 * u, 420 * u, 20 * u, 210 * u, {90, 90, 90, 255}});
        f.parts.push_back({"balloon_ball", "balloon", 0, 0, "ellipse", 200 * u, 240 * u, 30 * u, 520 * u, red});
        f.drawOrder.push_back("balloon_string");
        f.drawOrder.push_back("balloon_ball");
        f.roles["balloon"] = "balloon";
    }
    // insert adds to the map, where an assignment would drop the balloon role set above.
    f.roles.insert({{"root", "root"}, {"core", "hip"}, {"body", "torso"}, {"head", "head"},
                    {"arm_l", "arm_l"}, {"arm_r", "arm_r"}, {"leg_l", "leg_l"}, {"leg_r", "leg_r"}});
    return f;
}

// Core, body and head are all the disc. When a motion sets the same timeline for two of them, the
// later call replaces the earlier one: in sway the head's turn wins over the body's.
Figure sun(float H, Rgba c) {
    Figure f;
    f.height = H;
    f.parts = {
        {"root", "", 0, 0, "", 0, 0, 0, 0, c},
        {"disc", "root", 0, H / 2, "ellipse", H * 0.5f, H * 0.5f, 0, 0, c},
        {"rays", "disc", 0, 0, "rays", H * 0.98f, H * 0.98f, 0, 0, shade(c, 1.25f)},
    };
    f.drawOrder = {"rays", "disc"};
    f.roles = {{"root", "root"}, {"core", "disc"}, {"body", "disc"}, {"head", "disc"}, {"rays", "rays"}};
    return f;
}

// The wing pictures lie 0.3 of the height behind their bones, so the wings turn about a shoulder
// near one end and not about their middle. One is drawn behind the body and one in front of it.
Figure bird(float H, Rgba c) {
    Figure f;
    f.height = H;
    f.parts = {
        {"root", "", 0, 0, "", 0, 0, 0, 0, c},
        {"body", "root", 0, H * 0.5f, "ellipse", H * 1.0f, H * 0.6f, 0, 0, c},
        {"head", "body", H * 0.45f, H * 0.2f, "ellipse", H * 0.42f, H * 0.42f, 0, 0, shade(c, 1.15f)},
        {"wing_back", "body", -H * 0.05f, H * 0.15f, "ellipse", H * 0.75f, H * 0.26f, -H * 0.3f, H * 0.12f, shade(c, 0.7f)},
        {"wing_front", "body", H * 0.05f, H * 0.1f, "ellipse", H * 0.75f, H * 0.26f, -H * 0.3f, H * 0.1f, shade(c, 0.85f)},
    };
    f.drawOrder = {"wing_back", "body", "head", "wing_front"};
    f.roles = {{"root", "root"}, {"core", "body"}, {"body", "body"}, {"head", "head"},
               {"wing_l", "wing_back"}, {"wing_r", "wing_front"}};
    return f;
}

// A girl sitting on a chair, seen from the front: lower legs hanging down to the floor, the
// right knee in front, a big head leaning to her right. Made for close-ups where the camera
// looks at her leg and then slides up to her face; the numbers are the places where a scene
// treats her (see the manifest line), in thousandths of the height.
Figure seated(float H, Rgba c) {
    // The figure is taller than H: the head's picture centre lies at 889 + 144 + 111 = 1144
    // thousandths. H is the unit of measure here rather than the drawn height.
    const float u = H / 1000.0f;
    Figure f;
    f.height = H;
    const Rgba skin = kSkinTone;
    Rgba hair{121, 72, 48, 255};
    f.parts = {
        {"root", "", 0, 0, "", 0, 0, 0, 0, c},
        {"hip", "root", -23 * u, 889 * u, "roundrect", 333 * u, 144 * u, 0, 0, c},
        {"leg_l", "hip", -72 * u, -56 * u, "pill", 144 * u, 633 * u, 0, -283 * u, skin},
        {"leg_r", "hip", 72 * u, -56 * u, "pill", 144 * u, 633 * u, 0, -283 * u, skin},
        {"torso", "hip", -28 * u, 0, "roundrect", 267 * u, 200 * u, -17 * u, 100 * u, shade(c, 1.15f)},
        {"arm_l", "torso", -139 * u, 178 * u, "pill", 78 * u, 240 * u, 0, -110 * u, skin},
        {"arm_r", "torso", 111 * u, 178 * u, "pill", 78 * u, 240 * u, 0, -110 * u, skin},
        {"head", "torso", -44 * u, 144 * u, "ellipse", 356 * u, 356 * u, -39 * u, 111 * u, skin},
        {"hair", "head", 0, 0, "ellipse", 400 * u, 330 * u, -39 * u, 160 * u, hair},
        {"mouth", "head", 0, 0, "pill", 80 * u, 24 * u, -39 * u, 6 * u, {200, 70, 80, 255}, false},
    };
    // The hair is drawn just before the head, so it shows as a rim around the face, and the mouth
    // comes after the head that would otherwise cover it. Both hang from the head bone and tilt
    // with it.
    f.drawOrder = {"leg_l", "leg_r", "arm_l", "torso", "hip", "hair", "head", "mouth", "arm_r"};
    f.roles = {{"root", "root"}, {"core", "hip"}, {"body", "torso"}, {"head", "head"},
               {"arm_l", "arm_l"}, {"arm_r", "arm_r"}, {"leg_l", "leg_l"}, {"leg_r", "leg_r"}};
    return f;
}

// A head on a neck, for a character whose body is a separate picture that clothes are laid
// over. The root is where the neck meets the body; the figure has no "root" role, so a hop
// tilts the head instead of lifting it off the body.
Figure head(float H, Rgba c) {
    const float u = H / 1000.0f;
    Figure f;
    f.height = H;
    const Rgba skin = kSkinTone;
    // The given colour goes to the hair, the one drawn part here that is neither skin nor mouth.
    // The head's bone sits at 40 while the neck reaches up to 65, so the two still overlap when
    // the head tilts.
    f.parts = {
        {"root", "", 0, 0, "", 0, 0, 0, 0, c},
        {"neck", "root", 0, 0, "pill", 90 * u, 90 * u, 0, 20 * u, skin},
        {"head", "neck", 0, 40 * u, "ellipse", 270 * u, 280 * u, 0, 110 * u, skin},
        {"hair", "head", 0, 0, "ellipse", 310 * u, 250 * u, 0, 150 * u, c},
        {"mouth", "head", 0, 0, "pill", 70 * u, 22 * u, 0, 45 * u, {200, 70, 80, 255}, false},
    };
    f.drawOrder = {"neck", "hair", "head", "mouth"};
    f.roles = {{"core", "neck"}, {"body", "neck"}, {"head", "head"}};
    return f;
}

// Keys of one animation, gathered by bone and slot.
class AnimationBuilder {
public:
    // Keeps a reference to the figure, which must outlive the builder.
    AnimationBuilder(const Figure& figure, float length) : figure_(figure), length_(length) {}

    // Stores degrees against seconds. The literal flag changes just the name the number is stored
    // under, "value" instead of "angle"; spin, roll and the rays of glow use it for turns that
    // don't come back. A second call for the same bone replaces the earlier keys instead of adding
    // to them.
    void rotate(const std::string& role, std::vector<std::pair<float, float>> keys, bool literal = false) {
        std::string bone = boneFor(role);
        if (bone.empty()) return;
        Json arr = Json::array();
        for (auto [t, a] : keys) arr.push_back({{"time", round2(t)}, {literal ? "value" : "angle", round2(a)}});
        bones_[bone]["rotate"] = arr;
    }
    void translate(const std::string& role, std::vector<std::array<float, 3>> keys) { xyKeys(role, "translate", keys); }
    void scale(const std::string& role, std::vector<std::array<float, 3>> keys) { xyKeys(role, "scale", keys); }
    void colour(const std::string& role, std::vector<std::pair<float, std::string>> keys) {
        std::string slot = boneFor(role);  // every drawn part's slot is named after its bone
        // A bone without a picture has no slot, so there is nothing to colour and the keys are
        // dropped.
        if (slot.empty() || std::find(figure_.drawOrder.begin(), figure_.drawOrder.end(), slot) == figure_.drawOrder.end())
            return;
        Json arr = Json::array();
        for (auto& [t, c] : keys) arr.push_back({{"time", round2(t)}, {"color", c}});
        slots_[slot]["color"] = arr;
    }

    // A hop brings its own root keys, which already end at the motion's length, and those are
    // kept. In other motions, or where the figure has no root role, the still keys are added here.
    Json build() {
        // A still root key at the end fixes the duration, whatever the figure had to skip.
        if (!bones_.contains("root") || !bones_["root"].contains("translate"))
            bones_["root"]["translate"] = Json::array({{{"time", 0}, {"x", 0}, {"y", 0}},
                                                       {{"time", round2(length_)}, {"x", 0}, {"y", 0}}});
        Json out = Json::object();
        Json bones = Json::object();
        // Bones are written in the figure's order rather than in the order the motion touched
        // them, which keeps the output steady when a motion's calls are rearranged.
        for (const Part& p : figure_.parts) {
            if (bones_.contains(p.name)) bones[p.name] = bones_[p.name];
        }
        out["bones"] = bones;
        if (!slots_.empty()) out["slots"] = slots_;
        return out;
    }

private:
    void xyKeys(const std::string& role, const char* timeline, const std::vector<std::array<float, 3>>& keys) {
        std::string bone = boneFor(role);
        if (bone.empty()) return;
        Json arr = Json::array();
        for (auto [t, x, y] : keys) arr.push_back({{"time", round2(t)}, {"x", round2(x)}, {"y", round2(y)}});
        bones_[bone][timeline] = arr;
    }
    // An empty result means that the figure doesn't have this role, and the callers then do
    // nothing.
    std::string boneFor(const std::string& role) const {
        auto it = figure_.roles.find(role);
        return it == figure_.roles.end() ? std::string() : it->second;
    }
    const Figure& figure_;
    float length_;
    Json bones_ = Json::object();
    Json slots_ = Json::object();
};

using Motion = std::function<void(AnimationBuilder&, float H)>;

void sway(AnimationBuilder& a, float) {
    a.rotate("body", {{0, 0}, {0.75f, 4}, {1.5f, 0}, {2.25f, -4}, {3, 0}});
    a.rotate("head", {{0, 0}, {0.75f, -3}, {1.5f, 0}, {2.25f, 3}, {3, 0}});
    a.rotate("rays", {{0, 0}, {1.5f, 6}, {3, 0}});
    a.rotate("wing_l", {{0, 0}, {1.5f, 8}, {3, 0}});
}

void blink(AnimationBuilder& a, float H) {
    sway(a, H);
    a.scale("head", {{{0, 1, 1}}, {{1.4f, 1, 1}}, {{1.5f, 1.05f, 0.8f}}, {{1.6f, 1, 1}}, {{3, 1, 1}}});
    a.rotate("arm_r", {{0, 0}, {0.5f, 25}, {1, 0}, {3, 0}});
}

// Eyes closing now and then, nothing else moving: a patient told to keep still.
void stillBlink(AnimationBuilder& a, float) {
    a.scale("head", {{{0, 1, 1}}, {{1.4f, 1, 1}}, {{1.5f, 1.03f, 0.9f}}, {{1.6f, 1, 1}}, {{3, 1, 1}}});
}

// A short flinch: the head shakes, the body jerks back, the arms come up.
void wince(AnimationBuilder& a, float) {
    a.rotate("head", {{0, 0}, {0.1f, 8}, {0.2f, -8}, {0.3f, 6}, {0.4f, -6}, {0.5f, 0}, {0.8f, 0}});
    // Two keys with the same value hold the pose between them, here from 0.1 to 0.5 seconds.
    a.rotate("body", {{0, 0}, {0.1f, -5}, {0.5f, -5}, {0.8f, 0}});
    a.rotate("arm_l", {{0, 0}, {0.15f, -35}, {0.6f, -35}, {0.8f, 0}});
    a.rotate("arm_r", {{0, 0}, {0.15f, 35}, {0.6f, 35}, {0.8f, 0}});
    a.scale("head", {{{0, 1, 1}}, {{0.1f, 1.04f, 0.94f}}, {{0.5f, 1.04f, 0.94f}}, {{0.8f, 1, 1}}});
}

// Builds on sway, which turns the head but doesn't scale it, so the squashing of the head runs
// alongside the sway. talkBlink relies on the same layering to add an arm.
void talk(AnimationBuilder& a, float H) {
    sway(a, H);
    std::vector<std::array<float, 3>> keys;
    for (int i = 0; i <= 15; ++i) keys.push_back({i * 0.2f, 1, i % 2 ? 0.92f : 1.0f});
    a.scale("head", keys);
}

void talkBlink(AnimationBuilder& a, float H) {
    talk(a, H);
    a.rotate("arm_l", {{0, 0}, {0.6f, -30}, {1.2f, 0}, {3, 0}});
}

// Makes a motion from an offset in thousandths of the height and a head angle. The values are
// captured by copy, because the function stored in the table outlives this call. With dx = -40 and
// a height of 500 the head moves 20 to the left, holds from 0.4 to 1.1 seconds and returns.
Motion look(float dx, float dy, float angle) {
    return [=](AnimationBuilder& a, float H) {
        float u = H / 1000.0f;
        a.translate("head", {{{0, 0, 0}}, {{0.4f, dx * u, dy * u}}, {{1.1f, dx * u, dy * u}}, {{1.5f, 0, 0}}});
        a.rotate("head", {{0, 0}, {0.4f, angle}, {1.1f, angle}, {1.5f, 0}});
        // The body gives a third of the turn; where the head hangs from it, the two add up, so 10
        // degrees become about 13.3.
        a.rotate("body", {{0, 0}, {0.4f, angle / 3}, {1.1f, angle / 3}, {1.5f, 0}});
    };
}

// Two bounces: up at 0.25 seconds, down at 0.5, up again at 0.75 and back at 1. With side 1 and a
// height of 1000 the peaks are at (60, 150) and the landing between them at (120, 0). A squat puts
// a 0.3 second crouch in front, which makes the 1.3 seconds listed for hop_down, so both must
// change together.
Motion hop(float side, bool squat) {
    return [=](AnimationBuilder& a, float H) {
        float up = H * 0.15f, x = side * H * 0.06f;
        float t0 = squat ? 0.3f : 0.0f;
        std::vector<std::array<float, 3>> keys = {{0, 0, 0}};
        if (squat) keys.push_back({t0, 0, -H * 0.06f});
        keys.push_back({t0 + 0.25f, x, up});
        keys.push_back({t0 + 0.5f, x * 2, 0});
        keys.push_back({t0 + 0.75f, x, up});
        keys.push_back({t0 + 1.0f, 0, 0});
        // The root carries the whole figure, so the hop is lost on a figure without a root role,
        // while the turn of the core below still applies.
        a.translate("root", keys);
        a.rotate("core", {{0, 0}, {t0 + 0.5f, side * 8}, {t0 + 1.0f, 0}});
        a.rotate("arm_l", {{0, 0}, {t0 + 0.25f, -140}, {t0 + 0.75f, -140}, {t0 + 1.0f, 0}});
        a.rotate("arm_r", {{0, 0}, {t0 + 0.25f, 140}, {t0 + 0.75f, 140}, {t0 + 1.0f, 0}});
        a.rotate("wing_l", {{0, 0}, {t0 + 0.25f, 30}, {t0 + 0.5f, -20}, {t0 + 0.75f, 30}, {t0 + 1.0f, 0}});
    };
}

void spin(AnimationBuilder& a, float) {
    // Steps of 120 degrees stay below half a turn, so the direction is clear between any two keys.
    // 360 ends in the same pose as 0.
    a.rotate("core", {{0, 0}, {0.3f, 120}, {0.6f, 240}, {0.9f, 360}}, true);
}

// Scaling the core also grows the parts that hang from it, while the tint belongs to a slot and
// colours the body's own picture alone.
void pulse(AnimationBuilder& a, float) {
    a.scale("core", {{{0, 1, 1}}, {{0.25f, 1.3f, 1.3f}}, {{0.5f, 0.9f, 0.9f}}, {{0.8f, 1, 1}}});
    a.colour("body", {{0, "ffffffff"}, {0.25f, "ffff80ff"}, {0.8f, "ffffffff"}});
}

// The wings beat in opposite directions, and the core rises by 5 percent of the height in the
// middle of the beat. A figure with arms instead of wings waves those, since the keys for missing
// roles are dropped.
void flap(AnimationBuilder& a, float H) {
    a.rotate("wing_l", {{0, 0}, {0.15f, 35}, {0.3f, 0}, {0.45f, -35}, {0.6f, 0}});
    a.rotate("wing_r", {{0, 0}, {0.15f, -35}, {0.3f, 0}, {0.45f, 35}, {0.6f, 0}});
    a.translate("core", {{{0, 0, 0}}, {{0.3f, 0, H * 0.05f}}, {{0.6f, 0, 0}}});
    a.rotate("arm_l", {{0, 0}, {0.3f, -60}, {0.6f, 0}});
    a.rotate("arm_r", {{0, 0}, {0.3f, 60}, {0.6f, 0}});
}

void roll(AnimationBuilder& a, float) {
    a.rotate("core", {{0, 0}, {1, 120}, {2, 240}, {3, 360}}, true);
}

void glow(AnimationBuilder& a, float) {
    // The rays repeat every 30 degrees, so a 30 degree turn loops without a jump.
    a.rotate("rays", {{0, 0}, {2, 30}}, true);
    // On the sun the rays hang from the disc, so they grow with it and its 3 degree rocking is
    // added to their turn. Scale and rocking return to their start after 2 seconds, together with
    // the end of the rays' step.
    a.scale("body", {{{0, 1, 1}}, {{1, 1.05f, 1.05f}}, {{2, 1, 1}}});
    a.rotate("body", {{0, 0}, {1, 3}, {2, 0}});
}

// The length must equal the time of the last key in fn, because build ends the still root keys
// there. A shorter value would no longer state the motion's duration.
struct MotionDef {
    const char* name;
    Motion fn;
    float length;
};

// These names are what may follow the colon in an anims item, and the results of defaultMotion
// must be among them.
const std::vector<MotionDef>& motions() {
    static const std::vector<MotionDef> all = {
        {"sway", sway, 3},
        {"blink", blink, 3},
        {"still_blink", stillBlink, 3},
        {"wince", wince, 0.8f},
        {"talk", talk, 3},
        {"talk_blink", talkBlink, 3},
        {"look_left", look(-40, 0, 10), 1.5f},
        {"look_right", look(40, 0, -10), 1.5f},
        {"look_up", look(0, 30, 0), 1.5f},
        {"look_down", look(0, -30, 0), 1.5f},
        {"hop", hop(0, false), 1},
        {"hop_left", hop(-1, false), 1},
        {"hop_right", hop(1, false), 1},
        {"hop_down", hop(0, true), 1.3f},
        {"spin", spin, 0.9f},
        {"pulse", pulse, 0.8f},
        {"flap", flap, 0.6f},
        {"roll", roll, 3},
        {"glow", glow, 2},
    };
    return all;
}

// Null for an unknown name, and also for the empty one that defaultMotion returns when it has no
// match.
const MotionDef* findMotion(const std::string& name) {
    for (const MotionDef& m : motions())
        if (name == m.name) return &m;
    return nullptr;
}

// Empty items are dropped, so ",a,,b" gives a and b, and a list of commas gives nothing. Spaces
// are kept as part of a name.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// "NAME@PART" or "NAME@PART:X:Y": a bone on a part, X and Y (thousandths of the height) from
// the part's picture centre. Without a part it sits on the root. (Commas separate the items.)
struct Placement {
    std::string name, part = "root";
    float dx = 0, dy = 0;
};

// "tear@head:10:-20" gives the name tear, the part head and the offsets 10 and -20. The name alone
// is enough, and so is name and part, but an offset needs both numbers. A part left empty after
// the @ is refused rather than taken as the root.
bool parsePlacement(const std::string& item, Placement& out) {
    out = Placement{};
    size_t at = item.find('@');
    out.name = item.substr(0, at);
    if (out.name.empty()) return false;
    if (at == std::string::npos) return true;
    std::string rest = item.substr(at + 1);
    size_t colon = rest.find(':');
    out.part = rest.substr(0, colon);
    if (out.part.empty()) return false;
    if (colon == std::string::npos) return true;
    std::string numbers = rest.substr(colon + 1);
    // Finds the colon between X and Y. A third number ends up in the text for Y and fails the
    // length test below.
    size_t comma = numbers.find(':');
    if (comma == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        std::string xs = numbers.substr(0, comma), ys = numbers.substr(comma + 1);
        out.dx = std::stof(xs, &a);
        out.dy = std::stof(ys, &b);
        if (a != xs.size() || b != ys.size()) return false;
    } catch (...) {
        return false;
    }
    // stof also reads "nan" and "inf", which would otherwise end up in the bone positions.
    return std::isfinite(out.dx) && std::isfinite(out.dy);
}

// A picture's place on the page in pixels, from the top left and without the gap around it.
struct Packed {
    int x = 0, y = 0, w = 0, h = 0;
};

// Shelf packing, tallest first; the page is at most 2048 wide.
void pack(const std::vector<std::pair<int, int>>& sizes, std::vector<Packed>& out, int& pageW, int& pageH) {
    // Sorts indices instead of the sizes, so each place can be stored under its input index. The
    // stable sort keeps equal heights in their given order, and the page comes out the same each
    // time.
    std::vector<size_t> order(sizes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int widest = 0, total = 0;
    for (auto [w, h] : sizes) {
        widest = std::max(widest, w);
        total += (w + 2) * (h + 2);
    }
    // The width aims at a page somewhat wider than high: a padded area of 250000 has the root 500
    // and gives 650. The lower limit leaves two pixels beside the widest picture. The upper limit
    // rises with that picture, since clamp needs its bounds in order. With no pictures the page is
    // 4 x 4.
    pageW = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(total)) * 1.3), widest + 4, std::max(2048, widest + 4));
    out.assign(sizes.size(), {});
    int x = 2, y = 2, shelf = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // With a page 100 wide, a picture of 40 at x = 60 would need 102, so it opens a new shelf.
        // It fits there whatever its width, thanks to the lower limit on the page width. The two
        // pixel gaps keep linear filtering from mixing in a neighbour's edge.
        if (x + w + 2 > pageW) {
            x = 2;
            y += shelf + 2;
            shelf = 0;
        }
        out[i] = {x, y, w, h};
        x += w + 2;
        shelf = std::max(shelf, h);
    }
    pageH = y + shelf + 2;
}

}  // namespace

const std::vector<std::string>& motionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const MotionDef& m : motions()) n.push_back(m.name);
        return n;
    }();
    return names;
}

// The match is exact and depends on case, which is why Idle_Eb and Idle_EB are both listed. An
// empty result tells makeSkeleton that the entry has to name the motion itself.
std::string defaultMotion(const std::string& n) {
    static const std::map<std::string, std::string> byName = {
        {"Idle", "sway"},          {"Idle_Eb", "blink"},          {"Idle_EB", "blink"},
        {"Idle_Lipsing", "talk"},  {"Idle_Lipsing_EB", "talk_blink"}, {"Idle_Left", "look_left"},
        {"Idle_Right", "look_right"}, {"Idle_Up", "look_up"},     {"Idle_Down", "look_down"},
        {"Happy", "hop"},          {"Happy_Left", "hop_left"},    {"Happy_Right", "hop_right"},
        {"Happy_Down", "hop_down"}, {"Tap1", "spin"},             {"Tap2", "pulse"},
        {"Fly", "flap"},           {"Idle_Round", "roll"},        {"Pain", "wince"},
    };
    auto it = byName.find(n);
    return it == byName.end() ? std::string() : it->second;
}

// Cuts each item at its colon, so "Walk:sway" promises Walk. Nothing is checked here; makeSkeleton
// refuses the bad items.
std::vector<std::string> promisedAnimations(const Entry& entry) {
    std::vector<std::string> out;
    for (const std::string& item : splitList(entry.get("anims"))) out.push_back(item.substr(0, item.find(':')));
    return out;
}

// Lists the extras first and then the eyes. The white behind an eye is a slot as well, but isn't
// listed.
std::vector<std::string> promisedExtras(const Entry& entry) {
    std::vector<std::string> out;
    for (const char* key : {"extras", "eyes"})
        for (const std::string& item : splitList(entry.get(key))) out.push_back(item.substr(0, item.find('@')));
    return out;
}

std::vector<std::string> promisedBones(const Entry& entry) {
    std::vector<std::string> out;
    for (const std::string& item : splitList(entry.get("bones"))) out.push_back(item.substr(0, item.find('@')));
    return out;
}

// The results are written at the very end, so after a failure out still holds what it held before,
// and why tells the reason.
bool makeSkeleton(const Entry& entry, eng::TextRenderer& text, SkeletonFiles& out, std::string& why) {
    float H = 1000;
    try {
        if (entry.has("height")) H = std::stof(entry.get("height"));
    } catch (...) {
        H = -1;
    }
    // Written as a negated range so that a NaN fails too, along with the -1 that stands for
    // unreadable text.
    if (!(H >= 40 && H <= 3000)) {
        why = "height must be a number from 40 to 3000";
        return false;
    }
    Rgba colour = colourForName(entry.name);
    if (entry.has("colour") && !parseColour(entry.get("colour"), colour)) {
        why = "colour must be #RRGGBB";
        return false;
    }
    std::string kind = entry.get("figure", "person");
    Figure fig;
    if (kind == "person") fig = person(H, colour, false);
    else if (kind == "balloon") fig = person(H, colour, true);
    else if (kind == "sun") fig = sun(H, colour);
    else if (kind == "bird") fig = bird(H, colour);
    else if (kind == "seated") fig = seated(H, colour);
    else if (kind == "head") fig = head(H, colour);
    else {
        why = "unknown figure '" + kind + "' (person, balloon, sun, bird, seated, head)";
        return false;
    }

    // The drawn figure beside its root, for a character whose place is its root while its body
    // stands to one side of it. Bones and extras given below are placed after the shift.
    if (entry.has("shift")) {
        Placement by;
        // Borrows the placement parser by putting a fixed name and part in front: "50:0" is read
        // as "shift@root:50:0". Both numbers are therefore required.
        if (!parsePlacement("shift@root:" + entry.get("shift"), by)) {
            why = "shift must be X:Y (thousandths of the height)";
            return false;
        }
        for (Part& p : fig.parts) {
            // Moving the direct children of the root is enough, because deeper parts follow their
            // parents; moving those as well would shift them twice. At a height of 500 a shift of
            // 100 moves them by 50.
            if (p.parent != "root") continue;
            p.x += by.dx * H / 1000.0f;
            p.y += by.dy * H / 1000.0f;
        }
    }

    // Named bones and slots the scenes look up. `extras` get a small marked picture, `eyes` a
    // white and a dark ball (a slot the scene swaps the ball picture into), `bones` nothing.
    for (const char* key : {"extras", "eyes", "bones"}) {
        const std::string list = key;
        for (const std::string& item : splitList(entry.get(list))) {
            Placement at;
            if (!parsePlacement(item, at)) {
                why = list + " item '" + item + "' must be NAME@PART or NAME@PART:X:Y";
                return false;
            }
            // The search covers parts added earlier in these loops too, so an eye may sit on an
            // extra, and a bone on either of them.
            auto host = std::find_if(fig.parts.begin(), fig.parts.end(), [&](const Part& p) { return p.name == at.part; });
            if (host == fig.parts.end()) {
                why = "extra '" + at.name + "' sits on unknown part '" + at.part + "'";
                return false;
            }
            auto clashes = [&](const std::string& n) {
                return std::any_of(fig.parts.begin(), fig.parts.end(), [&](const Part& p) { return p.name == n; });
            };
            const std::string white = at.name + "_white";
            // An eye takes two names, its own and the one for its white, and both must be free
            // because names double as slots and atlas regions.
            if (clashes(at.name) || (list == "eyes" && clashes(white))) {
                why = "extra '" + at.name + "' clashes with a part of the figure";
                return false;
            }
            // Offsets count from the centre of the host's picture, while the new bone is placed in
            // the host bone's space, so the picture's own offset is added first.
            const float x = host->ax + at.dx * H / 1000.0f, y = host->ay + at.dy * H / 1000.0f;
            // Copied before the additions below, because push_back may move the parts and leave
            // host pointing at freed memory.
            const std::string parent = host->name;
            if (list == "extras") {
                float side = H * 0.09f;
                // The colour comes from the extra's own name. Added at the end of the draw order,
                // it lies in front of the parts listed so far.
                fig.parts.push_back({at.name, parent, x, y, "star", side, side, 0, 0, colourForName(at.name)});
                fig.drawOrder.push_back(at.name);
            } else if (list == "eyes") {
                // The white has its own bone so that the ball, moved by the scene, slides over it.
                fig.parts.push_back({white, parent, x, y, "ellipse", H * 0.062f, H * 0.053f, 0, 0, {255, 255, 255, 255}, false});
                fig.parts.push_back({at.name, parent, x, y, "ellipse", H * 0.03f, H * 0.03f, 0, 0, {62, 39, 35, 255}, false});
                // The white goes in first so that the ball is drawn over it.
                fig.drawOrder.push_back(white);
                fig.drawOrder.push_back(at.name);
            } else {
                fig.parts.push_back({at.name, parent, x, y, "", 0, 0, 0, 0, colour});
            }
        }
    }

    std::vector<std::string> anims = splitList(entry.get("anims"));
    if (anims.empty()) {
        why = "anims=NAME,NAME... is required (the first is the default)";
        return false;
    }

    // Page: every drawn part's picture, packed.
    std::vector<const Part*> drawn;
    std::vector<std::pair<int, int>> sizes;
    for (const Part& p : fig.parts) {
        if (p.shape.empty()) continue;
        // Points into fig.parts, so no part may be added from here on. drawn, sizes and places
        // share one index.
        drawn.push_back(&p);
        // At a height of 40 the balloon's string is 0.4 wide and would round to nothing, hence the
        // minimum of one pixel.
        sizes.push_back({std::max(1, static_cast<int>(std::lround(p.w))), std::max(1, static_cast<int>(std::lround(p.h)))});
    }
    std::vector<Packed> places;
    int pageW = 0, pageH = 0;
    pack(sizes, places, pageW, pageH);
    Canvas page(pageW, pageH);
    std::ostringstream atlas;
    // The atlas finds its image by this name, so the page has to be saved under it: an entry
    // "chars/Girl" gives "Girl_page.png".
    const std::string pageName = entry.name.substr(entry.name.find_last_of('/') + 1) + "_page.png";
    atlas << "\n" << pageName << "\nsize: " << pageW << ", " << pageH
          << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Part& p = *drawn[i];
        const Packed& at = places[i];
        Canvas piece(at.w, at.h);
        LabelSpot spot;
        // Drawing also sets the spot, which printName reads next, so the order matters.
        drawShape(piece, p.shape, p.colour, {}, spot);
        if (p.label) printName(piece, p.name, spot, p.colour, text);
        page.over(piece.image(), at.x, at.y);
        // The region carries the part's name, by which the attachment of the same name finds it.
        // Original size equals packed size and the offset is zero, because the pictures aren't
        // trimmed.
        atlas << p.name << "\n  rotate: false\n  xy: " << at.x << ", " << at.y << "\n  size: " << at.w << ", " << at.h
              << "\n  orig: " << at.w << ", " << at.h << "\n  offset: 0, 0\n  index: -1\n";
    }

    Json root = Json::object();
    Json bones = Json::array();
    for (const Part& p : fig.parts) {
        Json b = {{"name", p.name}};
        // The root has no parent and gets no position, so it stays at the skeleton's origin.
        if (!p.parent.empty()) {
            b["parent"] = p.parent;
            b["x"] = round2(p.x);
            b["y"] = round2(p.y);
        }
        bones.push_back(b);
    }
    root["bones"] = bones;
    Json slots = Json::array();
    for (const std::string& s : fig.drawOrder) slots.push_back({{"name", s}, {"bone", s}, {"attachment", s}});
    root["slots"] = slots;
    Json skin = Json::object();
    for (const std::string& s : fig.drawOrder) {
        // Each name in the draw order belongs to a part, so the result is used without a test.
        // Parts added above enter both lists together.
        auto p = std::find_if(fig.parts.begin(), fig.parts.end(), [&](const Part& q) { return q.name == s; });
        skin[s][s] = {{"x", round2(p->ax)}, {"y", round2(p->ay)},
                      {"width", std::lround(p->w)}, {"height", std::lround(p->h)}};
    }
    // The JSON library reads a list holding one pair that starts with a string as an object, so
    // this is a single member named default.
    root["skins"] = {{"default", skin}};
    Json animations = Json::object();
    for (const std::string& item : anims) {
        size_t colon = item.find(':');
        std::string name = item.substr(0, colon);
        // An explicit motion after the colon wins: "Walk:sway" sways, "Happy" alone hops by the
        // default table, and "Walk" alone finds nothing and is refused below.
        std::string motion = colon == std::string::npos ? defaultMotion(name) : item.substr(colon + 1);
        const MotionDef* def = findMotion(motion);
        if (!def) {
            why = "animation '" + name + "' needs a motion: write " + name + ":MOTION";
            return false;
        }
        // Without this test the second one would silently replace the first.
        if (animations.contains(name)) {
            why = "animation '" + name + "' is listed twice";
            return false;
        }
        // A fresh builder for each animation, so that no keys carry over from the one before.
        AnimationBuilder builder(fig, def->length);
        def->fn(builder, H);
        animations[name] = builder.build();
    }
    root["animations"] = animations;

    out.json = root.dump(1) + "\n";
    out.atlas = atlas.str();
    out.page = page.take();
    return true;
}

}  // namespace pw::assets
