// A turned brush drawn once per canvas: its stamps land at whole pixels as that picture, erase
// exactly what the filtered brush erases at a whole-pixel place and nearly what it erases
// anywhere, and the picture is drawn again only when the brush changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/TurnedStamp.h"
#include "tests/game/ShellTestKit.h"

namespace {

using Stroke = EraseCanvas::Stroke;

// A 30 x 30 opaque brush on a plain scene with a 300 x 200 white canvas whose lower-left
// corner is the layer's origin; the brush stretched 4 x 1 and turned as the desk's paint brush.
struct ToolkitTurnedStamp : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "ts_brush.png", 30, 30, 0xFF000000u));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
    }
    eng::RefPtr<EraseCanvas> canvas(float scaleX, float scaleY, float turn) {
        eng::RefPtr<EraseCanvas> c = EraseCanvas::create(layer, 5, {300, 200}, {150, 100}, Stroke::BothEnds);
        c->setBrush(EraseCanvas::makeBrush(layer, "ts_brush.png", -1, scaleX, scaleY));
        c->brush()->setRotation(turn);
        c->clear({255, 255, 255, 255});
        return c;
    }
    // The filtered brush stamped at `points`, as the canvas drew it before the turned picture.
    static void filteredStamps(EraseCanvas& c, std::initializer_list<eng::Vec2> points) {
        c.begin();
        for (eng::Vec2 p : points) {
            c.brush()->setPosition(p);
            c.visit(c.brush());
        }
        c.end();
    }
    // Per texel, the largest alpha difference between two canvases, and the number of
    // texels at most half transparent in each.
    static int largestDifference(const EraseCanvas& a, const EraseCanvas& b, int& erasedA, int& erasedB) {
        const eng::Image ia = a.newImage(), ib = b.newImage();
        int worst = 0;
        erasedA = erasedB = 0;
        for (size_t i = 0; i < ia.pixels.size(); ++i) {
            const int pa = static_cast<int>(ia.pixels[i] >> 24), pb = static_cast<int>(ib.pixels[i] >> 24);
            worst = std::max(worst, std::abs(pa - pb));
            erasedA += pa <= 127;
            erasedB += pb <= 127;
        }
        return worst;
    }
};

}  // namespace

TEST_F(ToolkitTurnedStamp, AnUnturnedBrushIsItselfAndATurnedOneIsDrawnOnce) {
    eng::RefPtr<EraseCanvas> c = canvas(2.5f, 1.0f, 0);
    TurnedStamp stamp;
    EXPECT_EQ(stamp.stampFor(c->brush()), c->brush()) << "an unturned brush is left to the scaled stamp";
    EXPECT_EQ(stamp.stampFor(nullptr), nullptr);

    eng::Sprite* brush = c->brush();
    brush->setRotation(-25);
    brush->setPosition(100.4f, 60.7f);
    brush->setOpacity(200);
    eng::Sprite* s = stamp.stampFor(brush);
    ASSERT_NE(s, brush);
    // 75 x 30 turned by 25 degrees: about 81 x 59 points, with a pixel of room on each side.
    EXPECT_NEAR(s->getTexture()->width(), 75 * std::cos(0.4363) + 30 * std::sin(0.4363) + 2, 2.0);
    EXPECT_NEAR(s->getTexture()->height(), 75 * std::sin(0.4363) + 30 * std::cos(0.4363) + 2, 2.0);
    EXPECT_EQ(s->getRotation(), 0.0f);
    EXPECT_EQ(s->getScaleX(), 1.0f);
    EXPECT_EQ(s->getPosition(), brush->getPosition());
    EXPECT_EQ(s->getOpacity(), 200);
    EXPECT_EQ(s->getBlendFunc(), eng::BlendFunc::eraser());

    // Placed elsewhere: the same picture.
    const eng::Texture* first = s->getTexture();
    brush->setPosition(10, 10);
    EXPECT_EQ(stamp.stampFor(brush)->getTexture(), first);
    EXPECT_EQ(s->getPosition(), eng::Vec2(10, 10));
    // Turned further, scaled, or its pixels changed in place: drawn again (sizes within the
    // rounding of the turned box, a pixel of room on each side).
    brush->setRotation(90);
    const eng::Texture* upright = stamp.stampFor(brush)->getTexture();
    EXPECT_NE(upright, first);
    EXPECT_NEAR(upright->width(), 32, 2);
    EXPECT_NEAR(upright->height(), 77, 2);
    brush->setScale(1.0f);
    EXPECT_NEAR(stamp.stampFor(brush)->getTexture()->width(), 32, 2);
    EXPECT_NEAR(stamp.stampFor(brush)->getTexture()->height(), 32, 2);
    const eng::Image& before = stamp.stampFor(brush)->getTexture()->image();
    EXPECT_EQ(before.at(before.width / 2, before.height / 2) >> 24, 255u);
    for (uint32_t& p : brush->getTexture()->mutableImage().pixels) p = 0;
    const eng::Image& after = stamp.stampFor(brush)->getTexture()->image();
    EXPECT_EQ(after.at(after.width / 2, after.height / 2) >> 24, 0u) << "a cleared brush erases nothing";
}

