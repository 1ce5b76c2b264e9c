// The erase canvas: stamping a brush along the finger's path in its two stroke forms,
// draw-then-hide, clearing, and the touch's points taken into the canvas's parent space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/EraseCanvas.h"
#include "tests/game/ShellTestKit.h"

namespace {

using Stroke = EraseCanvas::Stroke;

// A plain scene with a 200 x 100 canvas whose lower-left corner is the layer's origin, so
// that a layer point is a texel; the canvas starts opaque, the brush is a 2 x 2 picture.
struct ToolkitEraseCanvas : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;
    eng::RefPtr<eng::Sprite> brush;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_brush.png", 2, 2, 0xFF000000u));
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_picture.png", 10, 10, 0xFF20C040u));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        brush = EraseCanvas::makeBrush(layer, "tk_brush.png", -1, 1, 1);
        ASSERT_TRUE(brush);
    }
    eng::RefPtr<EraseCanvas> opaqueCanvas(Stroke form) {
        eng::RefPtr<EraseCanvas> c = EraseCanvas::create(layer, 5, {200, 100}, {100, 50}, form);
        c->setBrush(brush);
        c->clear({255, 255, 255, 255});
        return c;
    }
    static int alphaAt(const EraseCanvas& canvas, int x, int y) {
        const eng::Image img = canvas.newImage();
        const int row = img.height - 1 - y;
        if (x < 0 || y < 0 || x >= img.width || row < 0) return -1;
        return static_cast<int>(img.pixels[size_t(row) * size_t(img.width) + size_t(x)] >> 24);
    }
};

}  // namespace

TEST_F(ToolkitEraseCanvas, CreateAndBrushSetup) {
    eng::RefPtr<EraseCanvas> c = opaqueCanvas(Stroke::WholePoints);
    EXPECT_EQ(c->getParent(), static_cast<eng::Node*>(layer));
    EXPECT_EQ(c->getLocalZOrder(), 5);
    EXPECT_EQ(c->getPosition(), eng::Vec2(100, 50));
    EXPECT_EQ(c->newImage().width, 200);
    EXPECT_EQ(c->newImage().height, 100);
    EXPECT_EQ(brush->getBlendFunc(), eng::BlendFunc::eraser());
    EXPECT_EQ(brush->getLocalZOrder(), -1);
    EXPECT_EQ(brush->getPosition(), eng::Vec2(10000, 10000));
    shelltest::LogCapture log;
    EXPECT_FALSE(EraseCanvas::create(nullptr, 0, {10, 10}, {0, 0}, Stroke::BothEnds));
    EXPECT_FALSE(EraseCanvas::makeBrush(nullptr, "tk_brush.png", 0, 1, 1));
    EXPECT_TRUE(log.hasPart("no parent"));
}

// How many stamps each move gives and where the brush ends, for both forms.
TEST_F(ToolkitEraseCanvas, StampsPerMoveInBothForms) {
    struct Case {
        const char* what;
        Stroke form;
        eng::Vec2 current, previous;
        int stamps;
        eng::Vec2 brushAt;  // offset (5, 5) included
    };
    const eng::Vec2 c{60, 40};
    const std::vector<Case> cases = {
        // Whole points: from the finger back towards the previous point, the last stamp at
        // i = 9 of 10.5.
        {"whole 10.5", Stroke::WholePoints, c, c + eng::Vec2(10.5f, 0), 10, c + eng::Vec2(5 + 9, 5)},
        {"whole 0.5", Stroke::WholePoints, c, c + eng::Vec2(0.3f, 0.4f), 0, {10000, 10000}},
        {"whole zero", Stroke::WholePoints, c, c, 0, {10000, 10000}},
        // Both ends: from the previous point up to the finger, where the brush stays.
        {"both 10", Stroke::BothEnds, c, c + eng::Vec2(0, 10), 11, c + eng::Vec2(5, 5)},
        {"both 0.5", Stroke::BothEnds, c, c + eng::Vec2(0.3f, 0.4f), 1, c + eng::Vec2(5, 5)},
        {"both zero", Stroke::BothEnds, c, c, 1, c + eng::Vec2(5, 5)},
    };
    for (const Case& k : cases) {
        brush->setPosition(10000, 10000);
        eng::RefPtr<EraseCanvas> canvas = opaqueCanvas(k.form);
        const eng::Image before = canvas->newImage();
        EXPECT_EQ(canvas->stroke(k.current, k.previous, {5, 5}), k.stamps) << k.what;
        EXPECT_NEAR(brush->getPositionX(), k.brushAt.x, 1e-3) << k.what;
        EXPECT_NEAR(brush->getPositionY(), k.brushAt.y, 1e-3) << k.what;
        if (k.stamps == 0) {
            EXPECT_TRUE(canvas->newImage().pixels == before.pixels) << k.what;
        } else {
            // The finger's own stamp (i = 0) is always drawn.
            EXPECT_EQ(alphaAt(*canvas, 65, 45), 0) << k.what;
        }
        canvas->removeFromParent();
    }
}

