#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "engine/render/DamageRegion.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"
#include "host/desktop/DesktopWindow.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// SDL's dummy video driver: a real window and software renderer with nothing on a screen.
struct DesktopWindowTest : ::testing::Test {
    bool sdl = false;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        sdl = SDL_Init(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(sdl) << SDL_GetError();
    }
    void TearDown() override {
        if (sdl) SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
    }
    // The design frame: left half red, right half blue.
    static void paintHalves(eng::Surface& frame) {
        eng::Image& img = frame.image();
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.pixels[size_t(y) * img.width + x] = x < img.width / 2 ? kRed : kBlue;
    }
};

}  // namespace

TEST_F(DesktopWindowTest, TheDesignFrameIsStretchedOverTheWholeWindow) {
    const struct {
        int w, h;
    } windows[] = {{1024, 768}, {1136, 640}, {2048, 1536}};
    for (const auto& c : windows) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        pwhost::DesktopWindow window;
        ASSERT_TRUE(window.open(c.w, c.h, 1024, 768, "test"));
        eng::Surface frame(1024, 768);
        paintHalves(frame);
        window.present(frame);
        const eng::Image shown = window.readBack();
        ASSERT_EQ(shown.width, c.w);
        ASSERT_EQ(shown.height, c.h);
        // Each half fills its half of the window, corners included: nothing letterboxed.
        for (int y : {0, c.h / 2, c.h - 1}) {
            EXPECT_EQ(shown.at(0, y) | 0xFF000000u, kRed);
            EXPECT_EQ(shown.at(c.w / 2 - 4, y) | 0xFF000000u, kRed);
            EXPECT_EQ(shown.at(c.w / 2 + 3, y) | 0xFF000000u, kBlue);
            EXPECT_EQ(shown.at(c.w - 1, y) | 0xFF000000u, kBlue);
        }
    }
}

TEST_F(DesktopWindowTest, AFrameOfAnotherSizeIsNotShownAndPointersMapToTheLaunchSize) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1136, 640, 1024, 768, "test"));
    eng::Surface frame(1024, 768);
    paintHalves(frame);
    window.present(frame);
    // A frame at the window's size is a mistake of the caller: the last good frame stays.
    eng::Surface wrong(1136, 640);
    wrong.clear({0, 255, 0, 255});
    window.present(wrong);
    const eng::Image shown = window.readBack();
    ASSERT_EQ(shown.width, 1136);
    EXPECT_EQ(shown.at(10, 10) | 0xFF000000u, kRed);

    // Pointer positions stay in the window's pixels at its launch size, which is what the game
    // converts to design points; the texture's size does not enter.
    const pwhost::WindowFit::Mapped p = window.fit().toView({568, 320});
    EXPECT_TRUE(p.inside);
    EXPECT_FLOAT_EQ(p.view.x, 568);
    EXPECT_FLOAT_EQ(p.view.y, 320);
    const pwhost::WindowFit::Mapped corner = window.fit().toView({1135, 639});
    EXPECT_TRUE(corner.inside);
    EXPECT_FLOAT_EQ(corner.view.x, 1135);
    EXPECT_FLOAT_EQ(corner.view.y, 639);
}

TEST_F(DesktopWindowTest, AResizedWindowKeepsTheLaunchAspectBetweenBlackBars) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1136, 640, 1024, 768, "test"));
    eng::Surface frame(1024, 768);
    paintHalves(frame);
    const struct {
        const char* what;
        int w, h;
        int x, y, pw, ph;  // where the picture must lie
    } cases[] = {
        {"taller: bars above and below", 1136, 1000, 0, 180, 1136, 640},
        {"wider: bars left and right", 1600, 640, 232, 0, 1136, 640},
        {"smaller and square", 568, 568, 0, 124, 568, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetWindowSize(window.handle(), c.w, c.h);
        SDL_PumpEvents();
        window.present(frame);
        const eng::Image shown = window.readBack();
        ASSERT_EQ(shown.width, c.w);
        ASSERT_EQ(shown.height, c.h);
        const pwhost::WindowFit::Box expected{c.x, c.y, c.pw, c.ph};
        EXPECT_EQ(window.fit().picture(), expected);
        const int midY = c.y + c.ph / 2, midX = c.x + c.pw / 2;
        // The picture's edges are red on the left, blue on the right; past them, black.
        EXPECT_EQ(shown.at(c.x + 1, midY) | 0xFF000000u, kRed);
        EXPECT_EQ(shown.at(c.x + c.pw - 2, midY) | 0xFF000000u, kBlue);
        EXPECT_EQ(shown.at(c.x + 1, c.y + 1) | 0xFF000000u, kRed);
        if (c.x > 0) {
            EXPECT_EQ(shown.at(c.x - 2, midY), 0xFF000000u);
            EXPECT_EQ(shown.at(c.x + c.pw + 1, midY), 0xFF000000u);
        }
        if (c.y > 0) {
            EXPECT_EQ(shown.at(midX, c.y - 2), 0xFF000000u);
            EXPECT_EQ(shown.at(midX, c.y + c.ph + 1), 0xFF000000u);
        }
    }
}