// At whole-pixel places the turned picture erases exactly what the filtered brush erases.
TEST_F(ToolkitTurnedStamp, AtWholePixelsStampsEraseExactlyWhatTheFilteredBrushErases) {
    struct Case {
        float scaleX, scaleY, turn;
    };
    for (Case k : {Case{4, 1, -25}, Case{1, 1, 30}, Case{2.2f, 0.97f, 137}, Case{-3, 1, 10}}) {
        eng::RefPtr<EraseCanvas> fast = canvas(k.scaleX, k.scaleY, k.turn);
        eng::RefPtr<EraseCanvas> filtered = canvas(k.scaleX, k.scaleY, k.turn);
        ASSERT_EQ(fast->stroke(eng::Vec2(180, 90), eng::Vec2(170, 90), {0, 0}), 11);
        filteredStamps(*filtered, {{170, 90}, {171, 90}, {172, 90}, {173, 90}, {174, 90}, {175, 90},
                                   {176, 90}, {177, 90}, {178, 90}, {179, 90}, {180, 90}});
        int nf, nr;
        EXPECT_EQ(largestDifference(*fast, *filtered, nf, nr), 0) << k.turn;
        EXPECT_GT(nf, 500) << "the stamps erased the canvas";
        EXPECT_EQ(nf, nr);
        fast->removeFromParent();
        filtered->removeFromParent();
    }
}

// Anywhere else a stamp lands within half a pixel of the filtered brush's place: a stroke
// erases the same band, give or take its edge pixels.
TEST_F(ToolkitTurnedStamp, AStrokeErasesWhatTheFilteredBrushWould) {
    eng::RefPtr<EraseCanvas> fast = canvas(4, 1, -25);
    eng::RefPtr<EraseCanvas> filtered = canvas(4, 1, -25);
    const eng::Vec2 from{70.1f, 80.2f}, to{220.3f, 120.6f};
    EXPECT_EQ(fast->stroke(to, from, {0, 0}), 156);
    eng::Sprite* brush = filtered->brush();
    const float d = from.distance(to);
    filtered->begin();
    for (int i = int(std::floor(d)); i >= 0; --i) {
        brush->setPosition(to + (from - to) * (float(i) / d));
        filtered->visit(brush);
    }
    filtered->end();
    int nf, nr;
    largestDifference(*fast, *filtered, nf, nr);
    // The band is some 200 by 90 points: its outline is about 600 pixels.
    EXPECT_GT(nr, 10000);
    EXPECT_LE(std::abs(nf - nr), 600) << nf << " against " << nr;
}
