// Whole scenes drawn the way the game draws them (scene graph, draw list, compositor, PNG),
// with expected pixels computed from the blend formulas.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/render/ImageIO.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

uint32_t argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int A(uint32_t p) { return int(p >> 24); }
int R(uint32_t p) { return int(p >> 16 & 255); }
int G(uint32_t p) { return int(p >> 8 & 255); }
int B(uint32_t p) { return int(p & 255); }

// A solid picture, premultiplied, under `name` in the texture cache.
void solid(const std::string& name, int w, int h, int a, int r, int g, int b) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(size_t(w) * h, argb(a, r * a / 255, g * a / 255, b * a / 255));
    Director::get().textureCache().add(name, make<Texture>(name, std::move(img)));
}

struct RenderScene : ::testing::Test {
    Harness h{HarnessOptions{}};
    Layer* layer = nullptr;
    Image frame;

    void SetUp() override {
        h.launch();
        layer = h.runPlainScene();
        solid("white.png", 1024, 768, 255, 255, 255, 255);
        solid("black.png", 1024, 768, 255, 0, 0, 0);
    }

    Sprite* add(const std::string& pic, Vec2 at, int z = 0) {
        auto s = Sprite::create(pic);
        s->setPosition(at);
        layer->addChild(s.get(), z);
        return s.get();
    }

    // Draws the running scene at the window size through the harness's screenshot path.
    void shoot() {
        std::string path = (fs::path(h.dataDir()) / "shot.png").string();
        ASSERT_TRUE(h.shot(path));
        ASSERT_TRUE(loadPng(path, frame));
    }
    // Design point (x, y), y up, to the shot's pixel.
    uint32_t at(float x, float y) const { return frame.at(int(x), frame.height - 1 - int(y)); }
};

void expectNear(uint32_t got, int a, int r, int g, int b) {
    EXPECT_NEAR(A(got), a, 2);
    EXPECT_NEAR(R(got), r, 2);
    EXPECT_NEAR(G(got), g, 2);
    EXPECT_NEAR(B(got), b, 2);
}

}  // namespace

TEST_F(RenderScene, BlendsOpacityAndTintFollowTheirFormulas) {
    add("white.png", {512, 384});
    solid("red50.png", 100, 100, 128, 255, 0, 0);  // straight red at alpha 128
    solid("blue.png", 100, 100, 255, 0, 0, 255);
    solid("green.png", 100, 100, 255, 0, 255, 0);
    add("red50.png", {100, 100});
    Sprite* faded = add("blue.png", {300, 100});
    faded->setOpacity(64);
    Sprite* tinted = add("white.png", {600, 600});
    tinted->setScale(0.1f);
    tinted->setColor({255, 128, 0});
    Sprite* glow = add("green.png", {800, 100});
    glow->setBlendFunc(BlendFunc::additive());
    shoot();

    // over white: c = src + dst * (1 - srcA)
    double k = 1 - 128 / 255.0;
    expectNear(at(100, 100), 255, 255, int(255 * k), int(255 * k));
    double f = 1 - 64 / 255.0;
    expectNear(at(300, 100), 255, int(255 * f), int(255 * f), 255);
    expectNear(at(600, 600), 255, 255, 128, 0);
    expectNear(at(800, 100), 255, 255, 255, 255);  // additive on white saturates
    expectNear(at(20, 700), 255, 255, 255, 255);
}

