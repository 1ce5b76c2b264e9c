// Damage tracking: which pixels a new frame must draw again, and that drawing only those gives
// the same frame as drawing everything.
#include <gtest/gtest.h>

#include <new>
#include <random>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

constexpr int kW = 1024, kH = 768;

// Colour and alpha vary across the picture, with a transparent border and a hole, so that
// filtering, blending and tinting all show in the pixels.
Image patterned(int w, int h, uint32_t seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            // A disc around the middle, compared by squared radius: for 64 x 48 the limit is 3072
            // / 40 = 76, a radius of almost 9 pixels.
            const bool hole = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (w * h) / 40;
            const uint32_t a = edge ? 0 : hole ? 90 : 160 + (x * 7 + y * 3 + seed) % 96;
            // Colours are multiplied by alpha here, so no channel exceeds it. In the hole of a
            // 64-wide picture, x = 32 gives 127 * 90 / 255 = 44 for red.
            const uint32_t r = (x * 255 / w) * a / 255, g = (y * 255 / h) * a / 255, b = ((seed * 40) & 255) * a / 255;
            img.pixels[size_t(y) * w + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return img;
}

// Turns a sprite's scene box, with y upwards, into target pixels, with rows counted downwards, so
// the top edge maxY becomes y0. The left sprite at (100, 100), 64 x 48, gives {100, 620, 164,
// 668}. Fractions are cut off: at x = 130.5 the box runs from 130 to 194.
CompositeBox boxOf(const Sprite& s) {
    // The sprites below are unscaled and unturned, so their world box is position minus anchor.
    const Rect r = s.getBoundingBox();
    return {int(r.minX()), kH - int(r.maxY()), int(r.maxX()), kH - int(r.minY())};
}

// ---- the tracker on real scenes ----

struct SpriteScene : testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    RefPtr<Sprite> background, left, right;
    Surface frame{kW, kH};
    DamageTracker tracker;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        layer = h.runPlainScene();
        auto& cache = Director::get().textureCache();
        cache.add("bg.png", make<Texture>("bg.png", patterned(kW, kH, 1)));
        cache.add("a.png", make<Texture>("a.png", patterned(64, 48, 2)));
        cache.add("b.png", make<Texture>("b.png", patterned(64, 48, 3)));
        background = Sprite::create("bg.png");
        background->setAnchorPoint({0, 0});
        layer->addChild(background.get());
        left = Sprite::create("a.png");
        left->setAnchorPoint({0, 0});
        left->setPosition(100, 100);
        layer->addChild(left.get());
        right = Sprite::create("a.png");
        right->setAnchorPoint({0, 0});
        right->setPosition(800, 600);
        layer->addChild(right.get());
        // Uses up the whole-frame damage of a first draw, so that each test starts from a settled
        // frame and sees its own changes alone.
        draw();
    }

    // The tracker compares with the draw before, so calling this twice without a change must give
    // nothing the second time. The region belongs to the tracker: read it before drawing again.
    const DamageRegion& draw() {
        Director::get().drawFrame(frame, tracker);
        return tracker.damage();
    }
};

TEST_F(SpriteScene, FirstFrameIsWholeAndAStillFrameIsNothing) {
    DamageTracker fresh;
    Surface other(kW, kH);
    Director::get().drawFrame(other, fresh);
    EXPECT_TRUE(fresh.damage().covers({0, 0, kW, kH}));

    h.frame();
    EXPECT_TRUE(draw().empty());
    // A mapping to another size is another target: everything again.
    Surface half(kW / 2, kH / 2);
    Director::get().drawFrame(half, tracker);
    EXPECT_TRUE(tracker.damage().covers({0, 0, kW / 2, kH / 2}));
    Director::get().drawFrame(frame, tracker);
    EXPECT_TRUE(tracker.damage().covers({0, 0, kW, kH}));
    // Nothing has changed since the last draw and the size is the same, so the whole frame can
    // come from this call alone.
    tracker.invalidate();
    EXPECT_TRUE(draw().covers({0, 0, kW, kH}));
}

