#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/LabelFit.h"
#include "tests/game/ShellTestKit.h"

namespace {

struct ToolkitHelpers : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<eng::Layer> layer;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_piece.png", 12, 9, 0xFF000000u));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        h.frame();
    }
};

}  // namespace

// On a layer the picture gets the layout factors (1.0 on the design size); under a plain
// node it keeps scale 1 whatever the layer's factors.
TEST_F(ToolkitHelpers, CreateSpritePlacesAddsAndScalesOnlyOnLayers) {
    eng::RefPtr<eng::Sprite> onLayer = createSprite(layer.get(), "tk_piece.png", {100, 200});
    ASSERT_TRUE(onLayer);
    EXPECT_EQ(onLayer->getParent(), layer.get());
    EXPECT_EQ(onLayer->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(onLayer->getLocalZOrder(), 0);
    EXPECT_EQ(onLayer->getScaleX(), 1.0f);
    EXPECT_EQ(onLayer->getScaleY(), 1.0f);
    EXPECT_EQ(onLayer->getContentSize().width, 12);

    eng::RefPtr<eng::Node> plain = eng::Node::create();
    plain->setScale(0.5f);
    layer->addChild(plain.get());
    eng::RefPtr<eng::Sprite> onNode = createSprite(plain.get(), "tk_piece.png", {5, 6}, 42);
    ASSERT_TRUE(onNode);
    EXPECT_EQ(onNode->getParent(), plain.get());
    EXPECT_EQ(onNode->getLocalZOrder(), 42);
    EXPECT_EQ(onNode->getScaleX(), 1.0f);
    EXPECT_EQ(onNode->getScaleY(), 1.0f);
    EXPECT_EQ(onNode->getPosition(), eng::Vec2(5, 6));
}

TEST_F(ToolkitHelpers, CreateSpriteWithoutParentGivesNothingAndAMissingPictureAnEmptySprite) {
    shelltest::LogCapture log;
    EXPECT_FALSE(createSprite(nullptr, "tk_piece.png", {0, 0}));
    EXPECT_FALSE(createSprite(nullptr, "tk_piece.png", {0, 0}, 3));
    EXPECT_TRUE(log.hasPart("no parent"));

    eng::RefPtr<eng::Sprite> empty = createSprite(layer.get(), "tk_no_piece.png", {1, 1}, 2);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getContentSize().width, 0);
    EXPECT_TRUE(log.hasPart("tk_no_piece.png"));
}

// The new size is the old one scaled by target / rendered width, truncated, never larger.
TEST(ToolkitLabelFit, FittedFontSizeShrinksInProportionAndNeverEnlarges) {
    struct Case {
        float size, rendered, target, expected;
    };
    const Case cases[] = {
        {40, 500, 300, 24},  // the plain case
        {40, 333, 300, 36},  // 36.03: truncated
        {40, 301, 300, 39},  // just too wide: one size smaller
        {40, 300, 300, 40},  // fits exactly
        {40, 200, 300, 40},  // narrower: unchanged, not enlarged
        {40, 0, 300, 40},    // nothing drawn
        {40, 500, 0, 40},    // no width to fit: left alone (logged)
        {40, 500, -30, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.rendered << " -> " << c.target);
        EXPECT_EQ(fittedFontSize(c.size, c.rendered, c.target), c.expected);
    }
}

// On a real label: measured once, shrunk once.
TEST_F(ToolkitHelpers, WrapTextShrinksAWideLabelAndLeavesANarrowOne) {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF("Stickers for everyone today", "fonts/cars.ttf", 40);
    ASSERT_TRUE(label);
    float width = label->getRenderedWidth();
    ASSERT_GT(width, 50);

    wrapText(*label, {width + 20, 100});
    EXPECT_EQ(label->getFontSize(), 40);
    wrapText(*label, {width, 100});
    EXPECT_EQ(label->getFontSize(), 40);

    wrapText(*label, {width * 0.6f + 0.01f, 100});
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_LT(label->getRenderedWidth(), width);
}
