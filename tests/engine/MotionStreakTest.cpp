#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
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
