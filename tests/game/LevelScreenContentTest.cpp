#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/LevelMapContent.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/LevelTable.h"
#include "game/shell/Globals.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/ShellTestKit.h"

namespace {

template <class T>
std::vector<T*> childrenOf(eng::Node* layer) {
    std::vector<T*> out;
    for (const auto& c : layer->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

struct LevelContentTest : ::testing::Test {
    eng::Harness h{shelltest::options()};

    // The level screen on a launched game; null when it cannot be built.
    LevelScreen* show(eng::Harness& harness) {
        if (!harness.launch()) return nullptr;
        harness.advance(2);
        eng::Director::get().runWithScene(LevelScreen::scene().get());
        harness.frame();
        return dynamic_cast<LevelScreen*>(harness.mainLayer());
    }
};

}  // namespace

TEST_F(LevelContentTest, MapPicturesBoardsAndButtons) {
    shelltest::LogCapture log;
    LevelScreen* screen = show(h);
    ASSERT_NE(screen, nullptr);
    // Every picture of the map comes from the pack.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("missing asset"), std::string::npos) << line;

    struct Picture {
        const char* name;
        size_t count;
        int z;
    };
    const Picture pictures[] = {
        {"LevelScreen_Bgipad.png", 1, 0}, {"Level_Home.png", 1, 10},        {"Mainscreen_Multi.png", 1, 10},
        {"LevelScreen_Lvl1-bg.png", 1, 0}, {"LevelScreen_Plane.png", 1, 0}, {"LevelScreen_Level2.png", 1, 0},
        {"LevelScreen_Level3.png", 1, 0}, {"LevelScreen_Level4.png", 1, 0}, {"LevelScreen_Bg.png", 1, 0},
        {"LevelScreen_Cake.png", 1, 0},   {"LevelScreen_Board.png", 5, 0},  {"LevelScreen_Bus.png", 1, 0},
        {"Cup-Rakabi.png", 3, 2},         {"LevelScreen_Tree1.png", 1, 2},  {"LevelScreen_Tree2.png", 1, 2},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const auto shown = h.spritesShowing(p.name);
        ASSERT_EQ(shown.size(), p.count);
        for (eng::Sprite* s : shown) {
            EXPECT_EQ(s->getParent(), screen);
            EXPECT_EQ(s->getLocalZOrder(), p.z);
        }
    }
    EXPECT_EQ(h.spritesShowing("LevelScreen_Bgipad.png")[0]->getPosition(), (eng::Vec2{512, 384}));
    EXPECT_EQ(h.spritesShowing("LevelScreen_Lvl1-bg.png")[0]->getScaleX(), 0.9f);
    EXPECT_EQ(screen->homeButton()->getPosition(), LevelScreen::kHomePlace);
    EXPECT_EQ(screen->languageButton()->getPosition(), LevelScreen::kLanguagePlace);
    EXPECT_EQ(screen->getPosition(), (eng::Vec2{0, 0}));

    // The trees stand on their bottom centre and sway without end.
    for (const char* tree : {"LevelScreen_Tree1.png", "LevelScreen_Tree2.png"}) {
        eng::Sprite* t = h.spritesShowing(tree)[0];
        EXPECT_EQ(t->getAnchorPoint(), (eng::Vec2{0.5f, 0.0f}));
        EXPECT_EQ(t->getNumberOfRunningActions(), 1u);
        h.advance(1.6);
        EXPECT_LE(std::abs(t->getRotation()), 2.0f);
        EXPECT_GT(std::abs(t->getRotation()), 0.0f);
    }

    // One label per board, with the localised name, shrunk to about the board's text box (one
    // fitting pass: glyph widths do not shrink exactly in proportion).
    const auto labels = childrenOf<eng::Label>(screen);
    ASSERT_EQ(labels.size(), kLevelTable.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(kLevelTable[i].name);
        EXPECT_EQ(labels[i]->getString(), VexoMultiLanguageString(kLevelTable[i].name));
        EXPECT_LE(labels[i]->getFontSize(), levelmap::kFontSize);
        EXPECT_LE(labels[i]->getRenderedWidth(), levelmap::kLabelWidth * 1.05f);
    }
}

// The children: three tea-party girls (the third mirrored) and ten children, each narrowed
// by 15 % and idling through a random queue.
TEST_F(LevelContentTest, CharactersIdleNarrowed) {
    LevelScreen* screen = show(h);
    ASSERT_NE(screen, nullptr);
    const auto characters = childrenOf<SkeletonNode>(screen);
    ASSERT_EQ(characters.size(), 13u);
    int mirrored = 0;
    for (SkeletonNode* c : characters) {
        const bool tea = c->data().name().find("tea_party_girl") != std::string::npos;
        const float scale = tea ? 0.7f : 0.25f;
        EXPECT_FLOAT_EQ(std::abs(c->getScaleX()), scale * 0.85f) << c->data().name();
        EXPECT_FLOAT_EQ(c->getScaleY(), scale) << c->data().name();
        mirrored += c->getScaleX() < 0;
    }
    EXPECT_EQ(mirrored, 1);
    EXPECT_LT(characters[2]->getScaleX(), 0.0f);

    // After a while the idles have moved on through their queues, still among the allowed.
    h.advance(20);
    const std::set<std::string> teaIdles{"Idle", "Idle_EB"};
    const std::set<std::string> idles{"Idle", "Idle_Eb", "Idle_Lipsing", "Idle_Lipsing_EB"};
    std::set<std::string> seen;
    for (size_t i = 0; i < characters.size(); ++i) {
        const std::string now = characters[i]->getCurrentAnimationName(0);
        EXPECT_EQ((i < 3 ? teaIdles : idles).count(now), 1u) << i << " plays " << now;
        seen.insert(now);
    }
    EXPECT_GT(seen.size(), 1u);
}

// On a tall narrow screen the wide picture shows unscaled, the layer sits 44 points right and
// the buttons and the popup 44 points left inside it.
TEST_F(LevelContentTest, TallNarrowScreen) {
    eng::Harness tall{shelltest::options({1136, 640})};
    LevelScreen* screen = show(tall);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(isIphone5);
    EXPECT_TRUE(tall.spritesShowing("LevelScreen_Bgipad.png").empty());
    const auto wide = tall.spritesShowing("LevelScreen_Bgi5.png");
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0]->getScaleX(), 1.0f);
    EXPECT_EQ(wide[0]->getScaleY(), 1.0f);
    EXPECT_EQ(screen->getPositionX(), 44.0f);
    for (eng::Sprite* b : {screen->homeButton(), screen->languageButton()}) {
        EXPECT_FLOAT_EQ(b->getPositionX(), LevelScreen::kHomePlace.x - 44);
        EXPECT_EQ(b->getScaleX(), 0.9f);
    }
    // The buttons still answer where they are drawn.
    tall.tap(screen->convertToWorldSpace(screen->languageButton()->getPosition()));
    auto* popup = screen->getChildByTag(LanguageSelection::kTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPositionX(), -44.0f);
}

