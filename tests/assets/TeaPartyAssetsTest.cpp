// The Tea Party's pictures and skeletons in the generated pack: the bones the girls hold their
// cups and plates on, the animations the party drives, and the sizes its hit tests depend on
// (a heap that cannot be swept off or a saucer that can never be picked is a fault of the
// pack, not of the scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "engine/render/ImageIO.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

const std::string kPack = PW_ASSETS;

struct Size2 {
    float w = 0, h = 0;
};

Size2 pictureSize(const std::string& name) {
    eng::Image img;
    EXPECT_TRUE(eng::loadPng(kPack + "/" + name, img)) << name;
    return {float(img.width), float(img.height)};
}

// A box by its centre and size (inclusive edges, as the scene's hit tests).
struct Box {
    float x, y, w, h;
    bool meets(const Box& o) const {
        return !(x + w / 2 < o.x - o.w / 2 || o.x + o.w / 2 < x - w / 2 || y + h / 2 < o.y - o.h / 2 ||
                 o.y + o.h / 2 < y - h / 2);
    }
    bool contains(float px, float py) const {
        return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
    }
};

Box boxOf(const std::string& picture, float x, float y, float scale = 1) {
    const Size2 s = pictureSize(picture);
    return {x, y, s.w * scale, s.h * scale};
}

