/*
 * Runs skeleton nodes inside a live harness scene instead of testing the skeleton classes alone.
 * The tests ask for the chain files by bare name, so the fixture must already have filled the data
 * directory and registered it as a search path. Apart from the missing-file test, they then hang
 * the node on the fixture's layer and check its bounding box, its advance with the frame loop, or
 * the commands it draws.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/Harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The chain fixture with a page picture written beside it, in the harness's data directory.
struct SkeletonNode : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;

    void SetUp() override {
        h.launch();
        fs::path dir = h.dataDir();
        fs::copy_file(fs::path(PW_TEST_DATA) / "skeleton" / "chain.json", dir / "chain.json");
        fs::copy_file(fs::path(PW_TEST_DATA) / "skeleton" / "chain.atlas", dir / "chain.atlas");
        Image page;
        page.width = page.height = 64;
        page.pixels.assign(64 * 64, 0xFF00FF00u);
        // A fatal failure here makes gtest skip the test body, so no test runs without its page
        // picture.
        ASSERT_TRUE(savePng(page, (dir / "chain.png").string()));
        Director::get().files().addSearchPath(dir.string());
        layer = h.runPlainScene();
    }
};

}  // namespace

TEST_F(SkeletonNode, MissingFilesGiveNoNode) {
    // Each call names one absent file and one present file, so the JSON and the atlas are each
    // shown to be required.
    EXPECT_FALSE(SkeletonAnimation::createWithFile("nope.json", "chain.atlas"));
    EXPECT_FALSE(SkeletonAnimation::createWithFile("chain.json", "nope.atlas"));
}

TEST_F(SkeletonNode, BoundingBoxFollowsNodeScaleAndMirroring) {
    auto sk = SkeletonAnimation::createWithFile("chain.json", "chain.atlas");
    ASSERT_TRUE(sk);
    layer->addChild(sk.get());
    sk->setPosition(300, 200);
    Rect local = sk->skeleton().bounds();
    ASSERT_GT(local.size.width, 0);

    // Scaling works about the node's position: a local left edge of -20 would land at 300 - 10 =
    // 290.
    sk->setScale(0.5f);
    Rect half = sk->getBoundingBox();
    EXPECT_NEAR(half.size.width, local.size.width * 0.5f, 1e-3);
    EXPECT_NEAR(half.minX(), 300 + local.minX() * 0.5f, 1e-3);

    sk->setScale(-1, 1);
    Rect mirrored = sk->getBoundingBox();
    // A negative x scale swaps the edges. A local span of -10..30 would become 270..310, so the
    // new minimum comes from the old maximum.
    EXPECT_NEAR(mirrored.minX(), 300 - local.maxX(), 1e-3);
    EXPECT_NEAR(mirrored.maxX(), 300 - local.minX(), 1e-3);
    EXPECT_NEAR(mirrored.minY(), 200 + local.minY(), 1e-3);
}

TEST_F(SkeletonNode, AdvancesWithTheFrameLoopAndDrawsEverySlot) {
    auto sk = SkeletonAnimation::createWithFile("chain.json", "chain.atlas");
    ASSERT_TRUE(sk);
    layer->addChild(sk.get());
    EXPECT_EQ(sk->firstAnimationName(), "wave");
    sk->setAnimation(0, "clench", false);
    h.advance(0.1);
    Slot* palm = sk->findSlot("palm");
    ASSERT_NE(palm, nullptr);
    ASSERT_NE(palm->attachment(), nullptr);
    EXPECT_EQ(palm->attachment()->name(), "palm");
    // The total is now 0.3 s, past the end of the 0.25 s clench animation. It doesn't loop, so the
    // attachment from its last key stays, while the slot is still the one named palm.
    h.advance(0.2);
    EXPECT_EQ(palm->attachment()->name(), "fist");

    DrawList list;
    sk->visit(list, AffineTransform::identity());
    EXPECT_EQ(list.commands().size(), 2u);
    for (auto& c : list.commands()) EXPECT_EQ(c.kind, DrawCommand::Kind::Triangles);

    sk->setOpacity(0);
    // Without this the two commands of the first visit would still be in the list and hide whether
    // the second one added any.
    list.clear();
    sk->visit(list, AffineTransform::identity());
    EXPECT_TRUE(list.empty());
}
