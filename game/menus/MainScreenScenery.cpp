/*
 * Fills the title screen's layer with its backdrop, swaying trees, shadowed characters, planes and
 * sun. What is made here becomes a child of the given layer, and nothing is remembered between
 * calls. Places are design coordinates that layout::point converts. Depth comes from the z value,
 * and among equals from the order of adding, so moving a call can change what covers what. The
 * random generator comes from the caller and is drawn from in call order.
 */
#include "game/menus/MainScreenScenery.h"

#include <array>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Timing.h"

namespace mainscreen {

namespace {

struct Place {
    double x, y;
};

// Entry i belongs to picture i + 1, so the first place is that of Mainscreen_tree1.png; reordering
// the list would swap the trees' places. Later trees are drawn over earlier ones.
constexpr std::array<Place, 12> kTrees{{
    {991.250183, 495.706146}, {37.775806, 486.708038}, {204.443314, 530.644714}, {337.226105, 529.671936},
    {807.559204, 589.578186}, {446.986694, 583.579468}, {752.597839, 440.825836}, {644.782776, 457.768219},
    {677.694763, 533.644104}, {414.236847, 374.920837}, {755.516174, 525.699829}, {529.023438, 415.858124},
}};

// Sways forever between -2 and +2 degrees, both halves over the same time.
void sway(eng::Node& tree, float seconds) {
    // The angles are absolute, so the sway cannot drift. A tree starts upright: its first swing
    // covers 2 degrees, each later one 4.
    tree.runAction(eng::RepeatForever::create(eng::Sequence::create({eng::RotateTo::create(seconds, -2).get(),
                                                                     eng::RotateTo::create(seconds, 2).get()})
                                                  .get()));
}

// One description serves both the figure and its shadow, so the two agree in size, direction and
// hidden slots.
struct Character {
    const char* skeleton;
    const char* atlas;
    float scale;
    Place at;
    bool mirrored;
    const char* otherIdle;  // the second idle, spelt as the file spells it
    std::vector<const char*> hiddenSlots;
};

eng::RefPtr<SkeletonNode> placeCharacter(eng::Layer& layer, const Character& c, Place at) {
    eng::RefPtr<SkeletonNode> node =
        createSkeletonAnimation(&layer, c.skeleton, c.atlas, c.scale, layout::point(at.x, at.y), 1);
    if (!node) return nullptr;
    // Both steps multiply the scale that createSkeletonAnimation has set instead of replacing it,
    // so mirroring, narrowing and the character's own size combine.
    if (c.mirrored) node->setScaleX(-node->getScaleX());
    node->setScaleX(node->getScaleX() * kNarrower);
    return node;
}

// The silhouette is made first, so it lies under the character, 2 points right and 4 up; both
// play the same queue of idles so that the shadow keeps following its character.
void addWithShadow(eng::Layer& layer, eng::Random& random, const Character& c) {
    // For the girl at (921.37, 12.56) the shadow stands at (923.37, 16.56).
    eng::RefPtr<SkeletonNode> shadow = placeCharacter(layer, c, {c.at.x + 2, c.at.y + 4});
    eng::RefPtr<SkeletonNode> figure = placeCharacter(layer, c, c.at);
    if (shadow) {
        shadow->setDropShadow(true);
        for (const char* slot : c.hiddenSlots) HideSlot(shadow.get(), slot);
    }
    if (figure)
        for (const char* slot : c.hiddenSlots) HideSlot(figure.get(), slot);
    for (int i = 0; i < kIdleQueueLength; ++i) {
        // One draw for both nodes; separate draws would let the shadow move differently from its
        // character. If one of the two could not be made, the other still gets its idles.
        const char* idle = random.next32() % 2 == 0 ? "Idle" : c.otherIdle;
        if (shadow) shadow->addAnimation(0, idle, true);
        if (figure) figure->addAnimation(0, idle, true);
    }
}

}  // namespace

void addScenery(eng::Layer& layer, eng::Random& random) {
    // Both pictures share one place and z value, so the second lies over the first.
    for (const char* picture : {"MS_Bg.png", "Mainscreen_bg2.png"})
        createSprite(&layer, picture, layout::point(512, 768), 0);

    for (double y : {1300.0, 900.0}) {
        eng::RefPtr<eng::ParticleSystem> sky = eng::ParticleSystem::create("SkyParticle.plist");
        sky->setPosition(layout::point(512, y));
        layer.addChild(sky.get(), 0);
    }

    for (size_t i = 0; i < kTrees.size(); ++i) {
        eng::RefPtr<eng::Sprite> tree = createSprite(&layer, "Mainscreen_tree" + std::to_string(i + 1) + ".png",
                                                     layout::point(kTrees[i].x, kTrees[i].y), 0);
        // Anchored at its foot, a tree sways from the ground up instead of turning about its
        // middle.
        tree->setAnchorPoint({0.5f, 0});
        // Each tree gets its own pace, 1.35 s a swing for a fraction of 0.5, so that they do not
        // sway in step.
        sway(*tree, static_cast<float>(1.2 + 0.3 * random.fraction()));
    }

    createSprite(&layer, "Mainscreen_Bus.png", layout::point(548.965149, 616.491455), 0);
    createSprite(&layer, "Canvass.png", layout::point(748.706787, 266.132996), 0);
    eng::RefPtr<eng::Sprite> book = createSprite(&layer, "Book.png", layout::point(564.043091, 136.349594), 1);
    book->setScale(0.9f * POSX(), 0.9f * POSY());
}

void addPlanes(eng::Layer& layer) {
    createSprite(&layer, "Mainscreen_Plane1.png", layout::point(902.404053, 1443.424927), 2);
    createSprite(&layer, "Mainscreen_Plane2.png", layout::point(121.595947, 1222.768799), 2);
}

void addCharacters(eng::Layer& layer, eng::Random& random) {
    addWithShadow(layer, random, {"girl_1.json", "girl_1.atlas", 0.4f, {921.373047, 12.564915}, false, "Idle_Eb", {}});
    addWithShadow(layer, random,
                  {"main_Girl_DRESSUP.json", "main_Girl_DRESSUP.atlas", 0.6f, {338.360992, 94.439522}, false,
                   "Idle_Eb", {"pato", "band_aid"}});
    addWithShadow(layer, random,
                  {"tea_party_girl_1.json", "tea_party_girl_1.atlas", 0.25f, {695.853088, 48.47625}, true, "Idle_EB",
                   {}});

    // The boy has no shadow, and his z of 15 puts him in front of the other characters, the planes
    // and the screen's menu. He is hidden after kBalloonSeconds.
    eng::RefPtr<SkeletonNode> boy = createSkeletonAnimation(&layer, "Boy_Balloon.json", "Boy_Balloon.atlas", 1.0f,
                                                            layout::point(113.65168, 274.077271), 15);
    if (boy) {
        boy->setScaleX(boy->getScaleX() * kNarrower);
        timing::hideAfter(boy.get(), static_cast<float>(kBalloonSeconds));
    }
}

eng::RefPtr<SkeletonNode> addSun(eng::Layer& layer) {
    eng::RefPtr<SkeletonNode> sun = SkeletonNode::createWithFile("sun.json", "sun.atlas", 0.75f);
    // Leaves the layer untouched when the skeleton cannot be made; the caller has to expect null.
    if (!sun) return nullptr;
    sun->setScale(0.25f * POSX() * kNarrower, 0.25f * POSY());
    sun->setAnchorPoint({0.5f, 0});
    sun->setPosition(layout::point(897.378113, 932.31665));
    sun->setAnimation(0, "Idle", true);
    // From here the layer owns the sun, so the caller can do with a weak pointer.
    layer.addChild(sun.get(), 2);
    return sun;
}

}  // namespace mainscreen
