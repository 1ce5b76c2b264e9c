#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MotionStreak.h"
#include "engine/testing/Harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A running scene whose layer is shifted by (50, 0), so drawing shows whether points are
// mapped through the parent; "trail.png" (4 x 16) is written to the data directory.
struct Streak : ::testing::Test {
    Harness h{HarnessOptions{}};
    RefPtr<Scene> scene;
    RefPtr<Layer> layer;

    void SetUp() override {
        h.launch();
        Image trail;
        trail.width = 4;
        trail.height = 16;
        trail.pixels.assign(64, 0xFFFFFFFFu);
        ASSERT_TRUE(savePng(trail, (fs::path(h.dataDir()) / "trail.png").string()));
        Director::get().files().addSearchPath(h.dataDir());
        scene = Scene::create();
        layer = Layer::create();
        layer->setPosition(50, 0);
        scene->addChild(layer.get());
        Director::get().runWithScene(scene.get());
    }

    RefPtr<MotionStreak> added(float fade, float minSegment, float stroke) {
        auto s = MotionStreak::create(fade, minSegment, stroke, {255, 255, 255}, "trail.png");
        layer->addChild(s.get());
        return s;
    }
    static std::vector<DrawTriangles> trianglesDrawn() {
        DrawList list;
        Director::get().drawScene(list);
        std::vector<DrawTriangles> out;
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawCommand::Kind::Triangles) out.push_back(c.triangles);
        return out;
    }
};

}  // namespace

TEST_F(Streak, PointsAreLaidOnlyPastTheMinimumSegment) {
    auto s = added(0.5f, 5, 10);
    s->setPosition(100, 100);
    h.frame();
    ASSERT_EQ(s->getPointCount(), 1u);

    // Each step is measured from the last laid point, not from the previous position.
    const struct {
        Vec2 to;
        size_t points;
    } steps[] = {
        {{103, 100}, 1}, {{104.9f, 100}, 1}, {{105, 100}, 2}, {{105, 100}, 2},
        {{108, 104}, 3},  // 3-4-5: exactly the minimum
        {{110, 104}, 3}, {{110, 110}, 4},
    };
    for (const auto& st : steps) {
        s->setPosition(st.to);
        h.frame();
        EXPECT_EQ(s->getPointCount(), st.points) << st.to.x << "," << st.to.y;
    }
    EXPECT_EQ(s->points().back().pos, Vec2(110, 110));

    // With a zero minimum, standing still still lays nothing.
    auto z = added(1, 0, 4);
    z->setPosition(300, 300);
    h.advance(0.2);
    EXPECT_EQ(z->getPointCount(), 1u);
}

TEST_F(Streak, PointsFadeAndAreDropped) {
    auto s = added(0.5f, 5, 10);
    for (int i = 0; i < 10; ++i) {
        s->setPosition(100 + 10.f * i, 200);
        h.frame();
    }
    ASSERT_EQ(s->getPointCount(), 10u);
    const std::vector<DrawTriangles> drawn = trianglesDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<DrawVertex>& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 6u * 9);
    // Oldest first; alpha falls with age, the newest point is opaque.
    EXPECT_EQ(v.back().color.a, 255);
    EXPECT_LT(v.front().color.a, v.back().color.a);
    for (size_t seg = 1; seg < 9; ++seg) EXPECT_LE(v[6 * (seg - 1)].color.a, v[6 * seg].color.a);

    // Standing still: the old points age out within the fade time, the last one too.
    h.advance(0.4);
    EXPECT_LT(s->getPointCount(), 10u);
    EXPECT_GT(s->getPointCount(), 0u);
    h.advance(0.3);
    EXPECT_LE(s->getPointCount(), 1u) << "at most the point laid again where it stands";
    EXPECT_TRUE(trianglesDrawn().empty());
}

