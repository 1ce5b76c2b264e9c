// The sandwich and lunch-box scenes in the generated pack: every name they ask for, and the
// sizes their drops and taps depend on (a piece that cannot be picked alone, a target no piece
// can reach, a slice the sauce sound never meets, a copy born outside its band).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/Files.h"
#include "engine/render/ImageIO.h"

namespace {

const std::string kPack = PW_ASSETS;

struct Box {
    float x, y, w, h;
    bool contains(float px, float py) const {
        return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
    }
    bool meets(const Box& o) const {
        return !(x + w / 2 < o.x - o.w / 2 || o.x + o.w / 2 < x - w / 2 || y + h / 2 < o.y - o.h / 2 ||
                 o.y + o.h / 2 < y - h / 2);
    }
};

Box boxOf(const std::string& picture, float x, float y, float sx = 1, float sy = 1) {
    eng::Image img;
    EXPECT_TRUE(eng::loadPng(kPack + "/" + picture, img)) << picture;
    return {x, y, float(img.width) * sx, float(img.height) * sy};
}

struct Pt {
    float x, y;
};

const Pt kSlices[2] = {{187, 228}, {449, 289}};
const Pt kSliceMarkers[2] = {{187, 248}, {449, 309}};
const Pt kSpots[4] = {{106, 260}, {232, 239}, {364, 320}, {511, 297}};
const Pt kSpotRest[4] = {{783, 384}, {785, 353}, {860, 388}, {861, 360}};
const Pt kSauceMarkers[21] = {{104, 279}, {133, 218}, {239, 228}, {221, 292}, {365, 328}, {395, 276}, {508, 288},
                              {486, 345}, {112, 257}, {120, 241}, {170, 224}, {201, 228}, {236, 257}, {183, 289},
                              {150, 280}, {377, 296}, {429, 277}, {472, 283}, {500, 317}, {449, 340}, {405, 333}};

// For a kind whose rest points overlap: some point picks piece i and no piece before it
// (pieces are tried in number order), inside the screen.
bool pickedAlone(const std::vector<Box>& pieces, size_t i) {
    const Box& b = pieces[i];
    for (float fy = b.y - b.h / 2; fy <= b.y + b.h / 2; fy += 2)
        for (float fx = b.x - b.w / 2; fx <= b.x + b.w / 2; fx += 2) {
            if (fx < 0 || fx > 1024 || fy < 0 || fy > 768) continue;
            bool earlier = false;
            for (size_t j = 0; j < i; ++j) earlier = earlier || pieces[j].contains(fx, fy);
            if (!earlier) return true;
        }
    return false;
}

}  // namespace

TEST(KitchenSecondHalfAssets, PackHoldsEveryNameTheSandwichAndLunchBoxAsk) {
    std::vector<std::string> names = {
        "Kitchen_Background.png", "Kitchen_Background-iphone.png", "Kitchen_Table.png", "Kitchen_Table-iphone.png",
        "Kitchen_Plate_1.png", "Kitchen_Plate_2.png", "Kitchen_Bread.png", "Kitchen_butter.png", "Kitche_Cabbage.png",
        "Kichen_Tomato.png", "Kichen_Onion.png", "Kichen_Peri_1.png", "Kichen_Peri_2.png", "Garnished.plist",
        "Garnish.png", "Kichen_Souce_1.png", "Kichen_Souce_2.png", "ImgSouce.png", "DC_MainBrush.png", "close.png",
        "Cheese_img.png", "Up_Part_Bread.png", "Common_Indication_Hand.png", "arrow1.png", "WOW .mp3",
        "FANTASTIC .mp3", "SUPER .mp3", "THAT'S GREAT .mp3", "YOU DOING FINE WELL DONE .mp3", "SUPER JOB .mp3",
        "YUMMY .mp3", "DELICIOUS .mp3", "tap button.mp3", "bottle shake.mp3", "sauce spread.mp3",
        "PUT THE CHEESE SLICE .mp3",
        // lunch box
        "KV_BC_Background.png", "KV_BC_Background-iphone.png", "KV_FN_Table.png", "KV_FN_Table-iphone.png",
        "KV_DV_Bag_Shadow.png", "KV_DV_Bag.png", "KV_DV_Sandwich.png", "KV_DV_Bag_Down.png", "KV_DV_Panel.png",
        "DC_Panel_Button.png", "Panel_Up_btn.png", "Panel_Down_btn.png", "setting_Delete.png", "Camera.png",
        "Tool_Completion_Particle.plist", "sparkle for sticker.mp3", "other button.mp3",
        "PUT SOME MORE THINGS IN THE LUNCH BOX .mp3", "THE LUNCH BOX IS READY GREAT JOB .mp3",
    };
    for (int n = 1; n <= 11; ++n) {
        names.push_back("KV_DV_Ojects_" + std::to_string(n) + ".png");
        names.push_back("KV_DV_bigOjects_" + std::to_string(n) + ".png");
    }
    for (const std::string& name : names) {
        std::string bytes;
        EXPECT_TRUE(pw::assets::readFile(kPack + "/" + name, bytes) && !bytes.empty()) << "missing: '" << name << "'";
    }
}