TEST(TeaPartyAssets, SkeletonsHaveTheAnimationsAndBonesThePartyDrives) {
    struct Case {
        std::string base;
        std::vector<std::string> anims, bones;
    };
    const std::vector<std::string> girl = {"Idle", "Up", "Down", "Left", "Right", "Smile_EB"};
    const std::vector<Case> cases = {
        {"tea_party_girl_1", girl, {"bone10"}},
        {"tea_party_girl_2", girl, {"bone10", "bone7"}},
        {"tea_party_girl_3", girl, {"bone2", "bone10"}},
        {"sun", {"Idle_Round", "Happy", "Tap1", "Tap2", "Idle"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        auto data = pw::assets::loadPackSkeleton(kPack, c.base);
        ASSERT_TRUE(data);
        for (const std::string& a : c.anims) {
            ASSERT_TRUE(data->findAnimation(a)) << a;
            EXPECT_GT(data->animationDuration(a), 0.0f) << a;
        }
        for (const std::string& b : c.bones) EXPECT_GE(data->findBone(b), 0) << b;
    }
}

// A girl's cup must stand where the hints send it (her serve point) and her plate near it, in
// every pose she takes: the tea cup and the cake saucer are dropped by their boxes holding
// the held sprite's place.
TEST(TeaPartyAssets, TheGirlsHoldTheirCupsAndPlatesAtTheServePoints) {
    struct Held {
        std::string skeleton, bone;
        float nodeX, nodeY, scaleX, scaleY, offX, offY;
        float wantX, wantY;
    };
    const std::vector<Held> held = {
        {"tea_party_girl_1", "bone10", 3, 205, 0.34f, 0.34f, 10, 90, 202, 318},
        {"tea_party_girl_1", "bone10", 3, 205, 0.34f, 0.34f, 0, 80, 202, 318},
        {"tea_party_girl_2", "bone10", 214, 328, 0.29f, 0.29f, 0, 80, 459, 476},
        {"tea_party_girl_2", "bone7", 214, 328, 0.29f, 0.29f, 0, 160, 459, 476},
        {"tea_party_girl_3", "bone2", 994, 236, -0.33f, 0.33f, 0, 50, 905, 349},
        {"tea_party_girl_3", "bone10", 994, 236, -0.33f, 0.33f, 0, 170, 905, 349},
    };
    const Size2 cup = pictureSize("cupfilled.png");
    for (const Held& p : held) {
        SCOPED_TRACE(p.skeleton + " " + p.bone);
        auto data = pw::assets::loadPackSkeleton(kPack, p.skeleton);
        ASSERT_TRUE(data);
        for (const char* pose : {"Idle", "Up", "Down", "Left", "Right", "Smile_EB"}) {
            const eng::Animation* a = data->findAnimation(pose);
            ASSERT_TRUE(a) << pose;
            for (float t = 0; t <= a->duration(); t += a->duration() / 4) {
                eng::Skeleton sk(data);
                sk.setToSetupPose();
                a->apply(sk, t, false);
                sk.updateWorldTransform();
                eng::Bone* bone = sk.findBone(p.bone);
                ASSERT_TRUE(bone);
                const float x = p.nodeX + p.scaleX * (bone->worldX() + p.offX);
                const float y = p.nodeY + p.scaleY * (bone->worldY() + p.offY);
                // Within a quarter of a carried cup: the child aims at the serve point.
                EXPECT_NEAR(x, p.wantX, cup.w / 4) << pose << " at " << t;
                EXPECT_NEAR(y, p.wantY, cup.h / 4) << pose << " at " << t;
            }
        }
    }
}

TEST(TeaPartyAssets, TheStackLeavesTheLowerSaucersUntouchableOnlyWhereTheTopOneLies) {
    // The tray saucers at 1.2: the top saucer 3 must not cover the one below, or no test could
    // touch a lower saucer without touching the top one; and each mark must be reachable with
    // the saucer's box holding its centre.
    const Box top = boxOf("rakabi.png", 113, 145, 1.2f);
    const Box second = boxOf("rakabi.png", 113, 128, 1.2f);
    EXPECT_LT(second.y - second.h / 2, top.y - top.h / 2);
    EXPECT_TRUE(top.meets(second));
}

TEST(TeaPartyAssets, OneDropFillsOneMark) {
    // A cup overlapping one cup mark meets no other; a saucer holding one saucer mark's
    // centre holds no other; the jug at home does not meet its mark.
    const float cups[3][2] = {{290, 231}, {863, 202}, {375, 325}};
    const float saucers[3][2] = {{283, 208}, {855, 177}, {366, 302}};
    for (int i = 0; i < 3; ++i) {
        const Box cup = boxOf("cupfull.png", cups[i][0], cups[i][1]);
        const Box saucer = boxOf("rakabi.png", saucers[i][0], saucers[i][1], 1.3f);
        for (int j = 0; j < 3; ++j) {
            if (i == j) continue;
            EXPECT_FALSE(cup.meets(boxOf("cupfull.png", cups[j][0], cups[j][1]))) << i << " " << j;
            EXPECT_FALSE(saucer.contains(saucers[j][0], saucers[j][1])) << i << " " << j;
        }
    }
    EXPECT_FALSE(boxOf("Jug.png", 608, 449).meets(boxOf("Jug.png", 750, 402)));
}

TEST(TeaPartyAssets, TheGardenPicturesFitTheScreens) {
    // The backgrounds cover their screens; the broom at rest (540.4, 665.5, hanging from its
    // top middle) lies whole on the screen, where the child can touch it.
    const struct {
        const char* name;
        float w, h;
    } screens[] = {{"Garden_clean_Background.png", 1024, 768}, {"Garden_clean_Background-I5.png", 1136, 640},
                   {"Garden_clean_Sky.png", 1024, 768}, {"Sky.png", 1024, 768}};
    for (const auto& s : screens) {
        const Size2 got = pictureSize(s.name);
        EXPECT_EQ(got.w, s.w) << s.name;
        EXPECT_EQ(got.h, s.h) << s.name;
    }
    const Size2 broom = pictureSize("Broom-1.png");
    EXPECT_GE(665.5f - broom.h, 0);
    EXPECT_LE(540.4f + broom.w / 2, 1024);
    for (int i = 1; i <= 9; ++i) EXPECT_GT(pictureSize("Durt_Object " + std::to_string(i) + ".png").w, 0) << i;
}

}  // namespace
