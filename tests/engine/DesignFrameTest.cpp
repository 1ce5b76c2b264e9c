// The frame is composed at the design size whatever the window, and stretched once where a
// picture of the window's size is wanted (screenshots).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/FrameScale.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

Image filled(int w, int h, uint32_t (*shade)(int x, int y)) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixels[size_t(y) * w + x] = shade(x, y);
    return img;
}

void addPicture(const std::string& name, Image img) {
    Director::get().textureCache().add(name, make<Texture>(name, std::move(img)));
}

// A plain scene on a harness of the given window: the design area's left half red, its right
// half blue, and a one-pixel checkerboard of 64 x 64 whose bottom-left corner is at (100, 100).
struct Halves {
    Harness h;
    RefPtr<Sprite> checker;

    explicit Halves(Size window) : h(options(window)) {
        EXPECT_TRUE(h.launch());
        Layer* layer = h.runPlainScene();
        addPicture("red.png", filled(512, 768, [](int, int) { return kRed; }));
        addPicture("blue.png", filled(512, 768, [](int, int) { return kBlue; }));
        addPicture("checker.png", filled(64, 64, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; }));
        for (auto [name, x] : {std::pair{"red.png", 256.f}, std::pair{"blue.png", 768.f}}) {
            auto s = Sprite::create(name);
            s->setPosition(x, 384);
            layer->addChild(s.get());
        }
        checker = Sprite::create("checker.png");
        checker->setAnchorPoint({0, 0});
        checker->setPosition(100, 100);
        layer->addChild(checker.get());
    }
    static HarnessOptions options(Size window) {
        HarnessOptions o;
        o.window = window;
        return o;
    }
    Image shot(const std::string& name) {
        const std::string path = (fs::path(h.dataDir()) / name).string();
        Image img;
        EXPECT_TRUE(h.shot(path));
        EXPECT_TRUE(loadPng(path, img));
        return img;
    }
};

Image designFrame() {
    Surface frame(Director::get().framePixelsWide(), Director::get().framePixelsHigh());
    Director::get().drawFrame(frame);
    return frame.image();
}

}  // namespace

TEST(DesignFrame, IsComposedAtTheDesignSizeOnePixelPerPointWhateverTheWindow) {
    for (Size window : {Size(1024, 768), Size(1136, 640), Size(2048, 1536), Size(512, 300)}) {
        SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)));
        Halves scene(window);
        EXPECT_EQ(Director::get().framePixelsWide(), 1024);
        EXPECT_EQ(Director::get().framePixelsHigh(), 768);
        const Image frame = designFrame();
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // Any filtering would grey the one-pixel checkerboard; at 1:1 it comes through exactly.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(frame.at(100 + x, 768 - 100 - 64 + y), (x + y) % 2 ? kWhite : kBlack) << x << "," << y;
        EXPECT_EQ(frame.at(511, 10), kRed);
        EXPECT_EQ(frame.at(512, 10), kBlue);
        // Touches still arrive in design points: the window's corners are the design area's.
        EXPECT_NEAR(Director::get().convertToGL({window.width, window.height}).x, 1024, 1e-3);
        EXPECT_NEAR(Director::get().convertToGL({window.width, window.height}).y, 0, 1e-3);
        EXPECT_NEAR(Director::get().convertToGL({window.width / 2, window.height / 4}).y, 576, 1e-3);
    }
}

TEST(DesignFrame, ClearsToOpaqueBlackAndFollowsTheRunningScene) {
    Halves scene({1136, 640});
    Surface frame(1024, 768);
    frame.clear({255, 255, 0, 255});
    scene.checker->setPosition(300, 300);
    Director::get().drawFrame(frame);
    EXPECT_EQ(frame.pixel(300, 768 - 1 - 300), kWhite) << "the checker's bottom-left pixel, moved";
    EXPECT_EQ(frame.pixel(100, 768 - 1 - 100), kRed) << "where it was";

    // With nothing running, the frame is black rather than what the surface held.
    Director::get().replaceScene(Scene::create().get());
    scene.h.frame();
    frame.clear({255, 255, 0, 255});
    Director::get().drawFrame(frame);
    EXPECT_EQ(frame.pixel(0, 0), kBlack);
    EXPECT_EQ(frame.pixel(1023, 767), kBlack);
}

TEST(DesignFrame, ShotKeepsTheWindowSizeAndIsTheDesignFrameStretchedOnce) {
    const struct {
        Size window;
        int seam;  // the window column where the halves meet
    } cases[] = {{{1024, 768}, 512}, {{1136, 640}, 568}, {{2048, 1536}, 1024}, {{512, 300}, 256}};
    for (const auto& c : cases) {
        const int w = int(c.window.width), h = int(c.window.height);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Halves scene(c.window);
        const Image shot = scene.shot("shot.png");
        ASSERT_EQ(shot.width, w);
        ASSERT_EQ(shot.height, h);
        const Image expected = scaledFrame(designFrame(), w, h);
        ASSERT_EQ(expected.width, w);
        EXPECT_TRUE(shot.pixels == expected.pixels);
        // Exact fit: the halves meet in the window's middle column, every edge stays opaque.
        EXPECT_EQ(shot.at(c.seam - 3, h / 2), kRed);
        EXPECT_EQ(shot.at(c.seam + 2, h / 2), kBlue);
        for (int y : {0, h - 1}) {
            EXPECT_EQ(shot.at(0, y), kRed);
            EXPECT_EQ(shot.at(w - 1, y), kBlue);
        }
    }
}

TEST(FrameScale, StretchesEachAxisOnItsOwnWithPixelCentresAligned) {
    // Four columns: red, red, blue, blue; doubling keeps the halves and blends only at the seam.
    const Image frame = filled(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
    const Image wide = scaledFrame(frame, 8, 3);
    ASSERT_EQ(wide.width, 8);
    ASSERT_EQ(wide.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x : {0, 1, 2}) EXPECT_EQ(wide.at(x, y), kRed) << x;
        for (int x : {5, 6, 7}) EXPECT_EQ(wide.at(x, y), kBlue) << x;
        // Between the halves: a mix, still opaque.
        for (int x : {3, 4}) {
            EXPECT_EQ(wide.at(x, y) >> 24, 0xFFu);
            EXPECT_GT(wide.at(x, y) >> 16 & 255, 0u);
            EXPECT_GT(wide.at(x, y) & 255, 0u);
        }
    }
    // Halving a uniform picture keeps its colour exactly.
    const Image grey = filled(6, 4, [](int, int) { return 0xFF808080u; });
    const Image small = scaledFrame(grey, 3, 2);
    ASSERT_EQ(small.pixels.size(), 6u);
    for (uint32_t p : small.pixels) EXPECT_EQ(p, 0xFF808080u);
    // The same size is a copy.
    EXPECT_TRUE(scaledFrame(frame, 4, 2).pixels == frame.pixels);
}

TEST(FrameScale, BadInputGivesAnEmptyPictureAndALogLine) {
    testsupport::LogCapture log;
    const Image frame = filled(4, 2, [](int, int) { return kRed; });
    EXPECT_TRUE(scaledFrame(Image{}, 8, 8).empty());
    Image torn = frame;
    torn.pixels.resize(3);
    EXPECT_TRUE(scaledFrame(torn, 8, 8).empty());
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}})
        EXPECT_TRUE(scaledFrame(frame, w, h).empty()) << w << "x" << h;
    EXPECT_TRUE(log.has("frame scale: the frame is empty"));
    EXPECT_TRUE(log.has("frame scale: refusing size 0 x 10"));
}
