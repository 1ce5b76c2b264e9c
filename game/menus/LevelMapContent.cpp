/*
 * Fills the level screen's map in four passes: level pictures, name boards, decoration, then the
 * idling children. Places are written in design points and go through layout::point(), and drawing
 * orders come from the header where one is given. Everything is handed to the layer, and nothing
 * is kept here afterwards. Random numbers from the director vary the trees' swing times and the
 * children's idles, so two runs of the screen do not move alike.
 */
#include "game/menus/LevelMapContent.h"

#include <array>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelTable.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/LabelFit.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace levelmap {
namespace {

// A picture and its place in design points, for those that need no further setting up.
struct Placed {
    const char* picture;
    eng::Vec2 at;
};

void addLevelPictures(eng::Layer* layer) {
    eng::RefPtr<eng::Sprite> hospital =
        createSprite(layer, "LevelScreen_Lvl1-bg.png", layout::point(306.259644, 430.85498));
    // Set apart from the table below because it is the one level picture with its own scale, nine
    // tenths of the screen factors.
    if (hospital) hospital->setScale(0.9f * POSX(), 0.9f * POSY());
    static constexpr std::array<Placed, 6> kPictures{{
        {"LevelScreen_Plane.png", {379.217224f, 403.860657f}},
        {"LevelScreen_Level2.png", {721.631409f, 435.799866f}},
        {"LevelScreen_Level3.png", {738.654846f, 635.460388f}},
        {"LevelScreen_Level4.png", {283.237488f, 634.487671f}},
        {"LevelScreen_Bg.png", {809.504761f, 163.262817f}},
        {"LevelScreen_Cake.png", {804.64093f, 164.31665f}},
    }};
    // The order of the table is the order of adding: the cake lies almost on the centre of
    // LevelScreen_Bg.png and has to come after it.
    for (const Placed& p : kPictures) createSprite(layer, p.picture, layout::point(p.at.x, p.at.y));
}

// One board per level, in the order of the level table, each with its name on it.
void addNameBoards(eng::Layer* layer) {
    static constexpr std::array<eng::Vec2, 5> kBoards{{
        {167.478149f, 702.338196f},
        {887.326172f, 599.549072f},
        {109.59848f, 503.731476f},
        {689.6922f, 390.890442f},
        {916.347046f, 273.104492f},
    }};
    // Each label sits 13 to 19 points above the centre of its board: the first is at 721.3 over a
    // board at 702.3.
    static constexpr std::array<eng::Vec2, 5> kLabels{{
        {167.478149f, 721.307129f},
        {888.29895f, 615.518677f},
        {109.59848f, 518.647217f},
        {688.719421f, 404.91449f},
        {915.374268f, 286.074738f},
    }};
    // One index serves the level table and both place arrays, which hold five entries each. A
    // sixth level would read past their ends unless both grow with the table, and reordering the
    // table moves the names to other boards.
    for (size_t i = 0; i < kLevelTable.size(); ++i) {
        createSprite(layer, "LevelScreen_Board.png", layout::point(kBoards[i].x, kBoards[i].y));
        eng::RefPtr<eng::Label> label =
            eng::Label::createWithTTF(VexoMultiLanguageString(kLevelTable[i].name), kFont, kFontSize);
        label->setPosition(layout::point(kLabels[i].x, kLabels[i].y));
        // Translations differ in length, so the text is fitted to a box of 100 by 150 instead of
        // being left on one line.
        wrapText(*label, {kLabelWidth, kLabelHeight});
        layer->addChild(label.get());
    }
}

// A uniform time in [1.2, 1.5] s.
float swayTime() { return static_cast<float>(1.2 + 0.3 * eng::Director::get().random().fraction()); }

void addTree(eng::Layer* layer, const char* picture, eng::Vec2 at) {
    eng::RefPtr<eng::Sprite> tree = createSprite(layer, picture, layout::point(at.x, at.y), kTreeZ);
    if (!tree) return;
    // The anchor at the bottom centre makes the tree swing about its foot, and makes the given
    // place the foot's place too.
    tree->setAnchorPoint({0.5f, 0.0f});
    // swayTime() is drawn once per half swing, when the actions are built, and the pair then
    // repeats unchanged. Halves of 1.25 s and 1.4 s give a period of 2.65 s, and since each tree
    // draws its own times, the two drift apart.
    tree->runAction(eng::RepeatForever::create(eng::Sequence::create({eng::RotateTo::create(swayTime(), -2).get(),
                                                                      eng::RotateTo::create(swayTime(), 2).get()})
                                                   .get())
                        .get());
}

void addDecoration(eng::Layer* layer) {
    createSprite(layer, "LevelScreen_Bus.png", layout::point(189.527542, 64.445854));
    static constexpr std::array<eng::Vec2, 3> kCups{{
        {733.680786f, 157.260925f},
        {792.533264f, 222.165924f},
        {863.441406f, 180.283096f},
    }};
    for (eng::Vec2 c : kCups) createSprite(layer, "Cup-Rakabi.png", layout::point(c.x, c.y), kCupZ);
    addTree(layer, "LevelScreen_Tree1.png", {282.426849f, 180.169098f});
    addTree(layer, "LevelScreen_Tree2.png", {136.673843f, 180.167191f});
}

// Queues idles picked with equal chance, so each child keeps moving in its own rhythm.
void queueIdles(SkeletonNode& node, const std::vector<std::string>& idles) {
    // The list must not be empty, since the remainder by its size would be undefined. With four
    // names a draw of 7 picks index 3.
    eng::Random& random = eng::Director::get().random();
    for (int i = 0; i < kIdleQueue; ++i) node.addAnimation(0, idles[random.next32() % idles.size()], true);
}

eng::RefPtr<SkeletonNode> addCharacter(eng::Layer* layer, const std::string& base, float scale, eng::Vec2 at,
                                       bool mirrored, const std::vector<std::string>& idles) {
    eng::RefPtr<SkeletonNode> node =
        createSkeletonAnimation(layer, base + ".json", base + ".atlas", scale, layout::point(at.x, at.y), kCharacterZ);
    // The callers ignore the result, so a child whose skeleton cannot be made is simply absent and
    // the others still appear.
    if (!node) return nullptr;
    // Multiplies the horizontal scale already set instead of replacing it: 1 becomes 0.85, or
    // -0.85 for a child facing the other way.
    node->setScaleX(node->getScaleX() * 0.85f * (mirrored ? -1.0f : 1.0f));
    queueIdles(*node, idles);
    return node;
}

// Where the children stand: around the areas' edges and in the gaps between the pictures,
// so that the boards and their names stay clear.
constexpr std::array<eng::Vec2, 3> kTeaPartyGirls{{{560, 60}, {652, 70}, {968, 70}}};
constexpr std::array<eng::Vec2, 5> kBoys{{{380, 10}, {480, 10}, {520, 255}, {985, 330}, {30, 150}}};
constexpr std::array<eng::Vec2, 5> kGirls{{{430, 15}, {575, 255}, {1005, 520}, {330, 10}, {512, 505}}};

void addCharacters(eng::Layer* layer) {
    const std::vector<std::string> teaIdles{"Idle", "Idle_EB"};
    // The files are numbered from 1, so index 0 loads Level_tea_party_girl_1. Only the third girl,
    // at the right edge, is mirrored.
    for (size_t i = 0; i < kTeaPartyGirls.size(); ++i)
        addCharacter(layer, "Level_tea_party_girl_" + std::to_string(i + 1), 0.7f, kTeaPartyGirls[i], i == 2,
                     teaIdles);
    // Idle_Eb here and Idle_EB above differ in case. Both are passed on unchanged as animation
    // names, so making them alike would change which animation is asked for.
    const std::vector<std::string> idles{"Idle", "Idle_Eb", "Idle_Lipsing", "Idle_Lipsing_EB"};
    for (eng::Vec2 at : kBoys) addCharacter(layer, "Level_Boy_1", 0.25f, at, false, idles);
    for (eng::Vec2 at : kGirls) addCharacter(layer, "LevelScreen_Girl_DRESSUP", 0.25f, at, false, idles);
}

}  // namespace

void addContent(eng::Layer* layer) {
    if (!layer) return;
    addLevelPictures(layer);
    addNameBoards(layer);
    addDecoration(layer);
    addCharacters(layer);
}

}  // namespace levelmap