TEST_F(Streak, StripHasTheStrokeWidthAndStaysInTheParentSpace) {
    auto s = added(1, 4, 8.2f);
    s->setPosition(100, 100);
    h.frame();
    s->setPosition(200, 100);
    h.frame();
    std::vector<DrawTriangles> drawn = trianglesDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<DrawVertex>& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(drawn[0].texture, s->getTexture());
    // A horizontal segment: left/right of travel are above/below, shifted by the layer.
    EXPECT_NEAR(v[0].pos.x, 150, 1e-3);
    EXPECT_NEAR(v[0].pos.y, 104.1f, 1e-3);
    EXPECT_NEAR(v[1].pos.x, 150, 1e-3);
    EXPECT_NEAR(v[1].pos.y, 95.9f, 1e-3);
    EXPECT_NEAR(v[2].pos.x, 250, 1e-3);
    // The texture spans the stroke across and the trail along.
    EXPECT_EQ(v[0].uv, Vec2(0, 0));
    EXPECT_EQ(v[1].uv, Vec2(4, 0));
    EXPECT_EQ(v[2].uv, Vec2(0, 16));

    // Moving the streak node does not drag the laid points along.
    s->setPosition(200, 300);
    drawn = trianglesDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].vertices[0].pos.x, 150, 1e-3);
    EXPECT_NEAR(drawn[0].vertices[0].pos.y, 104.1f, 1e-3);
}

TEST_F(Streak, TintVisibilityAndReset) {
    auto s = MotionStreak::create(1, 5, 10, {255, 0, 0}, "trail.png");
    layer->addChild(s.get());
    for (int i = 0; i < 3; ++i) {
        s->setPosition(100, 100 + 20.f * i);
        h.frame();
    }
    std::vector<DrawTriangles> drawn = trianglesDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    for (const DrawVertex& v : drawn[0].vertices) EXPECT_EQ((Color3B{v.color.r, v.color.g, v.color.b}), (Color3B{255, 0, 0}));

    s->setVisible(false);
    EXPECT_TRUE(trianglesDrawn().empty());
    h.frame();
    EXPECT_EQ(s->getPointCount(), 3u) << "hidden streaks keep their points";
    s->setVisible(true);

    s->reset();
    EXPECT_EQ(s->getPointCount(), 0u);
    EXPECT_TRUE(trianglesDrawn().empty());
    h.frame();
    EXPECT_EQ(s->getPointCount(), 1u) << "a new trail starts where the streak is";
}

TEST_F(Streak, MissingTextureOrBadSettingsDrawNothingAndDoNotFail) {
    auto s = MotionStreak::create(0.5f, 5, 10, {255, 255, 255}, "no_such_trail.png");
    layer->addChild(s.get());
    for (int i = 0; i < 4; ++i) {
        s->setPosition(100 + 10.f * i, 100);
        h.frame();
    }
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getPointCount(), 4u);
    EXPECT_TRUE(trianglesDrawn().empty());
    s->removeFromParent();

    auto odd = MotionStreak::create(-1, -5, -3, {255, 255, 255}, "trail.png");
    layer->addChild(odd.get());
    for (int i = 0; i < 4; ++i) {
        odd->setPosition(100 + 10.f * i, 1e9f);
        h.frame();
    }
    EXPECT_LE(odd->getPointCount(), 1u) << "no fade time: each point is gone by the next frame";
    EXPECT_TRUE(trianglesDrawn().empty());
}

namespace {

constexpr uint32_t kGrey = 0xFF606060u;

int channel(uint32_t p, int i) { return int(p >> (24 - 8 * i) & 255); }  // 0 = a, 1 = r, 2 = g, 3 = b

// A draw list of just `t`, composited onto an opaque grey design-size frame.
Image composited(const DrawTriangles& t) {
    Compositor c;
    Surface s(1024, 768);
    s.clear({0x60, 0x60, 0x60, 255});
    DrawList list;
    list.addTriangles(t);
    c.draw(list, s, Compositor::designToPixels(Size(1024, 768), 1024, 768));
    return s.image();
}

// Whether the whole square of frame pixel (x, y) lies inside triangle `k` of `t`.
bool squareInside(const DrawTriangles& t, size_t k, int x, int y) {
    const DrawVertex* v = t.vertices.data() + 3 * k;
    // Design points to frame pixels: y flips.
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = v[i].pos.x;
        py[i] = 768.0 - v[i].pos.y;
    }
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (area == 0) return false;
    for (double cx : {double(x), x + 1.0})
        for (double cy : {double(y), y + 1.0})
            for (int e = 0; e < 3; ++e) {
                const int f = (e + 1) % 3;
                const double side = (px[f] - px[e]) * (cy - py[e]) - (cx - px[e]) * (py[f] - py[e]);
                if (side * area < 0) return false;
            }
    return true;
}

}  // namespace