TEST_F(DesktopWindowTest, FullScreenKeepsTheBarsAndLeavingItGivesTheWindowItsSizeBack) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1136, 640, 1024, 768, "test"));
    SDL_SetWindowSize(window.handle(), 900, 700);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    ASSERT_GT(screen.w, 0);
    eng::Surface frame(1024, 768);
    paintHalves(frame);

    window.toggleFullscreen();
    EXPECT_TRUE(window.fullscreen());
    window.present(frame);
    const eng::Image full = window.readBack();
    ASSERT_EQ(full.width, screen.w);
    ASSERT_EQ(full.height, screen.h);
    const pwhost::WindowFit::Box p = window.fit().picture();
    // The launch aspect, as large as the screen allows.
    EXPECT_NEAR(double(p.width) / p.height, 1136.0 / 640.0, 0.01);
    EXPECT_TRUE(p.width == screen.w || p.height == screen.h);
    EXPECT_EQ(full.at(p.x + 1, p.y + p.height / 2) | 0xFF000000u, kRed);

    window.toggleFullscreen();
    EXPECT_FALSE(window.fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    window.present(frame);
    EXPECT_EQ(window.readBack().width, 900);
}

TEST_F(DesktopWindowTest, OnlyTheChangedBoxesAreUploadedAndNothingChangedPresentsNothing) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1024, 768, 1024, 768, "test"));
    eng::Surface frame(1024, 768);
    paintHalves(frame);
    window.present(frame);

    // The whole frame turns green, but only one box is said to have changed: only it is sent,
    // so the window shows green there and the old halves everywhere else.
    frame.clear({0, 255, 0, 255});
    eng::DamageRegion changed;
    changed.add({100, 100, 200, 160});
    changed.add({800, 600, 900, 700});
    EXPECT_TRUE(window.present(frame, changed));
    eng::Image shown = window.readBack();
    ASSERT_EQ(shown.width, 1024);
    EXPECT_EQ(shown.at(150, 130) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(shown.at(850, 650) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(shown.at(10, 10) | 0xFF000000u, kRed);
    EXPECT_EQ(shown.at(150, 170) | 0xFF000000u, kRed);
    EXPECT_EQ(shown.at(1000, 700) | 0xFF000000u, kBlue);

    // Nothing changed: nothing presented, unless the window asks to be shown again.
    EXPECT_FALSE(window.present(frame, eng::DamageRegion{}));
    window.showAgain();
    EXPECT_TRUE(window.present(frame, eng::DamageRegion{}));
    EXPECT_FALSE(window.present(frame, eng::DamageRegion{}));
    shown = window.readBack();
    EXPECT_EQ(shown.at(10, 10) | 0xFF000000u, kRed);
}

namespace {

// Every pixel different from its neighbours, so that a shifted, filtered or stale pixel shows.
void paintPattern(eng::Surface& frame, uint32_t seed) {
    eng::Image& img = frame.image();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
            img.pixels[size_t(y) * img.width + x] = 0xFF000000u | (v & 0x00FFFFFFu);
        }
}

// Where the window differs from the frame, pixel for pixel (alpha aside): the first few.
std::string differences(const eng::Image& shown, const eng::Surface& frame) {
    const eng::Image& want = frame.image();
    if (shown.width != want.width || shown.height != want.height)
        return "window " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + ", frame " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    std::string out;
    int count = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if ((shown.at(x, y) | 0xFF000000u) != want.at(x, y) && ++count <= 4)
                out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return count ? std::to_string(count) + " pixels differ: " + out : "";
}

}  // namespace

