// The desk clean-up's pictures, sounds and skeletons in the generated pack: every name the
// scene asks for, and the sizes its hit tests depend on (a task the child cannot finish, or a
// tap that lands on two things at once, is a fault of the pack, not the scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Files.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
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

std::vector<std::string> family(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// A box as the scene's hit tests see a sprite: its anchor point at its position, edges inclusive.
struct Box {
    float minX, minY, maxX, maxY;
    static Box of(const Size2& s, float x, float y, float scale = 1, float ax = 0.5f, float ay = 0.5f) {
        const float w = s.w * scale, h = s.h * scale;
        return {x - w * ax, y - h * ay, x - w * ax + w, y - h * ay + h};
    }
    bool contains(float px, float py) const { return px >= minX && px <= maxX && py >= minY && py <= maxY; }
    bool meets(const Box& o) const { return !(maxX < o.minX || o.maxX < minX || maxY < o.minY || o.maxY < minY); }
    bool onScreen() const { return meets({0, 0, 1024, 768}); }
};

struct Point {
    float x, y;
};

const Point kItems[7] = {{}, {436, 435}, {257, 349}, {672, 394}, {409, 301}, {327, 222}, {582, 522}};
const Point kMouths[4] = {{}, {915, 634}, {917, 440}, {919, 234}};
const Point kBins[4] = {{}, {919, 563}, {923, 366}, {922, 169}};

}  // namespace

TEST(DeskCleanUpAssets, PackHoldsEveryNameTheSceneAsks) {
    std::vector<std::string> names = {
        "DC_Main_Background.png", "DC_Main_BG-I5.png", "DC_Main_table_Shadow.png", "DC_Main_Table-1.png",
        "DC_Main_Table-2.png", "DC_Item1_Use_1.png", "DC_MainBrush.png", "DC_Zoom_DrawingTable_Small.png",
        "DC_Zoom_DrawingDrawer_Small.png", "DC_Main_SoapDust.png", "DC_MAin_tableColor1.png",
        "DC_MAin_tableColor2.png", "girl_1.json", "girl_1.atlas", "DC_Main_Dustbin-Shadow.png",
        "DC_Store-Room-BG-Ipad.png", "DC_Store-Room-BG-I5.png", "DC_SR_Tool1_S.png", "DC_SR_Tool4_S.png",
        "DC_SR_Tool5_S.png", "DC_SR_Tool6_S.png", "DC_SR_popup_Hand.png", "DC_Left_Hand.png", "DC_Right_Hand.png",
        "DC_Left_Gloves-hand.png", "DC_Right_Gloves-hand.png", "DC_SR_Plate.png", "DC_Left_Gloves.png",
        "DC_Right_Gloves.png", "CloseSelected.png", "Fly.json", "Fly.atlas", "DC_Zoom_Table-BG-Ipad.png",
        "DC_Zoom_Table-BG-I5.png", "DC_Zoom_DrawingTable.png", "DC_Zoom_Shovel.png", "DC_Zoom_Eraser on Table.png",
        "DC_Main_Tool_move4.png", "DC_Main_Tool5_Use.png", "DC_Main_Tool_move6.png", "DC_Main_Tool_move7.png",
        "gliter.plist", "DC_Zoom_Drawer-BG-Ipad.png", "DC_Zoom_Drawer-BG-I5.png", "DC_Zoom_DrawingDrawer.png",
        "DC_Main_BubbleonTable.png", "DC_Main_WaterDrops.png", "DC_Main_Big-Bubble.png", "earth_hidden.png",
        "shower.plist", "spongeBubbles.plist", "arrow1.png", "DC_Main_Yes.png", "DC_Main_Wrong.png",
        // voices and effects
        "AWW LOOK AT THE DESK IT LOOKS SO DIRTY LET'S CLEAN IT.mp3", "HELP HER FIND THE GLOVES .mp3",
        "PUT THE UNWANTED ITEM IN THE CORRECT DUST BIN .mp3", "NOW LET'S GET RID OF THIS BEES .mp3",
        "PICK UP A SHOVEL .mp3", "PICK THE COLOR STAINS .mp3", "ERASE THE DRAWING .mp3", "ERASE PROPERLY .mp3",
        "USE THE SPONGE TO CLEAN .mp3", "PICK A SHOWER .mp3", "CLEAN THE DESK PROPERLY .mp3", "WIPE THE DESK .mp3",
        "IT'S PAINTING TIME HAVE FUN .mp3", "POP ALL THE BUBBLES .mp3", "tap button.mp3", "put sound.mp3",
        "wrong tap.mp3", "put in dust bin.mp3", "dust bin close.mp3", "Bee Sound.mp3", "insect kill.mp3",
        "Shower.mp3",
    };
    for (auto f : {family("DC_Main_Dust", 1, 6, ".png"), family("DC_Main_Clay", 1, 3, ".png"),
                   family("DC_SR_Tool", 1, 6, ".png"), family("DC_SR_popup_Tool", 1, 6, ".png"),
                   family("DC_Main_DustBin", 1, 3, "_1.png"), family("DC_Main_DustBin", 1, 3, "_2.png"),
                   family("DC_Zoom_ClayTable", 1, 3, ".png"), family("DC_Zoom_ClayDrawer", 1, 3, ".png"),
                   family("DC_Main_Pen", 1, 5, ".png"), family("vocal_wrong", 1, 3, ".mp3"),
                   family("color", 1, 5, ".mp3"), family("bubble_", 1, 3, ".mp3")})
        names.insert(names.end(), f.begin(), f.end());
    for (const std::string& name : names) {
        std::string bytes;
        EXPECT_TRUE(pw::assets::readFile(kPack + "/" + name, bytes) && !bytes.empty()) << "missing: '" << name << "'";
    }
    for (const char* base : {"girl_1", "Fly"}) {
        auto data = pw::assets::loadPackSkeleton(kPack, base);
        ASSERT_TRUE(data) << base;
        EXPECT_FALSE(data->animations().empty()) << base << " needs an animation to play throughout";
    }
}

