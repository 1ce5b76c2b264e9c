// The Hospital level's pictures, sounds and skeletons in the generated pack: every name the
// scene asks for, the bones, slots and animations it drives, and the sizes its hit tests
// depend on (a treatment step the child cannot finish is a fault of the pack, not the scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Files.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

const std::string kPack = PW_ASSETS;

bool decode(const std::string& name, eng::Image& out) { return eng::loadPng(kPack + "/" + name, out); }

struct Size2 {
    float w = 0, h = 0;
};

// The size of a picture of the pack; a missing picture fails the calling test.
Size2 pictureSize(const std::string& name) {
    eng::Image img;
    EXPECT_TRUE(decode(name, img)) << name;
    return {float(img.width), float(img.height)};
}

eng::RefPtr<eng::SkeletonData> loadSkeleton(const std::string& base) { return pw::assets::loadPackSkeleton(kPack, base); }

std::vector<std::string> family(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// A box by its centre, as the scene's hit tests see a sprite (inclusive edges).
struct Box {
    float x, y, w, h;
    float minX() const { return x - w / 2; }
    float maxX() const { return x + w / 2; }
    float minY() const { return y - h / 2; }
    float maxY() const { return y + h / 2; }
    bool meets(const Box& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    bool contains(float px, float py) const { return px >= minX() && px <= maxX() && py >= minY() && py <= maxY(); }
};

// A sample rectangle given by its lower-left corner.
Box corner(float x, float y, float w, float h) { return {x + w / 2, y + h / 2, w, h}; }

const std::vector<Box> kLegSamples = [] {
    const float p[15][2] = {{677.694763f, 411.886017f}, {713.687134f, 418.857513f}, {729.575684f, 442.852448f},
                            {729.575684f, 471.792267f}, {724.711853f, 493.760620f}, {706.715637f, 500.732117f},
                            {683.693481f, 501.704865f}, {658.725769f, 497.732727f}, {647.701050f, 483.708679f},
                            {639.756836f, 452.823303f}, {639.756836f, 429.801147f}, {670.723267f, 455.822662f},
                            {699.744141f, 460.767578f}, {684.666260f, 442.852448f}, {720.658630f, 459.794800f}};
    std::vector<Box> out;
    for (auto& q : p) out.push_back(corner(q[0], q[1], 5, 1));
    return out;
}();

// In scene points while the face view is shown (the close-up layer at (0, -560)).
const std::vector<Box> kFaceSamples = [] {
    const float p[15][2] = {{489.139954f, 265.160217f}, {506.974030f, 265.160217f}, {519.944275f, 265.160217f},
                            {547.019653f, 264.106384f}, {490.112732f, 246.191254f}, {516.053223f, 246.191254f},
                            {537.940491f, 239.138702f}, {555.936646f, 239.138702f}, {490.112732f, 223.169098f},
                            {512.0f, 215.224823f},      {523.024719f, 200.227997f}, {544.911987f, 187.257751f},
                            {562.908142f, 207.199493f}, {536.967712f, 220.169724f}, {546.046875f, 234.193787f}};
    std::vector<Box> out;
    for (auto& q : p) out.push_back(corner(q[0], q[1], 1, 1));
    return out;
}();

constexpr float kLegTargetX = 687.746704f, kLegTargetY = 468.792908f;
constexpr float kFaceTargetX = 515.080444f, kFaceTargetY = 219.196960f;
constexpr float kFaceViewShift = 560;  // close-up layer y in the face view is -560

// Whether some finger position puts the tool's test box on the target and the eraser box
// on the sample at once, with `slack` points to spare on each axis (a wipe moves, and the
// eraser ends a stamp run a point or so behind the finger). Boxes are axis-aligned, so each
// axis is an interval question of its own.
struct Reach {
    float testDx, testDy, testW, testH;  // the tool's test box relative to the finger
    float eraseDx, eraseDy, eraseW, eraseH;
};

bool reaches(const Reach& r, const Box& target, const Box& sample, float slack) {
    auto axis = [&](float testOff, float testSize, float targetC, float targetSize, float eraseOff, float eraseSize,
                    float sampleMin, float sampleMax) {
        // finger f: |f + testOff - targetC| <= (testSize + targetSize) / 2
        float lo1 = targetC - testOff - (testSize + targetSize) / 2, hi1 = targetC - testOff + (testSize + targetSize) / 2;
        // eraser [f + eraseOff - e/2, f + eraseOff + e/2] meets [sampleMin, sampleMax]
        float lo2 = sampleMin - eraseSize / 2 - eraseOff, hi2 = sampleMax + eraseSize / 2 - eraseOff;
        return std::min(hi1, hi2) - std::max(lo1, lo2) >= slack;
    };
    return axis(r.testDx, r.testW, target.x, target.w, r.eraseDx, r.eraseW, sample.minX(), sample.maxX()) &&
           axis(r.testDy, r.testH, target.y, target.h, r.eraseDy, r.eraseH, sample.minY(), sample.maxY());
}

}  // namespace

TEST(HospitalAssets, PackHoldsEveryNameTheLevelAsks) {
    std::vector<std::string> names = {
        // treatment
        "Dress_up_BG-Ipad.png", "Dress_up_BG-I5.png", "P2_docter_BG-Ipad.png", "CloseNormal.png", "Indication2.png",
        "p2_Plate.png", "Plucker-Open.png", "Plucker-Closed-joint.png", "Ointment-Bottle-Blue.png",
        "Ointment-Bottle-Blue_use.png", "clean_Cotton.png", "tube.png", "fascia.png", "bandaid-on-Plate.png",
        "bandaid-on-Face.png", "Common_Indication_Hand.png", "P2_docter_Chair.png", "Fascia-on-Leg.png", "arrow1.png",
        "Ointment-on-Leg-Blue.png", "Ointment-on-Leg-Purple.png", "Dumy_LEG_R.png", "Lag_Injury-1.png",
        "Lag_Injury-2.png", "Injury-on-Face-1.png", "Injury-on-Face-2.png", "Ointment-Purple-on-face.png",
        "Ointment-blue-on-Face.png", "Face_new.png", "Injured_girl.json", "Injured_girl.atlas",
        "REMOVE THE THORNS .mp3", "APPLY SOME OINTMENT .mp3", "USE COTTON .mp3", "APPLY SOME CREAM .mp3",
        "PUT A BANDAGE .mp3", "NOW PUT A BANDAGE .mp3", "THIS WILL REALLY HELP HER .mp3",
        "SHE FELL DOWN WHILE PLAYING LET'S HELP HER.mp3", "LEVEL SCREEN.mp3", "tap button.mp3", "Girl_Pain2.mp3",
        "plucker pick.mp3", "put in plate.mp3", "Girl_Happy2.mp3", "bandage tape.mp3", "Girl_Happy.mp3",
        "liquid Drop.mp3", "Girl_Wonder.mp3", "cotton rub.mp3", "Girl_Wonder2.mp3", "cream.mp3",
        // dress-up
        "Girl_DRESSUP.json", "Girl_DRESSUP.atlas", "Character-Shadow.png", "Skateboard-Shadow.png",
        "use_sckateDefualt.png", "dressup_Body.png", "use_dress_Dfault.png", "Use_lolipop_Default.png", "Camera.png",
        "use_CapDefualt.png", "Left_Panel.png", "Panel_Up_btn.png", "Panel_Down_btn.png", "L_Eye_BAll.png",
        "R_Eye_Ball.png", "Sparkle lollipop.mp3", "Sparkle Skat board.mp3", "Sparkle Cap.mp3", "Sparkle Dress.mp3",
        "Girl_Sad.mp3",
    };
    for (auto f : {family("branch_", 1, 4, ".png"), family("Left_panel_item", 1, 4, ".png"),
                   family("Tumb_Lolipop", 1, 8, ".png"), family("Tumb_skate", 1, 4, ".png"),
                   family("Tumb_cap", 1, 8, ".png"), family("Thumb_dress", 1, 8, ".png"),
                   family("Use_lolipop", 1, 8, ".png"), family("use_sckate", 1, 4, ".png"),
                   family("use_Cap", 1, 8, ".png"), family("use_dress", 1, 8, ".png")})
        names.insert(names.end(), f.begin(), f.end());

    for (const std::string& name : names) {
        std::string bytes;
        EXPECT_TRUE(pw::assets::readFile(kPack + "/" + name, bytes) && !bytes.empty()) << "missing: '" << name << "'";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            eng::Image img;
            EXPECT_TRUE(decode(name, img)) << "not a picture: '" << name << "'";
        }
    }
}