TEST(KitchenSecondHalfAssets, EachRestingPieceCanBePickedAlone) {
    struct Kind {
        const char* picture;
        std::vector<Pt> rest;
    };
    const Kind kinds[] = {
        {"Kitche_Cabbage.png", {{844, 386}, {860, 338}}},
        {"Kichen_Tomato.png", {kSpotRest, kSpotRest + 4}},
        {"Kichen_Onion.png", {kSpotRest, kSpotRest + 4}},
        {"Cheese_img.png", {{869, 385}, {877, 324}}},
        {"Up_Part_Bread.png", {{867, 381}, {868, 418}}},
    };
    for (const Kind& k : kinds) {
        std::vector<Box> boxes;
        for (const Pt& p : k.rest) boxes.push_back(boxOf(k.picture, p.x, p.y));
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_TRUE(pickedAlone(boxes, i)) << k.picture << " " << i + 1;
    }
}

TEST(KitchenSecondHalfAssets, APieceOverOneTargetMeetsNoOther) {
    // Tomatoes and onions ride 50 above the finger onto the spots, tested in order: a piece put
    // on spot k must not also meet an earlier spot, or it could never reach spot k.
    for (const char* picture : {"Kichen_Tomato.png", "Kichen_Onion.png"})
        for (int k = 0; k < 4; ++k) {
            const Box piece = boxOf(picture, kSpots[k].x, kSpots[k].y);
            for (int j = 0; j < 4; ++j) {
                const Box spot = boxOf("close.png", kSpots[j].x, kSpots[j].y);
                EXPECT_EQ(piece.meets(spot), j == k) << picture << " on spot " << k + 1 << ", spot " << j + 1;
            }
        }
    // The leaf, cheese and top slices tested against slice 1 first: one over slice 2 must
    // leave slice 1's marker alone.
    for (const char* picture : {"Kitche_Cabbage.png", "Cheese_img.png", "Up_Part_Bread.png"}) {
        const Box piece = boxOf(picture, kSliceMarkers[1].x, kSliceMarkers[1].y);
        EXPECT_FALSE(piece.meets(boxOf("close.png", kSliceMarkers[0].x, kSliceMarkers[0].y))) << picture;
    }
}

TEST(KitchenSecondHalfAssets, TheSlicesHoldTheirSauceMarkersAndTheStampsReachThem) {
    // Markers 0-3 and 8-14 lie on slice 1, the rest on slice 2; the eraser (2 x) over a marker
    // is over its slice, so the sauce sound plays while the markers are covered.
    const Box slice1 = boxOf("Kitchen_Bread.png", kSlices[0].x, kSlices[0].y);
    const Box slice2 = boxOf("Kitchen_Bread.png", kSlices[1].x, kSlices[1].y);
    for (int i = 0; i < 21; ++i) {
        const Pt m = kSauceMarkers[i];
        const bool onFirst = i <= 3 || (i >= 8 && i <= 14);
        EXPECT_TRUE((onFirst ? slice1 : slice2).contains(m.x, m.y)) << "marker " << i;
        const Box eraser = boxOf("DC_MainBrush.png", m.x, m.y, 2, 2);
        EXPECT_TRUE(eraser.meets(boxOf("close.png", m.x, m.y, 0.7f, 0.7f))) << "marker " << i;
        // The finger 120 right of the marker stays on the screen.
        EXPECT_LE(m.x + 120, 1024) << "marker " << i;
    }
}

TEST(KitchenSecondHalfAssets, TheThingButtonsKeepApartAndTheCopiesStartInTheirBand) {
    const float rows[4] = {590, 450, 310, 170};
    for (int r = 0; r + 1 < 4; ++r)
        EXPECT_FALSE(boxOf("DC_Panel_Button.png", 92, rows[r], 0.85f).meets(boxOf("DC_Panel_Button.png", 92, rows[r + 1], 0.85f)))
            << "rows " << r + 1 << " and " << r + 2;
    // The page buttons stay clear of the first and last rows.
    EXPECT_FALSE(boxOf("Panel_Up_btn.png", 92, 691.394531f).meets(boxOf("DC_Panel_Button.png", 92, rows[0], 0.85f)));
    EXPECT_FALSE(boxOf("Panel_Down_btn.png", 92, 73.443954f).meets(boxOf("DC_Panel_Button.png", 92, rows[3], 0.85f)));
    // A copy's centre starts at (693, 253), inside the band y 230..520 and clear of the side
    // panel, the delete button and the camera button.
    for (int n = 1; n <= 11; ++n) {
        const Box copy = boxOf("KV_DV_bigOjects_" + std::to_string(n) + ".png", 693, 253);
        EXPECT_FALSE(copy.meets(boxOf("setting_Delete.png", 950, 620))) << n;
        EXPECT_FALSE(copy.meets(boxOf("Camera.png", 800, 720))) << n;
        EXPECT_FALSE(copy.meets(boxOf("KV_DV_Panel.png", 90.629509f, 377.920197f))) << n;
    }
}