TEST_F(SpriteScene, EachKindOfChangeDamagesTheSpriteAndNothingFar) {
    struct Case {
        const char* what;
        void (*change)(Sprite&);
        bool moves;
    };
    const Case cases[] = {
        {"moved", [](Sprite& s) { s.setPosition(130.5f, 90); }, true},
        {"hidden", [](Sprite& s) { s.setVisible(false); }, false},
        {"tinted", [](Sprite& s) { s.setColor({255, 0, 0}); }, false},
        {"faded", [](Sprite& s) { s.setOpacity(128); }, false},
        {"re-pictured", [](Sprite& s) { s.setTexture("b.png"); }, false},
        {"flipped", [](Sprite& s) { s.setFlipX(true); }, false},
        {"blended", [](Sprite& s) { s.setBlendFunc(BlendFunc::additive()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the change, because the old pixels need drawing again even if the sprite
        // has left them.
        const CompositeBox before = boxOf(*left);
        c.change(*left);
        const CompositeBox after = boxOf(*left);
        const DamageRegion& d = draw();
        EXPECT_TRUE(d.covers(before));
        if (c.moves) {
            EXPECT_TRUE(d.covers(after));
        }
        EXPECT_FALSE(d.intersects(boxOf(*right)));
        // 66 x 50 is the sprite with one spare pixel on each side. Four of those leave room for
        // the old and new places of the move, yet are far below the whole frame.
        EXPECT_LT(d.area(), 4 * 66 * 50);
        // Put back: the sprite's old pixels come back, and only there.
        left = Sprite::create("a.png");
        left->setAnchorPoint({0, 0});
        left->setPosition(100, 100);
        // Taking all children out and adding them again in the first order keeps the new sprite
        // between the background and the right one. A fresh sprite also drops whatever the case
        // had set.
        layer->removeAllChildren();
        layer->addChild(background.get());
        layer->addChild(left.get());
        layer->addChild(right.get());
        EXPECT_FALSE(draw().intersects(boxOf(*right)));
        EXPECT_TRUE(draw().empty());
    }
}

TEST_F(SpriteScene, ASpriteFadedOutDamagesOnceAndThenNotAsItMoves) {
    const CompositeBox shown = boxOf(*left);
    left->setOpacity(0);
    // The frame still shows the sprite from the last draw, so vanishing costs its box once. After
    // that there is nothing on screen to wipe.
    EXPECT_TRUE(draw().covers(shown));
    for (float x : {140.f, 180.f, 220.5f}) {
        left->setPosition(x, 100);
        EXPECT_TRUE(draw().empty()) << x;
    }
    // Added on, it draws nothing either; the eraser at no opacity leaves the frame alone too.
    left->setBlendFunc(BlendFunc::additive());
    EXPECT_TRUE(draw().empty());
    left->setBlendFunc(BlendFunc::eraser());
    EXPECT_TRUE(draw().empty());
    // A pair that changes the frame even under a transparent picture still counts.
    left->setBlendFunc(BlendFunc{BlendFactor::Zero, BlendFactor::SrcColor});
    // At opacity 0 the source colour is zero, and this pair gives source * 0 + frame * source
    // colour, which turns the frame black under the sprite. Skipping items by opacity alone would
    // miss that.
    EXPECT_TRUE(draw().covers(boxOf(*left)));
    left->setPosition(300, 100);
    EXPECT_TRUE(draw().covers(boxOf(*left)));
}

TEST_F(SpriteScene, OneSpriteAddedUnderOthersDamagesOnlyItsBox) {
    auto added = Sprite::create("b.png");
    added->setAnchorPoint({0, 0});
    added->setPosition(400, 300);
    layer->addChild(added.get(), -1);  // drawn before the others: every later item shifts by one
    const DamageRegion& d = draw();
    EXPECT_TRUE(d.covers(boxOf(*added)));
    // Pairing items by their index in the list would make the background look changed too and
    // damage all 1024 * 768 pixels. The bound of 6600 demands that the unchanged items are
    // recognised after the shift.
    EXPECT_LT(d.area(), 2 * 66 * 50);
    layer->removeChild(added.get());
    // The local reference keeps the sprite alive after it leaves the layer, so its box can still
    // be asked for.
    EXPECT_TRUE(draw().covers(boxOf(*added)));
}

TEST_F(SpriteScene, AStampedCanvasDamagesItsBox) {
    auto canvas = RenderTexture::create(200, 100);
    canvas->setPosition(500, 400);  // centred
    layer->addChild(canvas.get());
    // Spends the damage of the canvas appearing, so that what follows comes from the stamp.
    draw();
    EXPECT_TRUE(draw().empty());
    auto brush = Sprite::create("a.png");
    brush->setPosition(100, 50);
    canvas->visit(brush.get());
    const DamageRegion& d = draw();
    // Centred at (500, 400) and 200 x 100, the canvas covers y 350 to 450 in the scene, which is
    // rows 318 to 418. The brush is no child of the layer: the canvas stays where it was and just
    // its pixels change.
    EXPECT_TRUE(d.covers({400, kH - 450, 600, kH - 350}));
    EXPECT_LT(d.area(), 204 * 104);
    EXPECT_TRUE(draw().empty());
}

// A picture freed and another made in its place must not pass for the first one.
TEST(DamageTracker, APictureBornWhereAFreedOneLivedIsAChange) {
    // A buffer of our own makes the second texture land at the first one's address for certain,
    // where the heap would leave it to chance. Objects built in it must be destroyed by hand.
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    auto* first = new (storage) Texture("first", patterned(32, 32, 4));
    DrawList list;
    DrawQuad q;
    q.texture = first;
    q.rect = Rect(0, 0, 32, 32);
    q.transform = AffineTransform::translation(10, 10);
    list.addQuad(q);
    DamageTracker tracker;
    const AffineTransform toTarget = Compositor::designToPixels(Size(kW, kH), kW, kH);
    tracker.update(list, kW, kH, toTarget);
    EXPECT_TRUE(tracker.update(list, kW, kH, toTarget).empty());

    first->~Texture();
    auto* second = new (storage) Texture("second", patterned(32, 32, 5));
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // The list is untouched and its pointer has the same value as before, so comparing addresses
    // would report no change. The tracker has to tell the two pictures apart by something else.
    EXPECT_FALSE(tracker.update(list, kW, kH, toTarget).empty());
    EXPECT_TRUE(tracker.update(list, kW, kH, toTarget).empty());
    // Pixels written in place bump the version: a change too.
    second->mutableImage().pixels[40] = 0xFFFFFFFFu;
    EXPECT_FALSE(tracker.update(list, kW, kH, toTarget).empty());
    second->~Texture();
}

// ---- drawing only the damage gives the full frame ----

// A random scene of quads of every kind the compositor draws differently (whole-pixel moves,
// scaled, turned, mirrored, tinted, faded, added, erased, a blend pair without a pixman
// operator) and triangle lists (separate and banded), changed a little every frame.
class RandomScene {
public:
    // Pictures come before items because randomItem() picks from them; they run from 24 x 20 to
    // 124 x 100. All choices draw on the one seeded generator, so adding or moving a pick()
    // changes the rest of the scene.
    explicit RandomScene(uint32_t seed) : rng_(seed) {
        for (int i = 0; i < 6; ++i) textures_.push_back(make<Texture>("t" + std::to_string(i), patterned(24 + 20 * i, 20 + 16 * i, i)));
        for (int i = 0; i < 40; ++i) items_.push_back(randomItem());
    }

    void change() {
        const int changes = pick(0, 4);
        for (int k = 0; k < changes; ++k) {
            // Needs at least one item, which the erase case below preserves. The kind is not
            // looked at: a quad field set on a triangle item is not passed on by list(), so some
            // changes leave the picture as it was.
            const size_t i = size_t(pick(0, int(items_.size()) - 1));
            switch (pick(0, 7)) {
            // Steps of 0.75 give fractional places as well as whole ones: 3 steps move by 2.25, 4
            // by 3.
            case 0: items_[i].quad.transform.tx += float(pick(-20, 20)) * 0.75f; break;
            case 1: items_[i].quad.transform = randomTransform(); break;
            case 2: items_[i].quad.opacity = uint8_t(pick(0, 255)); break;
            case 3: items_[i].quad.color = {uint8_t(pick(0, 255)), 255, uint8_t(pick(0, 255))}; break;
            case 4:
                if (items_.size() > 1) items_.erase(items_.begin() + long(i));
                break;
            case 5: items_.insert(items_.begin() + long(i), randomItem()); break;
            case 6: {
                // A stamp into a picture's pixels.
                Image& img = textures_[size_t(pick(0, 5))]->mutableImage();
                // Several items may share this picture, and one pixel written here must damage the
                // place of each that shows it.
                img.pixels[size_t(pick(0, int(img.pixels.size()) - 1))] = 0xFF20A040u;
                break;
            }
            default:
                // Each vertex gets its own shift, so the triangles change shape rather than slide.
                // A quad item has no vertices and stays as it is.
                for (DrawVertex& v : items_[i].triangles.vertices) v.pos.x += float(pick(-5, 5));
                break;
            }
        }
    }

    DrawList list() const {
        DrawList l;
        for (const DrawCommand& c : items_) {
            if (c.kind == DrawCommand::Kind::Quad) l.addQuad(c.quad);
            else l.addTriangles(c.triangles);
        }
        return l;
    }

private:
    // Both ends are included, hence the size minus one where an index is picked.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    AffineTransform randomTransform() {
        // Starting as far out as -50 or the far edge lets items hang over the border, where damage
        // has to be cut to the target.
        AffineTransform t = AffineTransform::translation(float(pick(-50, kW)), float(pick(-50, kH)));
        switch (pick(0, 4)) {
        case 0: return t;
        case 1: return AffineTransform::translation(t.tx + 0.37f, t.ty + 0.61f);  // fractional: snapped
        case 2: return t * AffineTransform::scaling(0.5f + float(pick(0, 20)) / 10, 0.7f + float(pick(0, 10)) / 10);
        case 3: return t * AffineTransform::rotationCW(float(pick(1, 359)));
        default: return t * AffineTransform::scaling(-1, 1);
        }
    }

    DrawCommand randomItem() {
        DrawCommand c;
        const Texture* tex = textures_[size_t(pick(0, 5))].get();
        static const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::premultiplied(), BlendFunc::additive(),
                                           BlendFunc::eraser(), BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}};
        const BlendFunc blend = blends[pick(0, 4)];
        // Four items in five are quads.
        if (pick(0, 4) > 0) {
            c.kind = DrawCommand::Kind::Quad;
            c.quad.texture = tex;
            c.quad.rect = Rect(0, 0, float(tex->width()), float(tex->height()));
            c.quad.transform = randomTransform();
            c.quad.opacity = uint8_t(pick(0, 2) ? 255 : pick(40, 255));
            c.quad.color = pick(0, 3) ? Color3B{255, 255, 255} : Color3B{200, 120, 255};
            c.quad.blend = blend;
            c.quad.flipY = pick(0, 5) == 0;
            return c;
        }
        c.kind = DrawCommand::Kind::Triangles;
        c.triangles.texture = tex;
        c.triangles.blend = blend;
        c.triangles.band = pick(0, 1) == 1;
        const float x = float(pick(0, kW)), y = float(pick(0, kH));
        const float w = float(tex->width()), h = float(tex->height());
        for (int s = 0; s < 3; ++s) {
            const float dx = float(s) * 30, lean = float(pick(-10, 10));
            const DrawVertex a{{x + dx, y}, {0, h}}, b{{x + dx + 30, y + lean}, {w, h}},
                d{{x + dx + 28, y + 60 + lean}, {w, 0}}, e{{x + dx - 2, y + 60}, {0, 0}};
            // Each of the three steps is a four-sided piece cut along a-d into two triangles. Its
            // right side has the same x values as the next one's left, while lean puts their
            // heights up to 10 apart.
            for (const DrawVertex& v : {a, b, d, a, d, e}) c.triangles.vertices.push_back(v);
        }
        return c;
    }

    std::mt19937 rng_;
    // Owns the pictures; the items hold bare pointers to them, so no texture may be dropped while
    // an item uses it.
    std::vector<RefPtr<Texture>> textures_;
    std::vector<DrawCommand> items_;
};