TEST(HospitalAssets, SkeletonsHaveTheBonesSlotsAndAnimationsTheSceneDrives) {
    struct Case {
        std::string base;
        std::vector<std::string> anims, bones, eyeSlots;
    };
    const std::vector<Case> cases = {
        {"Injured_girl", {"Idle_No_movement_EB", "Pain", "Happy"}, {"LEG_R", "Injury"}, {}},
        {"Girl_DRESSUP",
         {"Idle_Eb", "Happy_Down", "Happy_Left", "Happy_Right", "Idle_Left", "Idle_Right", "Idle_Up"},
         {"L_Eye_BAll", "R_Eye_Ball", "Cap"},
         {"L_Eye_BAll", "R_Eye_Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        auto data = loadSkeleton(c.base);
        ASSERT_TRUE(data);
        for (const std::string& a : c.anims) {
            ASSERT_TRUE(data->findAnimation(a)) << a;
            EXPECT_GT(data->animationDuration(a), 0.0f) << a;
        }
        for (const std::string& b : c.bones) EXPECT_GE(data->findBone(b), 0) << b;
        // The eye swap puts its picture where the slot's attachment is: the slot must show one
        // at rest, centred on its own bone, so the ball is drawn where the bone is.
        for (const std::string& s : c.eyeSlots) {
            int slot = data->findSlot(s);
            ASSERT_GE(slot, 0) << s;
            const eng::SlotData& sd = data->slots()[slot];
            EXPECT_EQ(data->bones()[sd.bone].name, s);
            ASSERT_FALSE(sd.attachmentName.empty()) << s;
            auto att = data->attachment(slot, sd.attachmentName);
            ASSERT_TRUE(att) << s;
            EXPECT_FLOAT_EQ(att->x(), 0.0f);
            EXPECT_FLOAT_EQ(att->y(), 0.0f);
        }
    }
}

// Where the scene puts things on the girls, in the layer's design points: a skeleton point p
// lands at position + scale * p.
TEST(HospitalAssets, PinnedPicturesLandOnTheGirlsWhereTheSceneExpectsThem) {
    struct Pin {
        std::string skeleton, bone;
        float nodeX, nodeY, nodeScale, offX, offY;  // node placement; the picture's offset from the bone
        float wantX, wantY, tolerance;
    };
    const std::vector<Pin> pins = {
        // leg cream on the knee scrapes (around the leg ointment at (681.7, 459.8))
        {"Injured_girl", "LEG_R", 645.861938f, -220, 0.9f, 0, -80, 690, 458, 15},
        // plaster over the face scrapes (516.9, 790.3) and (516.9, 810)
        {"Injured_girl", "Injury", 645.861938f, -220, 0.9f, 0, -25, 516.9f, 800, 12},
        // cap on the head, at its flight target
        {"Girl_DRESSUP", "Cap", 533.887268f, 392.917023f, 0.85f, 10, -20, 512.972778f, 625.489563f, 6},
    };
    for (const Pin& p : pins) {
        SCOPED_TRACE(p.skeleton + " " + p.bone);
        auto data = loadSkeleton(p.skeleton);
        ASSERT_TRUE(data);
        eng::Skeleton sk(data);
        sk.setToSetupPose();
        sk.updateWorldTransform();
        eng::Bone* bone = sk.findBone(p.bone);
        ASSERT_TRUE(bone);
        float x = p.nodeX + p.nodeScale * (bone->worldX() + p.offX);
        float y = p.nodeY + p.nodeScale * (bone->worldY() + p.offY);
        EXPECT_NEAR(x, p.wantX, p.tolerance);
        EXPECT_NEAR(y, p.wantY, p.tolerance);
    }

    // The eyes: two apart, left one on the left, both inside the head's box.
    auto data = loadSkeleton("Girl_DRESSUP");
    ASSERT_TRUE(data);
    eng::Skeleton sk(data);
    sk.setToSetupPose();
    sk.updateWorldTransform();
    eng::Bone* l = sk.findBone("L_Eye_BAll");
    eng::Bone* r = sk.findBone("R_Eye_Ball");
    ASSERT_TRUE(l && r);
    EXPECT_LT(l->worldX() + 40, r->worldX());
    EXPECT_NEAR(l->worldY(), r->worldY(), 1.0f);
    eng::Rect box = sk.bounds();
    for (eng::Bone* e : {l, r}) EXPECT_TRUE(box.containsPoint({e->worldX(), e->worldY()}));
}

// The tap that starts the treatment tests the girl marker's point against the girl's box in
// the close-up layer's space, whatever pose her idle animation is in.
TEST(HospitalAssets, InjuredGirlsBoxHoldsTheMarkerPoint) {
    auto data = loadSkeleton("Injured_girl");
    ASSERT_TRUE(data);
    const eng::Animation* idle = data->findAnimation("Idle_No_movement_EB");
    ASSERT_TRUE(idle);
    eng::Skeleton sk(data);
    for (float t : {-1.0f, 0.0f, 0.75f, 1.5f, 2.25f}) {
        SCOPED_TRACE(t);
        sk.setToSetupPose();
        if (t >= 0) idle->apply(sk, t, true);
        sk.updateWorldTransform();
        eng::Rect b = sk.bounds();
        eng::Rect layer(645.861938f + 0.9f * b.minX(), -220 + 0.9f * b.minY(), 0.9f * b.size.width,
                        0.9f * b.size.height);
        EXPECT_TRUE(layer.containsPoint({601.818848f, 327.984802f}))
            << layer.minX() << ".." << layer.maxX() << " x " << layer.minY() << ".." << layer.maxY();
        // ...and she fills the leg view: her leg reaches the bottom, her head the face view.
        EXPECT_LE(layer.minY(), 0.0f);
        EXPECT_GE(layer.maxY(), 219.196960f + kFaceViewShift);
    }
}

TEST(HospitalAssets, EraserAndMarkersReachEverySampleWhileTheToolMeetsItsTarget) {
    const Size2 s = pictureSize("CloseNormal.png");
    const Size2 cotton = pictureSize("clean_Cotton.png");
    const Box leg{kLegTargetX, kLegTargetY, s.w, s.h};
    const Box face{kFaceTargetX, kFaceTargetY, s.w, s.h};
    struct Case {
        const char* what;
        Reach reach;
        const Box* target;
        const std::vector<Box>* samples;
    };
    const std::vector<Case> cases = {
        // tube: nozzle marker at 1.5 x at finger + (170, 0), eraser at finger + (200, 15)
        {"tube on the leg", {170, 0, 1.5f * s.w, 1.5f * s.h, 200, 15, s.w, s.h}, &leg, &kLegSamples},
        // cotton: tested itself at finger + (0, 70), eraser at finger + (0, 60)
        {"cotton on the leg", {0, 70, cotton.w, cotton.h, 0, 60, s.w, s.h}, &leg, &kLegSamples},
        // cotton on the face: a second eraser-sized marker at finger + (0, 60), scene points
        {"cotton on the face", {0, 70, cotton.w, cotton.h, 0, 60, s.w, s.h}, &face, &kFaceSamples},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.samples->size(); ++i)
            EXPECT_TRUE(reaches(c.reach, *c.target, (*c.samples)[i], 2.0f)) << c.what << ": sample " << i + 1;
    }

    // No single place of the eraser meets all samples of a part: finishing needs a wipe.
    for (const auto* samples : {&kLegSamples, &kFaceSamples}) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Box& b : *samples) {
            x0 = std::min(x0, b.maxX());
            x1 = std::max(x1, b.minX());
            y0 = std::min(y0, b.maxY());
            y1 = std::max(y1, b.minY());
        }
        EXPECT_TRUE(x1 - x0 > s.w || y1 - y0 > s.h) << "spread " << x1 - x0 << " x " << y1 - y0;
    }
}

