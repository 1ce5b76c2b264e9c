/*
 * Checks that a batch node draws its child sprites whatever their number or picture, follows the
 * batch's transform and visibility, and logs misuse sparingly. The fixture launches the engine,
 * writes two small pictures into the harness's data directory, adds that directory to the search
 * path and opens a plain scene. Tests then create batches by file name, attach them to the scene's
 * layer and inspect the draw list that the Director produces, mostly by counting quads per
 * texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

using testsupport::LogCapture;

namespace {

// The layer is a borrowed pointer set by SetUp. The log capture is declared after the harness and
// is therefore destroyed before it.
struct Batch : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    LogCapture logs;

    void SetUp() override {
        h.launch();
        // Drops whatever the launch logged, so each test counts only its own lines.
        logs.lines.clear();
        for (const char* name : {"cloud.png", "sun.png"}) {
            Image img;
            img.width = 20;
            img.height = 10;
            // One value for each of the 20 * 10 pixels.
            img.pixels.assign(200, 0xFFFFFFFFu);
            ASSERT_TRUE(savePng(img, (fs::path(h.dataDir()) / name).string()));
        }
        // Must come before any test creates a sprite or batch, since they name their pictures
        // without a directory.
        Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
    }

    // Draws the scene afresh and counts the quads that use exactly this texture object. Batches
    // sharing a texture are counted together.
    static size_t quadsWith(const Texture* t) {
        DrawList list;
        Director::get().drawScene(list);
        return static_cast<size_t>(std::count_if(list.commands().begin(), list.commands().end(), [&](const DrawCommand& c) {
            return c.kind == DrawCommand::Kind::Quad && c.quad.texture == t;
        }));
    }
};

}  // namespace

TEST_F(Batch, GrowsPastItsCapacityAndDrawsEveryChild) {
    // The clouds: two batches of capacity 100 get 200 sprites between them, never removed.
    auto a = SpriteBatchNode::create("cloud.png", 100);
    auto b = SpriteBatchNode::create("cloud.png", 100);
    ASSERT_TRUE(a->getTexture());
    // Both batches must share one texture object; the total of 200 quads below depends on it.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getCapacity(), 100u);
    layer->addChild(a.get());
    layer->addChild(b.get());
    for (int i = 0; i < 150; ++i) {
        auto s = Sprite::createWithTexture(a->getTexture());
        s->setPosition(10.f * i, 500);
        a->addChild(s.get(), i % 3);
    }
    for (int i = 0; i < 50; ++i) b->addChild(Sprite::createWithTexture(b->getTexture()).get());
    EXPECT_EQ(a->getChildrenCount(), 150u);
    // Only the lower bound is checked, which leaves the growth step free. The second batch holds
    // 50 of 100 and must not grow.
    EXPECT_GE(a->getCapacity(), 150u);
    EXPECT_EQ(b->getCapacity(), 100u);
    EXPECT_EQ(quadsWith(a->getTexture()), 200u);
    // Running the scene for half a second must not drop any children.
    h.advance(0.5);
    EXPECT_EQ(a->getChildrenCount(), 150u);

    EXPECT_EQ(SpriteBatchNode::create("cloud.png")->getCapacity(), SpriteBatchNode::kDefaultCapacity);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(Batch, ChildrenFollowTheBatchTransformAndVisibility) {
    auto batch = SpriteBatchNode::create("cloud.png", 2);
    batch->setPosition(100, 50);
    batch->setScale(2);
    layer->addChild(batch.get());
    auto s = Sprite::createWithTexture(batch->getTexture());
    s->setPosition(10, 10);
    batch->addChild(s.get());

    DrawList list;
    Director::get().drawScene(list);
    ASSERT_EQ(list.commands().size(), 1u);
    // A reference into the list, which must stay alive and unchanged while the quad is read.
    const DrawQuad& q = list.commands()[0].quad;
    // The sprite's centre sits at its position: (100, 50) + 2 * (10, 10).
    Vec2 centre = q.transform.apply({10, 5});
    // (10, 5) is the middle of the 20 x 10 picture in the quad's own space. It maps to x = 100 + 2
    // * 10 = 120 and y = 50 + 2 * 10 = 70.
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 70, 1e-3);

    batch->setVisible(false);
    // The child's own visibility was not touched; hiding its parent is enough to remove its quad.
    EXPECT_EQ(quadsWith(batch->getTexture()), 0u);
}

TEST_F(Batch, MissingPictureAndForeignChildrenDoNotFail) {
    auto empty = SpriteBatchNode::create("no_clouds.png", 4);
    // A picture that cannot be found still yields a usable node, only without a texture.
    EXPECT_EQ(empty->getTexture(), nullptr);
    layer->addChild(empty.get());
    // Six sprites without a texture go into a capacity of 4, so growth has to work with no texture
    // as well.
    for (int i = 0; i < 6; ++i) empty->addChild(Sprite::createWithTexture(empty->getTexture()).get());
    EXPECT_EQ(empty->getChildrenCount(), 6u);
    EXPECT_GE(empty->getCapacity(), 6u);
    h.frame();
    // The missing file is reported once, not again for each child or drawn frame.
    EXPECT_EQ(logs.count("no_clouds.png"), 1u);

    // A sprite of another picture still draws; the batch says once that it is misused.
    auto batch = SpriteBatchNode::create("cloud.png");
    layer->addChild(batch.get());
    auto sun = Sprite::create("sun.png");
    batch->addChild(sun.get());
    batch->addChild(Sprite::create("sun.png").get());
    // Each foreign sprite keeps its own texture instead of being drawn with the batch's.
    EXPECT_EQ(quadsWith(sun->getTexture()), 2u);
    EXPECT_EQ(logs.count("SpriteBatchNode 'cloud.png'"), 1u);
}
