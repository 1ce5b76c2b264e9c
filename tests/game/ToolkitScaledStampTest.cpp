// The brush scaled once per canvas: stamps at a layout factor other than 1 land at whole
// pixels as the scaled picture, erase where the filtered brush would, and the scaled picture
// is made again only when the brush changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/ScaledStamp.h"
#include "tests/game/ShellTestKit.h"

namespace {

using Stroke = EraseCanvas::Stroke;

// A 30 x 30 opaque brush, like the stand-in pack's, on a plain scene with a 300 x 200 canvas
// whose lower-left corner is the layer's origin.
struct ToolkitScaledStamp : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "ss_brush.png", 30, 30, 0xFF000000u));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
    }
    eng::RefPtr<EraseCanvas> opaqueCanvas(float factor) {
        eng::RefPtr<EraseCanvas> c = EraseCanvas::create(layer, 5, {300, 200}, {150, 100}, Stroke::BothEnds);
        c->setBrush(EraseCanvas::makeBrush(layer, "ss_brush.png", -1, 3 * factor, 3 * factor));
        c->clear({255, 255, 255, 255});
        return c;
    }
    // Texels at most half transparent: where the canvas counts as erased.
    static int erased(const EraseCanvas& c, int& x0, int& y0, int& x1, int& y1) {
        const eng::Image img = c.newImage();
        int n = 0;
        x0 = y0 = 1 << 20;
        x1 = y1 = -1;
        for (int row = 0; row < img.height; ++row)
            for (int x = 0; x < img.width; ++x) {
                if ((img.pixels[size_t(row) * img.width + x] >> 24) > 127) continue;
                const int y = img.height - 1 - row;
                ++n;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        return n;
    }
};

}  // namespace

TEST_F(ToolkitScaledStamp, AtFactorOneTheBrushItselfIsStamped) {
    eng::RefPtr<EraseCanvas> c = opaqueCanvas(1.0f / 3);  // scale 1
    ScaledStamp stamp;
    EXPECT_EQ(stamp.stampFor(c->brush()), c->brush());
    c->brush()->setScale(2.5f);
    c->brush()->setRotation(30);
    EXPECT_EQ(stamp.stampFor(c->brush()), c->brush()) << "a turned brush is drawn the ordinary way";
    c->brush()->setRotation(0);
    c->brush()->setScale(-2.5f, 2.5f);
    EXPECT_EQ(stamp.stampFor(c->brush()), c->brush()) << "a mirrored brush is drawn the ordinary way";
    EXPECT_EQ(stamp.stampFor(nullptr), nullptr);
}

TEST_F(ToolkitScaledStamp, TheStampIsTheBrushScaledOnceAndPlacedAsItIs) {
    eng::RefPtr<EraseCanvas> c = opaqueCanvas(0.971f);
    eng::Sprite* brush = c->brush();
    brush->setPosition(100.4f, 60.7f);
    brush->setOpacity(200);
    ScaledStamp stamp;
    eng::Sprite* s = stamp.stampFor(brush);
    ASSERT_NE(s, brush);
    // 30 texels at 3 x 0.971: 87.39 points, whole pixels.
    EXPECT_EQ(s->getTexture()->width(), 87);
    EXPECT_EQ(s->getTexture()->height(), 87);
    EXPECT_EQ(s->getScaleX(), 1.0f);
    EXPECT_EQ(s->getPosition(), brush->getPosition());
    EXPECT_EQ(s->getAnchorPoint(), brush->getAnchorPoint());
    EXPECT_EQ(s->getOpacity(), 200);
    EXPECT_EQ(s->getBlendFunc(), eng::BlendFunc::eraser());

    // The same brush again: the same picture, not a new one.
    brush->setPosition(10, 10);
    const eng::Texture* first = s->getTexture();
    EXPECT_EQ(stamp.stampFor(brush)->getTexture(), first);
    EXPECT_EQ(s->getPosition(), eng::Vec2(10, 10));
    // Another scale: made again at the new size.
    brush->setScale(2.0f);
    EXPECT_EQ(stamp.stampFor(brush)->getTexture()->width(), 60);
    // Another picture: made again from it.
    ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "ss_brush2.png", 20, 10, 0xFF000000u));
    ASSERT_TRUE(brush->setTexture("ss_brush2.png"));
    EXPECT_EQ(stamp.stampFor(brush)->getTexture()->width(), 40);
    EXPECT_EQ(stamp.stampFor(brush)->getTexture()->height(), 20);
    // The picture's pixels changed in place: made again, from the new pixels.
    EXPECT_EQ(stamp.stampFor(brush)->getTexture()->image().at(20, 10) >> 24, 255u);
    for (uint32_t& p : brush->getTexture()->mutableImage().pixels) p = 0;
    EXPECT_EQ(stamp.stampFor(brush)->getTexture()->image().at(20, 10) >> 24, 0u) << "a cleared brush erases nothing";
}