TEST(HospitalAssets, PluckerTipGripsOneThornAtATimeAndDropsOnThePlate) {
    const Size2 s = pictureSize("CloseNormal.png");
    const float thorns[4][2] = {{699.744141f, 490.761230f}, {737.682068f, 463.766937f},
                                {644.782776f, 471.792267f}, {650.781494f, 423.883484f}};
    // A tip centred on one thorn point meets that point only (a zero-size box is a point).
    for (int i = 0; i < 4; ++i) {
        Box tip{thorns[i][0], thorns[i][1], s.w, s.h};
        for (int j = 0; j < 4; ++j) {
            Box point{thorns[j][0], thorns[j][1], 0, 0};
            EXPECT_EQ(tip.meets(point), i == j) << "tip on thorn " << i + 1 << ", thorn " << j + 1;
        }
    }
    // The plate, once slid in at (173.6, 244.2), holds the tools at rest and the dropped thorns.
    const Size2 p = pictureSize("p2_Plate.png");
    const Box plate{173.639008f, 244.164658f, p.w, p.h};
    const float onPlate[][2] = {{238.490189f, 283.075378f}, {228.438248f, 346.953766f}, {252.433182f, 307.070312f},
                                {251.460419f, 300.098785f}, {235.409760f, 321.986053f}, {242.381256f, 280.075989f},
                                {249.352753f, 285.101959f}, {160, 285.101959f},         {300, 285.101959f}};
    for (auto& q : onPlate) EXPECT_TRUE(plate.contains(q[0], q[1])) << q[0] << ", " << q[1];
    EXPECT_GE(plate.minX(), 0.0f);  // fully on screen, so the child can reach every part of it
}