TEST_F(DesktopWindowTest, AtTheFramesOwnSizeTheWindowShowsTheFramePixelForPixel) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1024, 768, 1024, 768, "test"));
    EXPECT_TRUE(window.direct());
    // Nothing waits for the display there: the loop must pace itself.
    EXPECT_FALSE(window.vsync());
    eng::Surface frame(1024, 768);
    paintPattern(frame, 0);
    window.present(frame);
    EXPECT_EQ(differences(window.readBack(), frame), "");

    // New pixels in two boxes, one of them past the frame's edge: the window follows exactly.
    eng::Surface next(1024, 768);
    paintPattern(next, 0x5A5A5Au);
    eng::Image& img = frame.image();
    const eng::CompositeBox boxes[] = {{3, 5, 260, 131}, {900, 700, 1100, 800}};
    eng::DamageRegion changed;
    for (const eng::CompositeBox& b : boxes) {
        changed.add(b);
        for (int y = b.y0; y < std::min(b.y1, 768); ++y)
            for (int x = b.x0; x < std::min(b.x1, 1024); ++x)
                img.pixels[size_t(y) * 1024 + x] = next.image().at(x, y);
    }
    EXPECT_TRUE(window.present(frame, changed));
    EXPECT_TRUE(window.direct());
    EXPECT_EQ(differences(window.readBack(), frame), "");
    EXPECT_FALSE(window.present(frame, eng::DamageRegion{}));
}

TEST_F(DesktopWindowTest, TheWindowSwitchesWaysAsItsShapeChangesAndShowsTheWholeFrameEachTime) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1024, 768, 1024, 768, "test"));
    ASSERT_TRUE(window.direct());
    eng::Surface frame(1024, 768);
    paintHalves(frame);
    window.present(frame);

    // Taller: the renderer, with bars, at once, though nothing in the frame changed.
    SDL_SetWindowSize(window.handle(), 1024, 1000);
    SDL_PumpEvents();
    EXPECT_TRUE(window.present(frame, eng::DamageRegion{}));
    EXPECT_FALSE(window.direct());
    eng::Image shown = window.readBack();
    ASSERT_EQ(shown.height, 1000);
    EXPECT_EQ(shown.at(512, 50), 0xFF000000u);
    EXPECT_EQ(shown.at(10, 500) | 0xFF000000u, kRed);
    EXPECT_EQ(shown.at(1000, 500) | 0xFF000000u, kBlue);

    // Back at the frame's size: straight into the window again, the whole frame, so that what
    // changed while the renderer showed it is there too.
    paintPattern(frame, 7);
    window.present(frame);
    SDL_SetWindowSize(window.handle(), 1024, 768);
    SDL_PumpEvents();
    EXPECT_TRUE(window.present(frame, eng::DamageRegion{}));
    EXPECT_TRUE(window.direct());
    EXPECT_EQ(differences(window.readBack(), frame), "");

    // Full screen goes through the renderer whatever the screen's size; back in a window of
    // the frame's size, straight again.
    window.toggleFullscreen();
    ASSERT_TRUE(window.fullscreen());
    EXPECT_TRUE(window.present(frame, eng::DamageRegion{}));
    EXPECT_FALSE(window.direct());
    window.toggleFullscreen();
    ASSERT_FALSE(window.fullscreen());
    EXPECT_TRUE(window.present(frame, eng::DamageRegion{}));
    EXPECT_TRUE(window.direct());
    EXPECT_EQ(differences(window.readBack(), frame), "");
}

TEST_F(DesktopWindowTest, PixelsTheWindowMadeAnewBetweenTwoFramesAreFilledWhole) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1024, 768, 1024, 768, "test"));
    ASSERT_TRUE(window.direct());
    eng::Surface frame(1024, 768);
    paintPattern(frame, 1);
    window.present(frame);
    // Resized away and back with no frame between: SDL gives the window new pixels, which hold
    // nothing of the frame. One small box changed, but the whole frame must be put there.
    SDL_SetWindowSize(window.handle(), 1200, 900);
    SDL_PumpEvents();
    SDL_SetWindowSize(window.handle(), 1024, 768);
    SDL_PumpEvents();
    eng::DamageRegion changed;
    changed.add({10, 10, 20, 20});
    EXPECT_TRUE(window.present(frame, changed));
    EXPECT_TRUE(window.direct());
    EXPECT_EQ(differences(window.readBack(), frame), "");
}

TEST_F(DesktopWindowTest, LaunchedAtAnotherShapeTheFramesSizeStillShowsBarsThroughTheRenderer) {
    pwhost::DesktopWindow window;
    ASSERT_TRUE(window.open(1136, 640, 1024, 768, "test"));
    EXPECT_FALSE(window.direct());
    SDL_SetWindowSize(window.handle(), 1024, 768);
    SDL_PumpEvents();
    eng::Surface frame(1024, 768);
    paintHalves(frame);
    window.present(frame);
    // The launch aspect between bars above and below: not the frame pixel for pixel.
    EXPECT_FALSE(window.direct());
    const eng::Image shown = window.readBack();
    ASSERT_EQ(shown.width, 1024);
    ASSERT_EQ(shown.height, 768);
    EXPECT_EQ(shown.at(512, 20), 0xFF000000u);
    EXPECT_EQ(shown.at(10, 384) | 0xFF000000u, kRed);
}