// A zero-length move on the both-ends form stamps exactly once at the finger plus the offset:
// no division by the stroke's length, nothing drawn elsewhere.
TEST_F(ToolkitEraseCanvas, ZeroLengthMoveStampsOnceAtTheFinger) {
    eng::RefPtr<EraseCanvas> canvas = opaqueCanvas(Stroke::BothEnds);
    ASSERT_EQ(canvas->stroke({100, 50}, {100, 50}, {-20, 10}), 1);
    EXPECT_EQ(alphaAt(*canvas, 80, 60), 0);
    EXPECT_EQ(alphaAt(*canvas, 79, 59), 0);
    EXPECT_EQ(alphaAt(*canvas, 83, 60), 255);
    EXPECT_EQ(alphaAt(*canvas, 100, 50), 255);
}

// A fast stroke leaves no gap: one stamp per point of travel.
TEST_F(ToolkitEraseCanvas, LongStrokeLeavesNoGap) {
    for (Stroke form : {Stroke::WholePoints, Stroke::BothEnds}) {
        eng::RefPtr<EraseCanvas> canvas = opaqueCanvas(form);
        canvas->stroke({170, 30}, {20, 30}, {0, 0});
        for (int x = 22; x <= 168; ++x) EXPECT_EQ(alphaAt(*canvas, x, 30), 0) << x;
        EXPECT_EQ(alphaAt(*canvas, 30, 34), 255);
        canvas->removeFromParent();
    }
}

TEST_F(ToolkitEraseCanvas, BadStrokesAreSafe) {
    shelltest::LogCapture log;
    eng::RefPtr<EraseCanvas> canvas = opaqueCanvas(Stroke::BothEnds);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(canvas->stroke({nan, 10}, {10, 10}, {0, 0}), 0);
    EXPECT_EQ(canvas->stroke({10, 10}, {nan, nan}, {0, 0}), 1);
    // A jump across half the universe is one stamp at the finger, not a billion.
    EXPECT_EQ(canvas->stroke({10, 10}, {1e9f, 1e9f}, {0, 0}), 1);
    EXPECT_EQ(canvas->stroke(nullptr, {0, 0}), 0);
    canvas->setBrush(nullptr);
    EXPECT_EQ(canvas->stroke({10, 10}, {40, 10}, {0, 0}), 0);
    EXPECT_TRUE(log.hasPart("without a brush"));
}

// The touch's points are taken into the space of the canvas's parent (a close-up layer slid
// up shows its lower part).
TEST_F(ToolkitEraseCanvas, TouchStrokeUsesTheParentSpace) {
    eng::RefPtr<eng::Layer> closeUp = eng::Layer::create();
    closeUp->setPosition(0, -200);
    layer->addChild(closeUp.get());
    eng::RefPtr<EraseCanvas> canvas = EraseCanvas::create(closeUp.get(), 0, {200, 400}, {100, 200}, Stroke::WholePoints);
    canvas->setBrush(brush);
    canvas->clear({255, 255, 255, 255});
    eng::RefPtr<eng::Touch> touch = eng::make<eng::Touch>(0, eng::Vec2{}, eng::Vec2{50, 100});
    touch->moveTo({}, {70, 100});
    EXPECT_EQ(canvas->stroke(touch.get(), {0, 0}), 20);
    EXPECT_EQ(alphaAt(*canvas, 60, 300), 0);
    EXPECT_EQ(alphaAt(*canvas, 60, 100), 255);
}

// Draw-then-hide puts a picture into the canvas once; clearing leaves it transparent.
TEST_F(ToolkitEraseCanvas, DrawThenHideOnceAndClear) {
    eng::RefPtr<EraseCanvas> canvas = EraseCanvas::create(layer, 0, {200, 100}, {100, 50}, Stroke::BothEnds);
    eng::RefPtr<eng::Sprite> a = eng::Sprite::create("tk_picture.png");
    eng::RefPtr<eng::Sprite> b = eng::Sprite::create("tk_picture.png");
    a->setPosition(20, 20);
    b->setPosition(150, 70);
    layer->addChild(a.get());
    layer->addChild(b.get());
    ASSERT_EQ(alphaAt(*canvas, 20, 20), 0);
    EXPECT_TRUE(canvas->drawThenHide(a.get()));
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(alphaAt(*canvas, 20, 20), 255);
    // Hidden now: a second call draws nothing and leaves the texture alone.
    canvas->clearAll();
    EXPECT_FALSE(canvas->drawThenHide(a.get()));
    EXPECT_EQ(alphaAt(*canvas, 20, 20), 0);
    a->setVisible(true);
    EXPECT_EQ(canvas->drawThenHide({a.get(), nullptr, b.get()}), 2);
    EXPECT_EQ(alphaAt(*canvas, 20, 20), 255);
    EXPECT_EQ(alphaAt(*canvas, 150, 70), 255);
    EXPECT_FALSE(b->isVisible());
    // Erasing reveals what lies under the canvas; clearing, everything.
    canvas->setBrush(brush);
    canvas->stroke({150, 70}, {150, 70}, {0, 0});
    EXPECT_EQ(alphaAt(*canvas, 150, 70), 0);
    EXPECT_EQ(alphaAt(*canvas, 153, 73), 255);
    canvas->clearAll();
    EXPECT_EQ(alphaAt(*canvas, 20, 20), 0);
    EXPECT_EQ(alphaAt(*canvas, 153, 73), 0);
}