TEST_F(Streak, ABandLooksLikeItsTrianglesDrawnOneByOne) {
    // Every texel distinct, so a pixel sampled through the wrong triangle's map shows.
    Image pattern;
    pattern.width = 8;
    pattern.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x) pattern.pixels.push_back(0xFF000000u | uint32_t(30 * x) << 16 | uint32_t(8 * y) << 8 | 90);
    Director::get().textureCache().add("pattern.png", make<Texture>("pattern.png", std::move(pattern)));

    auto s = MotionStreak::create(0.6f, 5, 40, {255, 200, 120}, "pattern.png");
    layer->addChild(s.get());
    // Half a circle, a point every frame: a bending trail whose older end has faded.
    for (int i = 0; i <= 30; ++i) {
        const float a = 3.14159f * float(i) / 30;
        s->setPosition(450 + 220 * std::cos(a), 330 + 220 * std::sin(a));
        h.frame();
    }
    const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::additive(),
                                {BlendFactor::DstColor, BlendFactor::Zero}};
    for (const BlendFunc& blend : blends) {
        SCOPED_TRACE(int(blend.src) * 100 + int(blend.dst));
        s->setBlendFunc(blend);
        const std::vector<DrawTriangles> drawn = trianglesDrawn();
        ASSERT_EQ(drawn.size(), 1u);
        DrawTriangles one = drawn[0];
        ASSERT_TRUE(one.band);
        const Image band = composited(one);
        one.band = false;
        const Image single = composited(one);

        // Inside each triangle the band is what that triangle alone draws.
        size_t compared = 0;
        int worst = 0;
        for (size_t k = 0; k < one.vertices.size() / 3; ++k) {
            float x0 = 1024, x1 = 0, y0 = 768, y1 = 0;
            for (int i = 0; i < 3; ++i) {
                const Vec2 p = one.vertices[3 * k + i].pos;
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, 768 - p.y);
                y1 = std::max(y1, 768 - p.y);
            }
            for (int y = std::max(0, int(y0)); y <= std::min(767, int(y1)); ++y)
                for (int x = std::max(0, int(x0)); x <= std::min(1023, int(x1)); ++x) {
                    if (!squareInside(one, k, x, y)) continue;
                    ++compared;
                    for (int c = 0; c < 4; ++c)
                        worst = std::max(worst, std::abs(channel(band.at(x, y), c) - channel(single.at(x, y), c)));
                }
        }
        ASSERT_GT(compared, 20000u) << "the fixture's trail must cover a real area";
        EXPECT_LE(worst, 3);

        // Away from the trail nothing changes.
        for (Vec2 p : {Vec2(100, 700), Vec2(450, 330), Vec2(1000, 20), Vec2(450, 600)}) {
            const int x = int(p.x), y = 767 - int(p.y);
            EXPECT_EQ(band.at(x, y), kGrey) << p.x << "," << p.y;
            EXPECT_EQ(single.at(x, y), kGrey) << p.x << "," << p.y;
        }
    }
}

TEST_F(Streak, TrailShowsNoSeamsBetweenItsTrianglesAndRunsOffTheEdge) {
    // A long fade: every point nearly opaque, yet no two triangles share a colour.
    auto s = added(20, 4, 30);
    for (int i = 0; i <= 40; ++i) {
        s->setPosition(700 + 9.f * i, 200 + 6.f * i);  // diagonal, ending beyond the right edge
        h.frame();
    }
    Surface frame(1024, 768);
    Director::get().drawFrame(frame);
    // Along the middle of the trail (the layer shifts it 50 to the right), from its third
    // point (the texture's first half texel fades into its edge) to where it leaves the frame,
    // white on black.
    int darkest = 255;
    for (float t = 2; t <= 40; t += 0.05f) {
        const float x = 750 + 9 * t, y = 200 + 6 * t;
        if (x >= 1023) break;
        darkest = std::min(darkest, channel(frame.pixel(int(x), 767 - int(y)), 1));
    }
    EXPECT_GE(darkest, 245);
    EXPECT_GE(channel(frame.pixel(1023, 767 - int(200 + 6 * (1023 - 750) / 9.f)), 1), 240) << "drawn up to the edge";
    EXPECT_EQ(frame.pixel(600, 767 - 400), 0xFF000000u) << "nothing off the trail";
}