TEST(DamageTracker, DrawingOnlyTheDamageGivesTheFullFrame) {
    const AffineTransform toTarget = Compositor::designToPixels(Size(kW, kH), kW, kH);
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        Compositor tracked, whole;
        // One surface keeps its pixels from frame to frame and is repaired, the other is drawn
        // from nothing each time.
        Surface kept(kW, kH), full(kW, kH);
        DamageTracker tracker;
        int64_t damaged = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const DrawList list = scene.list();
            const DamageRegion& d = tracker.update(list, kW, kH, toTarget);
            // The first frame is damaged whole and would blur the average, so 119 of the 120
            // frames count.
            if (frame > 0) damaged += d.area();
            // The damaged pixels still hold the last frame, and blending over them would mix old
            // with new. They go back to the opaque black that the full frame is cleared to. The
            // boxes index the pixels directly, so they must lie inside the surface.
            for (const CompositeBox& b : d.disjoint())
                for (int y = b.y0; y < b.y1; ++y)
                    std::fill_n(kept.image().pixels.begin() + long(y) * kW + b.x0, b.width(), 0xFF000000u);
            tracked.draw(list, kept, toTarget, d);
            full.clear({0, 0, 0, 255});
            whole.draw(list, full, toTarget);
            size_t differing = 0, first = 0;
            for (size_t i = 0; i < full.image().pixels.size(); ++i)
                if (kept.image().pixels[i] != full.image().pixels[i] && differing++ == 0) first = i;
            // Stops at the first bad frame, since a wrong pixel left in the kept surface could
            // carry on into later ones. The index splits into column and row: 2050 is (2, 2).
            ASSERT_EQ(differing, 0u) << "frame " << frame << ", first at (" << first % kW << ", " << first / kW << ")";
            scene.change();
        }
        // The scene changes a few items a frame: far from all of it is drawn again.
        EXPECT_LT(double(damaged) / (119.0 * kW * kH), 0.5);
    }
}

}  // namespace