TEST_F(RenderScene, EraserCutsThroughACanvasIncludingItsAlpha) {
    add("black.png", {512, 384});
    auto canvas = RenderTexture::create(1024, 768);
    canvas->setPosition(512, 384);
    layer->addChild(canvas.get());
    auto paint = Sprite::create("white.png");
    paint->setPosition(512, 384);
    canvas->begin();
    canvas->visit(paint.get());
    canvas->end();

    solid("brush.png", 64, 64, 255, 255, 255, 255);
    auto brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc::eraser());
    brush->setPosition(200, 200);
    canvas->begin();
    canvas->visit(brush.get());
    canvas->end();

    Image pixels = canvas->newImage();
    EXPECT_EQ(A(pixels.at(200, 768 - 1 - 200)), 0);  // erased to nothing
    EXPECT_EQ(A(pixels.at(400, 768 - 1 - 200)), 255);
    shoot();
    expectNear(at(200, 200), 255, 0, 0, 0);  // the black background shows through the hole
    expectNear(at(400, 200), 255, 255, 255, 255);
}

TEST_F(RenderScene, ProgressBarShowsItsPercentageFromTheLeft) {
    add("black.png", {512, 384});
    solid("bar.png", 400, 40, 255, 0, 255, 0);
    auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(512, 384);
    layer->addChild(bar.get());
    const struct {
        float percent;
        float greenUpTo;  // design x where the green ends
    } cases[] = {{0, 312}, {50, 512}, {100, 712}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setPercentage(c.percent);
        shoot();
        if (c.percent > 0) expectNear(at(314, 384), 255, 0, 255, 0);
        if (c.greenUpTo > 314) expectNear(at(c.greenUpTo - 2, 384), 255, 0, 255, 0);
        if (c.greenUpTo < 712) expectNear(at(c.greenUpTo + 2, 384), 255, 0, 0, 0);
        expectNear(at(512, 420), 255, 0, 0, 0);  // never taller than the bar
    }
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(RenderScene, RenderTextureIsSynchronousAndRoundTripsThroughPng) {
    solid("mark.png", 50, 50, 200, 10, 200, 30);
    auto canvas = RenderTexture::create(256, 128);
    Sprite* mark = add("mark.png", {60, 40});
    // Hidden, captured and shown again in one go: the capture is what the node was then.
    mark->setVisible(false);
    canvas->begin();
    canvas->visit(mark);
    canvas->end();
    mark->setVisible(true);
    EXPECT_EQ(canvas->newImage().at(60, 127 - 40), 0u);

    canvas->begin();
    canvas->visit(mark);  // its own transform only: (60, 40) lands on texel (60, 40) from the bottom
    canvas->end();
    Image drawn = canvas->newImage();
    EXPECT_EQ(A(drawn.at(60, 127 - 40)), 200);
    EXPECT_EQ(A(drawn.at(60, 127 - 80)), 0);

    ASSERT_TRUE(canvas->saveToFile("canvas.png"));
    Image back;
    ASSERT_TRUE(loadPng((fs::path(h.dataDir()) / "canvas.png").string(), back));
    ASSERT_EQ(back.width, 256);
    ASSERT_EQ(back.height, 128);
    for (size_t i = 0; i < back.pixels.size(); ++i) {
        // Premultiplied values survive a round trip through straight PNG within rounding.
        ASSERT_NEAR(A(back.pixels[i]), A(drawn.pixels[i]), 0) << i;
        ASSERT_NEAR(G(back.pixels[i]), G(drawn.pixels[i]), 1) << i;
    }
    EXPECT_FALSE(canvas->saveToFile("../outside.png"));
}

TEST_F(RenderScene, ARotatedSpriteDrawsInsideItsBoundingBox) {
    add("black.png", {512, 384});
    solid("plank.png", 200, 40, 255, 255, 255, 0);
    Sprite* plank = add("plank.png", {500, 400});
    plank->setRotation(90);
    Rect box = plank->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
    EXPECT_NEAR(box.minX(), 480, 1e-3);
    EXPECT_NEAR(box.minY(), 300, 1e-3);
    shoot();
    expectNear(at(500, 310), 255, 255, 255, 0);
    expectNear(at(500, 490), 255, 255, 255, 0);
    expectNear(at(560, 400), 255, 0, 0, 0);  // where the unturned plank would have been
    expectNear(at(500, 510), 255, 0, 0, 0);
}
