/*
 * Pins down the geometry and tree rules of scene nodes: bounding boxes, conversion between node
 * and world space, drawing order, tags, and how bad input is handled. Expected values are worked
 * out by hand or by small step functions and compared within a tolerance where floats round.
 * Pictures are made in memory, and drawing order is read from the names of the textures in a draw
 * list. Each test runs on a freshly launched Harness, whose design size of 1024 x 768 shows in the
 * layer boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

RefPtr<Texture> picture(const std::string& name, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Widening w before the multiplication makes the pixel count a size_t product instead of an
    // int one.
    img.pixels.assign(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
    return make<Texture>(name, std::move(img));
}

RefPtr<Sprite> sprite(const std::string& name, int w = 100, int h = 50) {
    // The local handle keeps the texture alive while the sprite is made from the bare pointer. The
    // default 100 x 50 is the size that the bounding box cases below count on.
    auto t = picture(name, w, h);
    return Sprite::createWithTexture(t.get());
}

void expectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.minX(), want.minX(), tol);
    EXPECT_NEAR(got.minY(), want.minY(), tol);
    EXPECT_NEAR(got.size.width, want.size.width, tol);
    EXPECT_NEAR(got.size.height, want.size.height, tol);
}

void expectPoint(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Picture names of the draw list, in drawing order.
std::vector<std::string> drawn(Node* root) {
    DrawList list;
    // Visiting with the identity transform treats root as the top of the tree, so no running scene
    // is needed. Nodes that emit no textured quad, such as plain nodes, do not appear in the
    // result.
    root->visit(list, AffineTransform::identity());
    std::vector<std::string> names;
    for (auto& c : list.commands())
        if (c.kind == DrawCommand::Kind::Quad && c.quad.texture) names.push_back(c.quad.texture->name());
    return names;
}

struct Nodes : ::testing::Test {
    Harness h{HarnessOptions{}};
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
    // after a failed launch.
    void SetUp() override { ASSERT_TRUE(h.launch()); }
};

}  // namespace

TEST_F(Nodes, BoundingBoxIsTheTransformedContentInTheParentsSpace) {
    struct Case {
        const char* name;
        std::function<void(Sprite*)> set;
        Rect box;
    };
    // A turned box spans w * cos + h * sin on each axis; at 45 degrees both factors are 0.7071, so
    // the extent is 150 * 0.7071 = 106.07 both ways.
    const float d45 = 150 * std::sqrt(0.5f);  // extent of a 100 x 50 box turned 45 degrees
    const Case cases[] = {
        {"centred", [](Sprite* s) { s->setPosition(200, 200); }, {150, 175, 100, 50}},
        {"turned 90", [](Sprite* s) { s->setPosition(200, 200); s->setRotation(90); }, {175, 150, 50, 100}},
        {"turned 45", [](Sprite* s) { s->setPosition(200, 200); s->setRotation(45); },
         {200 - d45 / 2, 200 - d45 / 2, d45, d45}},
        {"mirrored, anchor bottom-left", [](Sprite* s) {
             // With the anchor in the left corner, a scale of -2 sends the 100 wide content from x
             // = 100 down to -100. The box is still reported with a positive width of 200,
             // starting at its smaller edge.
             s->setPosition(100, 100); s->setAnchorPoint({0, 0}); s->setScaleX(-2);
         }, {-100, 100, 200, 50}},
        {"mirrored both ways", [](Sprite* s) { s->setScale(-1); }, {-50, -25, 100, 50}},
        {"anchor top-right", [](Sprite* s) { s->setPosition(300, 300); s->setAnchorPoint({1, 1}); }, {200, 250, 100, 50}},
        {"anchor bottom centre, scale 2", [](Sprite* s) {
             s->setPosition(500, 0); s->setAnchorPoint({0.5f, 0}); s->setScale(2);
         }, {400, 0, 200, 100}},
        {"flipped: the box stays", [](Sprite* s) { s->setPosition(200, 200); s->setFlipX(true); s->setFlipY(true); },
         {150, 175, 100, 50}},
        {"x scale 0", [](Sprite* s) { s->setPosition(200, 200); s->setScaleX(0); }, {200, 175, 0, 50}},
        {"scale 0", [](Sprite* s) { s->setPosition(200, 200); s->setScale(0); }, {200, 200, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case, so that no rotation, scale or anchor carries over from the
        // one before.
        auto s = sprite("box");
        c.set(s.get());
        expectRect(s->getBoundingBox(), c.box);
    }
}

TEST_F(Nodes, LayerBoxesArePositionedByTheirCornerAndScaledAboutTheirAnchor) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        float scale;
        Rect box;
    };
    // The box's corner is position + anchor * size * (1 - scale). For "moved and scaled" that is 0
    // + 0.5 * 1024 * 0.5 = 256 across and -560 + 0.5 * 768 * 0.5 = -368 up, with a size of 512 x
    // 384.
    const Case cases[] = {
        {"parked below the screen", {0, -768}, {0.5f, 0.5f}, 1, {0, -768, 1024, 768}},
        {"half size about the centre", {0, 0}, {0.5f, 0.5f}, 0.5f, {256, 192, 512, 384}},
        {"grows from the bottom-left", {0, 0}, {0, 0}, 0.5f, {0, 0, 512, 384}},
        {"shrinks into the top-right", {0, 0}, {1, 1}, 0.5f, {512, 384, 512, 384}},
        {"moved and scaled", {0, -560}, {0.5f, 0.5f}, 0.5f, {256, -368, 512, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = Layer::create();
        l->setPosition(c.position);
        l->setAnchorPoint(c.anchor);
        l->setScale(c.scale);
        expectRect(l->getBoundingBox(), c.box);
        EXPECT_EQ(l->getPosition(), c.position);  // the anchor never moves a layer
    }
}

TEST_F(Nodes, AScaleZeroBoxIsAPointThatMeetsBoxesButContainsNothing) {
    auto marker = sprite("marker", 30, 30);
    marker->setPosition(400, 300);
    marker->setScale(0);
    Rect box = marker->getBoundingBox();
    EXPECT_EQ(box, Rect(400, 300, 0, 0));
    EXPECT_TRUE(box.intersectsRect(Rect(390, 290, 20, 20)));
    EXPECT_TRUE(Rect(390, 290, 20, 20).intersectsRect(box));
    EXPECT_TRUE(box.intersectsRect(Rect(400, 300, 5, 5)));  // edges count
    EXPECT_FALSE(box.intersectsRect(Rect(401, 300, 5, 5)));
    // Containing is stricter than meeting: an empty box does not contain even the one point it
    // sits on.
    EXPECT_FALSE(box.containsPoint({400, 300}));
    EXPECT_FALSE(box.containsPoint({400.5f, 300}));

    auto page = sprite("page", 200, 300);
    page->setPosition(512, 384);
    // Collapsing one axis is enough. The box is now 0 wide and 300 high at x = 512, so it contains
    // nothing, yet it still meets a box drawn across that line.
    page->setScaleX(0);
    EXPECT_FALSE(page->getBoundingBox().containsPoint({512, 384}));
    EXPECT_TRUE(page->getBoundingBox().intersectsRect(Rect(500, 380, 20, 20)));
    // A point in the node's own space cannot be found either: a collapsed node has no inside.
    Vec2 local = page->convertToNodeSpace({512, 384});
    // With an x scale of 0 the transform has no inverse, so the test does not fix which point
    // comes back, just that it must miss the content rectangle.
    EXPECT_FALSE(Rect(0, 0, 200, 300).containsPoint(local));
}

TEST_F(Nodes, ConvertingThroughAMovedLayer) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setPosition(0, -768);  // a page parked under the screen
    scene->addChild(layer.get());
    auto s = sprite("s");
    s->setPosition(100, 900);
    layer->addChild(s.get());
    // (50, 25) is the middle of the 100 x 50 sprite and thus its anchor, which lies at (100, 900)
    // in the layer; the layer's shift of -768 brings it to y = 132.
    expectPoint(s->convertToWorldSpace({50, 25}), {100, 132});
    expectPoint(layer->convertToNodeSpace({100, 132}), {100, 900});
    expectPoint(s->convertToNodeSpace({100, 132}), {50, 25});
}

TEST_F(Nodes, ConvertingThroughALayerScaledAboutItsCentre) {
    auto layer = Layer::create();
    layer->setScale(0.5f);
    // Going out, x becomes 512 + (x - 512) * 0.5, so layer x = 0 shows at 256; going in undoes
    // this. The centre (512, 384) maps to itself.
    expectPoint(layer->convertToNodeSpace({256, 192}), {0, 0});
    expectPoint(layer->convertToNodeSpace({512, 384}), {512, 384});
    expectPoint(layer->convertToNodeSpace({768, 576}), {1024, 768});
    expectPoint(layer->convertToWorldSpace({0, 768}), {256, 576});
    layer->setScaleX(0.8f);
    layer->setScaleY(1);
    // At x scale 0.8 the left edge sits at 512 - 512 * 0.8 = 102.4; y is back at scale 1 and stays
    // put.
    expectPoint(layer->convertToNodeSpace({102.4f, 0}), {0, 0});
}

// The banner squeeze: a scale-to on the scene itself, pivoting on its top edge.
TEST_F(Nodes, ConvertingThroughASceneSqueezedFromTheTop) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer.get());
    scene->setAnchorPoint({0.5f, 1});
    // The scene has to be running before h.advance, which is what moves its action forward.
    Director::get().runWithScene(scene.get());
    scene->runAction(ScaleTo::create(0.5f, 1.0f, 0.8f).get());
    h.advance(0.5);
    // Compared exactly: an action that has run its full time must land on its target value,
    // without a rest from interpolation.
    EXPECT_EQ(scene->getScaleY(), 0.8f);
    EXPECT_EQ(scene->getPosition(), Vec2(0, 0));
    expectPoint(layer->convertToNodeSpace({512, 768}), {512, 768});
    // The top edge at 768 is the pivot and stays; the bottom edge rises to 768 - 614.4 = 153.6,
    // which must convert back to 0.
    expectPoint(layer->convertToNodeSpace({512, 768 - 0.8f * 768}), {512, 0});
    expectPoint(layer->convertToWorldSpace({100, 384}), {100, 768 - 0.8f * 384});
}

TEST_F(Nodes, ConvertingThroughAChainOfMovedScaledMirroredAndTurnedParents) {
    auto scene = Scene::create();
    scene->setAnchorPoint({0.5f, 1});
    scene->setScale(1, 0.8f);
    auto closeUp = Layer::create();
    closeUp->setPosition(0, -560);
    closeUp->setScale(0.5f);
    scene->addChild(closeUp.get());
    auto girl = sprite("girl", 40, 80);
    girl->setPosition(300, 400);
    girl->setScaleX(-0.41f);
    girl->setScaleY(0.41f);
    girl->setRotation(30);
    closeUp->addChild(girl.get());

    // The same chain worked out step by step: node space -> parent space at each level.
    auto spriteStep = [](Vec2 p) {
        // The order matters: take off the anchor (20, 40), scale and mirror, turn, then move to
        // the position. For the corner (40, 80) this gives (-8.2, 16.4), turned (1.10, 18.30), so
        // (301.10, 418.30) in the layer.
        Vec2 q{(p.x - 20) * -0.41f, (p.y - 40) * 0.41f};
        float r = 30 * 3.14159265358979f / 180;  // clockwise
        Vec2 t{q.x * std::cos(r) + q.y * std::sin(r), -q.x * std::sin(r) + q.y * std::cos(r)};
        return Vec2{300 + t.x, 400 + t.y};
    };
    // Layers and scenes pivot on anchor * size but, unlike sprites, are not shifted by it, so the
    // pivot is added back after scaling. The corner above goes on to (406.55, -158.85) here and to
    // (406.55, 26.52) in the scene.
    auto closeUpStep = [](Vec2 p) { return Vec2{0 + 512 + (p.x - 512) * 0.5f, -560 + 384 + (p.y - 384) * 0.5f}; };
    auto sceneStep = [](Vec2 p) { return Vec2{512 + (p.x - 512), 768 + (p.y - 768) * 0.8f}; };
    // Two opposite corners and one lopsided point, so that a swapped axis or a lost mirror cannot
    // cancel out.
    for (Vec2 p : {Vec2{0, 0}, Vec2{40, 80}, Vec2{13, 71}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Vec2 world = sceneStep(closeUpStep(spriteStep(p)));
        expectPoint(girl->convertToWorldSpace(p), world);
        expectPoint(girl->convertToNodeSpace(world), p);
    }
}

TEST_F(Nodes, ZOrderNegativeBelowTheParentEqualByArrivalReorderedIsNewest) {
    auto parent = sprite("P");
    auto add = [&](const std::string& name, int z) {
        auto c = sprite(name, 10, 10);
        parent->addChild(c.get(), z);
        return c;
    };
    auto c1 = add("c1", -1);
    auto c2 = add("c2", 0);
    auto c3 = add("c3", 0);
    auto c4 = add("c4", 1);
    auto c5 = add("c5", -1);
    EXPECT_EQ(drawn(parent.get()), (std::vector<std::string>{"c1", "c5", "P", "c2", "c3", "c4"}));
    // Giving c2 the z it already has still makes it the newest among its equals, so it moves
    // behind c3 in the list and is drawn over it.
    parent->reorderChild(c2.get(), 0);
    EXPECT_EQ(drawn(parent.get()), (std::vector<std::string>{"c1", "c5", "P", "c3", "c2", "c4"}));
    // The setter follows the same rule: c1 keeps -1 but now comes after c5, while c4 drops to -5
    // and is drawn first.
    c1->setLocalZOrder(-1);
    c4->setLocalZOrder(-5);
    EXPECT_EQ(drawn(parent.get()), (std::vector<std::string>{"c4", "c5", "c1", "P", "c3", "c2"}));
    c3->setVisible(false);
    EXPECT_EQ(drawn(parent.get()), (std::vector<std::string>{"c4", "c5", "c1", "P", "c2"}));
    // Hiding a parent hides its whole subtree, although its children's own flags are unchanged.
    parent->setVisible(false);
    EXPECT_TRUE(drawn(parent.get()).empty());
}

TEST_F(Nodes, TagsDefaultToMinusOneAndLookUpFindsTheFirst) {
    auto parent = Node::create();
    EXPECT_EQ(parent->getTag(), -1);
    auto a = Node::create(), b = Node::create(), c = Node::create(), plain = Node::create();
    parent->addChild(plain.get());
    parent->addChild(a.get(), 0, 5);
    parent->addChild(b.get(), -3, 5);
    parent->addChild(c.get(), 2, 7);
    EXPECT_EQ(plain->getTag(), -1);
    EXPECT_EQ(parent->getChildByTag(0), nullptr);  // scans "down to 0" find nothing untagged
    // Both a and b carry tag 5, and b has the lower z, yet a is found: the search goes by arrival
    // here, not by z.
    EXPECT_EQ(parent->getChildByTag(5), a.get());
    EXPECT_EQ(parent->getChildByTag(7), c.get());
    EXPECT_EQ(parent->getChildByTag(-1), plain.get());
    // Takes away one match, not all, so the next look-up reaches b. The local handle keeps a alive
    // for the parent check below.
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildByTag(5), b.get());
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(Nodes, BadTreeChangesAreLoggedAndIgnored) {
    std::vector<std::string> lines;
    // The sink captures lines by reference, so it has to be taken off before lines goes out of
    // scope.
    log::setSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    auto p1 = Node::create(), p2 = Node::create(), child = Node::create();
    p1->addChild(child.get());
    p2->addChild(child.get());
    p1->addChild(nullptr);
    p1->removeChild(p2.get());  // not a child: nothing happens
    log::setSink(nullptr);
    // The child stays with its first parent; a node must leave one parent before it can join
    // another. That refusal and the null child account for the two log lines, and removing a
    // stranger adds none.
    EXPECT_EQ(child->getParent(), p1.get());
    EXPECT_EQ(p1->getChildrenCount(), 1u);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(Nodes, HugeParkingCoordinatesStayFinite) {
    auto s = sprite("parked");
    s->setPosition(564654592, 56456456);
    Rect box = s->getBoundingBox();
    EXPECT_TRUE(std::isfinite(box.minX()) && std::isfinite(box.maxY()));
    // Floats of this size are 64 apart, so half the sprite's width, 50, cannot be kept exactly.
    // The test therefore asks for a finite value of the right magnitude, not an exact edge.
    EXPECT_GT(box.minX(), 5e8f);
    DrawList list;
    s->visit(list, AffineTransform::identity());
    // The sprite is far off the screen but still adds its one command to the list.
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_TRUE(std::isfinite(list.commands()[0].quad.transform.tx));
}

TEST_F(Nodes, ClassNameIsTheDynamicTypeWithoutNamespaces) {
    EXPECT_EQ(Layer::create()->className(), "Layer");
    RefPtr<Node> asNode = Scene::create();
    // The handle's static type is Node, so the name must come from the object itself.
    EXPECT_EQ(asNode->className(), "Scene");
}

TEST_F(Nodes, ChangingASpritesPictureChangesItsBox) {
    // Both pictures are put in the cache under their names first, so the sprite finds them there
    // without files on disk.
    Director::get().textureCache().add("closed.png", picture("closed.png", 20, 20));
    Director::get().textureCache().add("open.png", picture("open.png", 60, 40));
    auto s = Sprite::create("closed.png");
    s->setPosition(100, 100);
    expectRect(s->getBoundingBox(), {90, 90, 20, 20});
    EXPECT_TRUE(s->setTexture("open.png"));
    EXPECT_EQ(s->getFileName(), "open.png");
    // The centre stays at (100, 100) while the content grows to 60 x 40, so the corner moves to
    // (70, 80).
    expectRect(s->getBoundingBox(), {70, 80, 60, 40});
}

TEST_F(Nodes, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    std::vector<std::string> lines;
    log::setSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    auto a = Sprite::create("no-such-picture.png");
    auto b = Sprite::create("no-such-picture.png");
    log::setSink(nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getFileName(), "");
    EXPECT_FALSE(a->getBoundingBox().containsPoint(a->getPosition()));
    size_t mentions = 0;
    // Counts the lines that name the picture: the second sprite must not repeat the message, while
    // unrelated log lines do no harm.
    for (auto& l : lines) mentions += l.find("no-such-picture.png") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
}

TEST_F(Nodes, ProgressBarShowsTheSpanOfItsFormula) {
    struct Case {
        const char* name;
        Vec2 mid, rate;
        float percent;
        Rect visible;
    };
    // On each axis the visible share is 1 - rate + rate * percent / 100, and the bar starts at mid
    // * (1 - share) * size. At 50 percent from the middle, the share is 0.5, so x starts at 0.5 *
    // 0.5 * 200 = 50 and the width is 100. A rate of 0 leaves that axis at full size.
    const Case cases[] = {
        {"grows from left to right", {0, 0.5f}, {1, 0}, 25, {0, 0, 50, 100}},
        {"fills from the bottom up at full width", {1, 0}, {0, 1}, 33.33f, {0, 0, 200, 33.33f}},
        {"from the middle both ways", {0.5f, 0.5f}, {1, 1}, 50, {50, 25, 100, 50}},
        {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 100}},
        {"clamped above 100", {0, 0}, {1, 0}, 133.32f, {0, 0, 200, 100}},
        {"clamped below 0", {1, 0}, {0, 1}, -5, {0, 0, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite's handle is a temporary that ends with this statement, so the later calls
        // depend on the timer having kept what it needs.
        auto p = ProgressTimer::create(sprite("bar", 200, 100).get());
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        EXPECT_GE(p->getPercentage(), 0);
        EXPECT_LE(p->getPercentage(), 100);
        expectRect(p->visibleRect(), c.visible, 1e-2f);
    }
}
