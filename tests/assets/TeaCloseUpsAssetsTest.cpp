// The Tea Party close-ups' pictures and skeletons in the generated pack: the animations the
// close-ups and the ending play, and the sizes their hit tests depend on (a cup the kettle can
// never reach, or a knife that cuts at rest, is a fault of the pack, not of the scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "engine/render/ImageIO.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

const std::string kPack = PW_ASSETS;

struct Box {
    float x, y, w, h;  // centre and size; inclusive edges, as the scenes' hit tests
    bool meets(const Box& o) const {
        return !(x + w / 2 < o.x - o.w / 2 || o.x + o.w / 2 < x - w / 2 || y + h / 2 < o.y - o.h / 2 ||
                 o.y + o.h / 2 < y - h / 2);
    }
};

Box boxOf(const std::string& picture, float x, float y, float scale = 1) {
    eng::Image img;
    EXPECT_TRUE(eng::loadPng(kPack + "/" + picture, img)) << picture;
    return {x, y, float(img.width) * scale, float(img.height) * scale};
}

// A picture standing on its bottom edge (anchor (0.5, 0)).
Box standing(const std::string& picture, float x, float bottom, float scale) {
    Box b = boxOf(picture, x, bottom, scale);
    b.y = bottom + b.h / 2;
    return b;
}

TEST(TeaCloseUpsAssets, TheGirlsHaveTheAnimationsTheCloseUpsAndTheEndingPlay) {
    struct Case {
        std::string base;
        std::vector<std::string> anims;
    };
    const std::vector<Case> cases = {
        {"tea_party_girl_1", {"Idle", "Drink", "Happy", "Up", "Down", "Left", "Right", "Smile_EB"}},
        {"tea_party_girl_2", {"Happy"}},
        {"tea_party_girl_3", {"Idle", "Idle_EB", "Drink", "Eat", "Happy", "Smile_EB", "Up", "Down", "Left", "Right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        auto data = pw::assets::loadPackSkeleton(kPack, c.base);
        ASSERT_TRUE(data);
        for (const std::string& a : c.anims) {
            ASSERT_TRUE(data->findAnimation(a)) << a;
            EXPECT_GT(data->animationDuration(a), 0.0f) << a;
        }
    }
}

// The kettle's spout marker (3 x "Pink_Point.png", 250 left of and 90 below the finger) must
// reach each tea by itself, with the finger on the screen, and meet no tea at rest.
TEST(TeaCloseUpsAssets, TheSpoutReachesEachTeaAloneAndTheKettleRestsClearOfThem) {
    const Box teas[3] = {standing("ZoomView_TeaInCup.png", 385, 330, 0.5f), standing("ZoomView_TeaInCup.png", 199, 100, 0.5f),
                         standing("ZoomView_TeaInCup.png", 621, 98, 0.5f)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const Box spout = boxOf("Pink_Point.png", teas[i].x, teas[i].y, 3);
        const float fingerX = spout.x + 250, fingerY = spout.y + 90;
        EXPECT_LE(fingerX, 1024);
        EXPECT_LE(fingerY, 768);
        for (int j = 0; j < 3; ++j)
            if (j != i) {
                EXPECT_FALSE(spout.meets(teas[j])) << "reaches tea " << j + 1 << " too";
            }
    }
    const Box kettle = boxOf("ZoomView_Kitli.png", 833, 500);
    for (const Box& tea : teas) EXPECT_FALSE(kettle.meets(tea));
}

// The knife's tip at rest meets neither the cake nor a checkpoint, and both lines of
// checkpoints lie on the cake, so that the cut sound plays along them.
TEST(TeaCloseUpsAssets, TheKnifeRestsClearAndTheCheckpointsLieOnTheCake) {
    const Box cake = boxOf("Full-Cake.png", 545, 395);
    const Box tip = boxOf("close.png", 611, 670, 0.7f);
    EXPECT_FALSE(tip.meets(cake));
    const float points[10][2] = {{283, 451}, {465, 451}, {599, 451}, {701, 451}, {822, 456},
                                 {564, 578}, {584, 490}, {610, 388}, {633, 295}, {653, 212}};
    for (const auto& p : points) EXPECT_FALSE(tip.meets(boxOf("close.png", p[0], p[1]))) << p[0] << "," << p[1];
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(cake.meets(boxOf("close.png", points[i][0], points[i][1]))) << i + 1;
    // The knife is picked up by its picture at its home.
    const Box knife = boxOf("knife.png", 786, 668);
    EXPECT_GE(knife.w, 180) << "the tip works 180 left of the finger, at the knife's end";
}

// The spoon's tip (0.8 x "close.png") at rest meets neither the cake's area nor the mouth,
// and the two lie apart, so a scoop never feeds and a feed never scoops.
TEST(TeaCloseUpsAssets, TheSpoonRestsClearOfTheCakeAndTheMouth) {
    const Box area = boxOf("close.png", 600, 190, 3);
    const Box mouth = boxOf("close.png", 352, 247, 0.8f);
    const Box tip = boxOf("close.png", 745, 393, 0.8f);
    EXPECT_FALSE(tip.meets(area));
    EXPECT_FALSE(tip.meets(mouth));
    EXPECT_FALSE(area.meets(mouth));
}

// The two drinking cups do not overlap where they rest: a tap meets one cup only.
TEST(TeaCloseUpsAssets, TheDrinkingCupsRestApart) {
    EXPECT_FALSE(boxOf("ZoomView_Cup.png", 488, 200).meets(boxOf("ZoomView_Cup.png", 843, 464, 0.4f)));
}

}  // namespace