// The scoop brush (1.4 x) 160 below the finger and the check marks (0.5 x) are all
// "CloseSelected.png": the highest marks of the first scooping, at y 637, must be met with the
// finger at the screen's top edge.
TEST(DeskCleanUpAssets, ScoopBrushReachesTheHighestMarks) {
    const Size2 s = pictureSize("CloseSelected.png");
    EXPECT_GE(s.w, 31.0f);
    EXPECT_GE(s.h, 31.0f);
    const float brushTop = 768 - 160 + 1.4f * s.h / 2;
    EXPECT_GE(brushTop + 0.5f * s.h / 2, 637.0f);
}

// The grab spot (1.3 x "CloseSelected.png", 120 above the finger) finds an item when the item's
// centre lies in it: with the finger under an item, no other item of a lower number may lie
// in the spot too, or that one would be taken instead. Over a bin it covers that bin's mouth
// only, and each mouth lies inside its bin's top half, where the lid is.
TEST(DeskCleanUpAssets, GrabSpotTakesOneItemAndCoversOneBinMouth) {
    const Size2 marker = pictureSize("CloseSelected.png");
    for (int i = 1; i <= 6; ++i) {
        const Box spot = Box::of(marker, kItems[i].x, kItems[i].y, 1.3f);
        ASSERT_TRUE(spot.contains(kItems[i].x, kItems[i].y));
        for (int j = 1; j <= 6; ++j) {
            if (j != i) {
                EXPECT_FALSE(spot.contains(kItems[j].x, kItems[j].y)) << "item " << j << " in " << i << "'s spot";
            }
        }
    }
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE("bin " + std::to_string(j));
        const Box spot = Box::of(marker, kMouths[j].x, kMouths[j].y, 1.3f);
        for (int k = 1; k <= 3; ++k) {
            if (k != j) {
                EXPECT_FALSE(spot.contains(kMouths[k].x, kMouths[k].y));
            }
        }
        const Size2 bin = pictureSize("DC_Main_DustBin" + std::to_string(j) + "_1.png");
        const Box b = Box::of(bin, kBins[j].x, kBins[j].y);
        EXPECT_TRUE(b.contains(kMouths[j].x, kMouths[j].y));
        EXPECT_GE(kMouths[j].y, kBins[j].y);
        EXPECT_EQ(pictureSize("DC_Main_DustBin" + std::to_string(j) + "_2.png").w, bin.w) << "the open lid keeps the box";
    }
}