TEST(HospitalAssets, BottleReachesTheWholeLegOintmentThatCoversTheSamples) {
    const Size2 s = pictureSize("CloseNormal.png");
    const Size2 o = pictureSize("Ointment-on-Leg-Purple.png");
    const Box ointment{681.747925f, 459.794800f, 0.8f * o.w, 0.8f * o.h};
    for (const Box& b : kLegSamples)
        EXPECT_TRUE(ointment.contains(b.minX(), b.minY()) && ointment.contains(b.maxX(), b.maxY()));
    // The nozzle (finger + (170, 60)) meets the ointment's box; the eraser (finger + (120, 60))
    // is 50 left of it. Every edge of the ointment must be erasable from a counted move.
    const float reachRight = ointment.maxX() + s.w / 2 - 50 + s.w / 2;
    const float reachLeft = ointment.minX() - s.w / 2 - 50 - s.w / 2;
    EXPECT_GE(reachRight, ointment.maxX());
    EXPECT_LE(reachLeft, ointment.minX());
}

// The cover pictures are drawn into canvases and erased to show what lies under them: they
// must be opaque skin over the treated area and clear where they would hide anything else.
TEST(HospitalAssets, CoversAreOpaqueSkinOverTheTreatedAreasOnly) {
    struct Cover {
        const char* name;
        float x, y, sx, sy;  // placement in the close-up layer
        std::vector<std::pair<float, float>> opaque, clear;
    };
    std::vector<std::pair<float, float>> legPoints, facePoints;
    for (const Box& b : kLegSamples) legPoints.push_back({b.x, b.y});
    for (const Box& b : kFaceSamples) facePoints.push_back({b.x, b.y + kFaceViewShift});
    const std::vector<Cover> covers = {
        // clear over her other leg and over the skirt above the hem
        {"Dumy_LEG_R.png", 650.781494f, 263.133636f, 0.9f, 0.85f, legPoints, {{560, 275}, {690, 535}}},
        {"Face_new.png", 523, 795, 0.7f, 0.7f, facePoints, {}},
    };
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        eng::Image img;
        ASSERT_TRUE(decode(c.name, img));
        auto pixel = [&](float lx, float ly) -> uint32_t {
            int px = int((lx - c.x) / c.sx + img.width / 2.0f);
            int py = int(img.height / 2.0f - (ly - c.y) / c.sy);  // rows run top down
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) return 0;
            return img.pixels[size_t(py) * img.width + px];
        };
        for (auto [x, y] : c.opaque) {
            uint32_t v = pixel(x, y);
            EXPECT_EQ(v >> 24, 255u) << "at " << x << ", " << y;
            int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            EXPECT_TRUE(r > g && g > b && r > 200) << "not skin at " << x << ", " << y;  // warm and light
        }
        for (auto [x, y] : c.clear) EXPECT_EQ(pixel(x, y) >> 24, 0u) << "at " << x << ", " << y;
    }

    // What the covers hide: purple ointment, blue cream.
    struct Paint {
        const char* name;
        bool blue;
    };
    for (Paint p : {Paint{"Ointment-on-Leg-Purple.png", false}, Paint{"Ointment-Purple-on-face.png", false},
                    Paint{"Ointment-on-Leg-Blue.png", true}, Paint{"Ointment-blue-on-Face.png", true}}) {
        eng::Image img;
        ASSERT_TRUE(decode(p.name, img)) << p.name;
        uint32_t v = img.pixels[size_t(img.height / 2) * img.width + img.width / 4];
        int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
        EXPECT_EQ(v >> 24, 255u) << p.name;
        if (p.blue) EXPECT_TRUE(b > r + 60 && b > g) << p.name;
        else EXPECT_TRUE(r > g + 40 && b > g + 40) << p.name;
    }
}