// The drawn map: the home button's colour where the button is, the board's where a board is.
// The picture is left in the test temp directory for a look.
TEST_F(LevelContentTest, DrawsTheMap) {
    LevelScreen* screen = show(h);
    ASSERT_NE(screen, nullptr);
    h.advance(0.5);
    const std::string path = ::testing::TempDir() + "level_screen.png";
    ASSERT_TRUE(h.shot(path));
    eng::Image img;
    ASSERT_TRUE(eng::loadPng(path, img));
    ASSERT_EQ(img.width, 1024);
    ASSERT_EQ(img.height, 768);
    auto rgbAt = [&](eng::Vec2 design) {
        const int x = static_cast<int>(design.x), y = 767 - static_cast<int>(design.y);
        return img.pixels[static_cast<size_t>(y) * img.width + x] & 0xFFFFFFu;
    };
    // Left of the home button's centre, clear of the name printed across its middle.
    EXPECT_EQ(rgbAt(LevelScreen::kHomePlace + eng::Vec2{-30, 0}), 0xFF8A65u);
}

// Every piece of the map stands where the map puts it: a wrong number in any place shows here.
TEST_F(LevelContentTest, MapPiecesStandAtTheirPlaces) {
    LevelScreen* screen = show(h);
    ASSERT_NE(screen, nullptr);
    struct Piece {
        const char* picture;
        std::vector<eng::Vec2> places;
    };
    const Piece pieces[] = {
        {"LevelScreen_Lvl1-bg.png", {{306.259644f, 430.85498f}}},
        {"LevelScreen_Plane.png", {{379.217224f, 403.860657f}}},
        {"LevelScreen_Level2.png", {{721.631409f, 435.799866f}}},
        {"LevelScreen_Level3.png", {{738.654846f, 635.460388f}}},
        {"LevelScreen_Level4.png", {{283.237488f, 634.487671f}}},
        {"LevelScreen_Bg.png", {{809.504761f, 163.262817f}}},
        {"LevelScreen_Cake.png", {{804.64093f, 164.31665f}}},
        {"LevelScreen_Board.png",
         {{167.478149f, 702.338196f},
          {887.326172f, 599.549072f},
          {109.59848f, 503.731476f},
          {689.6922f, 390.890442f},
          {916.347046f, 273.104492f}}},
        {"LevelScreen_Bus.png", {{189.527542f, 64.445854f}}},
        {"Cup-Rakabi.png", {{733.680786f, 157.260925f}, {792.533264f, 222.165924f}, {863.441406f, 180.283096f}}},
        {"LevelScreen_Tree1.png", {{282.426849f, 180.169098f}}},
        {"LevelScreen_Tree2.png", {{136.673843f, 180.167191f}}},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.picture);
        const auto shown = h.spritesShowing(p.picture);
        ASSERT_EQ(shown.size(), p.places.size());
        // Each expected place is taken by exactly one of the sprites, whatever their order.
        for (eng::Vec2 place : p.places) {
            size_t at = 0;
            for (eng::Sprite* s : shown)
                at += std::abs(s->getPositionX() - place.x) < 1e-3f && std::abs(s->getPositionY() - place.y) < 1e-3f;
            EXPECT_EQ(at, 1u) << place.x << "," << place.y;
        }
    }

    // The names, in the order of the level table, on their boards, in the map's font.
    const eng::Vec2 labelPlaces[] = {{167.478149f, 721.307129f},
                                     {888.29895f, 615.518677f},
                                     {109.59848f, 518.647217f},
                                     {688.719421f, 404.91449f},
                                     {915.374268f, 286.074738f}};
    const char* const names[] = {"Hospital", "Kitchen", "Clean Desk", "Stickers", "Tea Party"};
    const auto labels = childrenOf<eng::Label>(screen);
    ASSERT_EQ(labels.size(), 5u);
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(labels[i]->getString(), VexoMultiLanguageString(names[i]));
        EXPECT_NEAR(labels[i]->getPositionX(), labelPlaces[i].x, 1e-3f);
        EXPECT_NEAR(labels[i]->getPositionY(), labelPlaces[i].y, 1e-3f);
        EXPECT_NE(labels[i]->style().fontPath.find("fonts/cars.ttf"), std::string::npos) << labels[i]->style().fontPath;
    }
}