// A tap in the store room must land on one tool only: a tap on the right tool that also lay on
// another would shake that one as wrong.
TEST(DeskCleanUpAssets, StoreRoomToolsDoNotOverlap) {
    const Point at[7] = {{}, {828, 201}, {424, 179}, {181, 558}, {484, 427}, {840, 548}, {649, 378}};
    Box boxes[7];
    for (int n = 1; n <= 6; ++n) {
        const Size2 s = pictureSize("DC_SR_Tool" + std::to_string(n) + ".png");
        boxes[n] = Box::of(s, at[n].x, at[n].y, 1, 0.5f, n == 4 ? 0.0f : 0.5f);
        EXPECT_TRUE(boxes[n].onScreen());
    }
    for (int a = 1; a <= 6; ++a)
        for (int b = a + 1; b <= 6; ++b) EXPECT_FALSE(boxes[a].meets(boxes[b])) << "tools " << a << " and " << b;
}

// The gloves are dropped by the finger's point, the zones being rectangles of their own; the
// bare hands show inside them so the child sees where to go. The gloved hand of the sorting
// rests at (500, 51) at 0.7 with enough of it above the screen's bottom edge to be touched.
TEST(DeskCleanUpAssets, HandsSitInTheirDropZonesAndTheGlovedHandCanBeTouched) {
    const Box left = Box::of(pictureSize("DC_Left_Hand.png"), 430, 128);
    const Box right = Box::of(pictureSize("DC_Right_Hand.png"), 726, 128);
    EXPECT_TRUE(left.meets({350, 80, 450, 220}));
    EXPECT_TRUE(right.meets({700, 150, 780, 250}));
    const Box hand = Box::of(pictureSize("DC_Right_Gloves-hand.png"), 500, 51, 0.7f);
    EXPECT_GE(hand.maxY, 80.0f);
}

// Each pen is catchable only while it peeks in: its box at the peek point is on the screen,
// at its start point wholly off it.
TEST(DeskCleanUpAssets, PensShowOnlyWhilePeeking) {
    struct Pen {
        Point peek, exit;
    };
    const Pen pens[6] = {{},
                         {{905, 102}, {350, -300}},
                         {{125, 94}, {-350, -300}},
                         {{111, 506}, {-350, -300}},
                         {{902, 493}, {350, -300}},
                         {{578, 703}, {0, 400}}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE("pen " + std::to_string(i));
        const Size2 s = pictureSize("DC_Main_Pen" + std::to_string(i) + ".png");
        EXPECT_TRUE(Box::of(s, pens[i].peek.x, pens[i].peek.y).onScreen());
        EXPECT_FALSE(
            Box::of(s, pens[i].peek.x + pens[i].exit.x, pens[i].peek.y + pens[i].exit.y).onScreen());
    }
}

// The dirty desk top is what the opening tap hits and what is cleaned: it holds the six items.
TEST(DeskCleanUpAssets, DirtyDeskHoldsTheItemsToBin) {
    const Box desk = Box::of(pictureSize("DC_Main_Table-1.png"), 447, 254);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(desk.contains(kItems[i].x, kItems[i].y)) << "item " << i;
    EXPECT_EQ(pictureSize("DC_Main_Table-2.png").w, pictureSize("DC_Main_Table-1.png").w);
}
