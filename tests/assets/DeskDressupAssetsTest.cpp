// The desk dress-up's pictures in the generated pack, and the sizes the rubbing tasks and the
// dress-up depend on: the shower's wet area reaching the highest bubble, the panels' pieces
// fitting their steps, and every placed item keeping its close mark on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"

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

std::string item(const char* kind, int c, int i) {
    return "DC_Item" + std::to_string(c) + "_" + kind + "_" + std::to_string(i) + ".png";
}

}  // namespace

// The shower follows the finger up to y 470 only, its wet area 4 below it and turned 25
// degrees: the box of the turned area must still reach the top bubble at (582, 507).
TEST(DeskDressupAssets, WetAreaAtItsHighestReachesTheTopBubble) {
    const Size2 s = pictureSize("earth_hidden.png");
    const double a = 25 * 3.14159265358979 / 180;
    const double halfHeight = (s.w * std::sin(a) + s.h * std::cos(a)) / 2;
    EXPECT_GE(470 - 4 + halfHeight, 507.0);
}

// Thumbnails stand 135 apart in the 190-wide item panel; category buttons 140 apart, drawn at
// 0.85 of their width inside the 180-wide category panel, each with its picture inside it.
TEST(DeskDressupAssets, PanelPiecesFitTheirSteps) {
    const Size2 itemPanel = pictureSize("Left_Panel.png");
    for (int c = 1; c <= 6; ++c)
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(item("Thumb", c, i));
            const Size2 t = pictureSize(item("Thumb", c, i));
            EXPECT_LT(t.h, 135.0f);
            EXPECT_LT(t.w, itemPanel.w);
        }
    const Size2 panel = pictureSize("DC_Panel.png");
    const Size2 button = pictureSize("DC_Panel_Button.png");
    EXPECT_LT(button.h, 140.0f);
    EXPECT_LT(0.85f * button.w, panel.w);
    for (int c = 1; c <= 6; ++c) {
        const Size2 p = pictureSize("DC_MainPanel_Thumb_" + std::to_string(c) + ".png");
        EXPECT_LE(p.w, 0.85f * button.w) << c;
        EXPECT_LE(p.h, button.h) << c;
    }
}

// Every item is placed at (449, 365), clear of both panels, and its close mark (top-right corner, moved for categories 1, 4 and 5)
// stays on the screen and on the item's side of the desk.
TEST(DeskDressupAssets, PlacedItemsKeepTheirCloseMarksOnScreen) {
    const float shiftX[7] = {0, -100, 0, 0, -50, -50, 0};
    const float shiftY[7] = {0, 0, 0, 0, 0, 30, 0};
    for (int c = 1; c <= 6; ++c)
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(item("Use", c, i));
            const Size2 s = pictureSize(item("Use", c, i));
            ASSERT_GT(s.w, 0);
            const float markX = 449 - s.w / 2 + s.w + shiftX[c];
            const float markY = 365 - s.h / 2 + s.h + shiftY[c];
            EXPECT_GT(markX, 449 - s.w / 2) << "the mark is left of its item";
            EXPECT_LT(markX + 30, 1024.0f);
            EXPECT_LT(markY + 30, 768.0f);
            // A touch on a category button is taken before the items: a new item must not
            // reach under the category panel, nor under the item panel's thumbnails.
            EXPECT_GT(449 - s.w / 2, 180.0f);
            EXPECT_LT(449 + s.w / 2, 845.0f);
        }
}