// One stamp at 0.971 erases the brush's box: 87 pixels across at whole pixels, where the
// filtered brush would have erased (its box rounded), whatever the fraction of the place.
TEST_F(ToolkitScaledStamp, AStampAtFactor0971ErasesTheBrushBoxAtWholePixels) {
    struct Case {
        float x, y;
    };
    for (Case at : {Case{150, 100}, Case{150.3f, 100.2f}, Case{150.49f, 99.6f}, Case{60.5f, 70.5f}}) {
        eng::RefPtr<EraseCanvas> c = opaqueCanvas(0.971f);
        ASSERT_EQ(c->stroke(eng::Vec2(at.x, at.y), eng::Vec2(at.x, at.y), {0, 0}), 1);
        int x0, y0, x1, y1;
        const int n = erased(*c, x0, y0, x1, y1);
        EXPECT_EQ(n, 87 * 87) << at.x << ", " << at.y;
        EXPECT_EQ(x1 - x0 + 1, 87);
        EXPECT_EQ(y1 - y0 + 1, 87);
        // The box's centre within half a pixel of the stamp's place.
        EXPECT_LE(std::fabs((x0 + x1 + 1) / 2.0 - at.x), 0.5 + 1e-3) << at.x;
        EXPECT_LE(std::fabs((y0 + y1 + 1) / 2.0 - at.y), 0.5 + 1e-3) << at.y;
        c->removeFromParent();
    }
}

// A stroke erases the same band as the filtered brush would, give or take its edge pixels.
TEST_F(ToolkitScaledStamp, AStrokeErasesWhatTheFilteredBrushWould) {
    eng::RefPtr<EraseCanvas> fast = opaqueCanvas(0.971f);
    eng::RefPtr<EraseCanvas> filtered = opaqueCanvas(0.971f);
    EXPECT_EQ(fast->stroke(eng::Vec2(220.3f, 120.6f), eng::Vec2(70.1f, 80.2f), {0, 0}), 156);
    eng::Sprite* brush = filtered->brush();
    const eng::Vec2 from{70.1f, 80.2f}, to{220.3f, 120.6f};
    const float d = from.distance(to);
    filtered->begin();
    for (int i = int(std::floor(d)); i >= 0; --i) {
        brush->setPosition(to + (from - to) * (float(i) / d));
        filtered->visit(brush);
    }
    filtered->end();
    int a0, b0, a1, b1, c0, d0, c1, d1;
    const int nf = erased(*fast, a0, b0, a1, b1), nr = erased(*filtered, c0, d0, c1, d1);
    // The band is about 87 wide and 240 long: its outline is some 650 pixels.
    EXPECT_LE(std::abs(nf - nr), 650) << nf << " against " << nr;
    EXPECT_LE(std::abs(a0 - c0), 1);
    EXPECT_LE(std::abs(a1 - c1), 1);
    EXPECT_LE(std::abs(b0 - d0), 1);
    EXPECT_LE(std::abs(b1 - d1), 1);
}
