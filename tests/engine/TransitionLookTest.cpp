// What the two transition kinds look like: a red scene gives way to a blue one, and the frame
// is read at a few moments of the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/Surface.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

RefPtr<Scene> solidScene(uint32_t argb) {
    Image img;
    img.width = 1024;
    img.height = 768;
    img.pixels.assign(size_t(img.width) * img.height, argb);
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto sprite = Sprite::createWithTexture(make<Texture>("solid", std::move(img)));
    sprite->setPosition({512, 384});
    layer->addChild(sprite.get());
    scene->addChild(layer.get());
    return scene;
}

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// Screen points (y up) on a 1024 x 768 window: its centre, 200 and 400 points right of it,
// and near the bottom-left corner (about 630 points from the centre).
constexpr Vec2 kCentre{512, 384}, kNear{712, 384}, kFar{912, 384}, kCorner{8, 8};

struct Moment {
    Transition::Kind kind;
    double at;  // fraction of the transition's length
    Vec2 where;
    Rgb expect;
};

// Half dark is a veil of opacity 128 over full red or blue: 255 * 127 / 255.
constexpr int kHalf = 127;

const Moment kMoments[] = {
    // Plain fade: the whole screen darkens evenly, old scene first, new one after.
    {Transition::Kind::Fade, 0.25, kCentre, {kHalf, 0, 0}},
    {Transition::Kind::Fade, 0.25, kCorner, {kHalf, 0, 0}},
    {Transition::Kind::Fade, 0.5, kCentre, {0, 0, 0}},
    {Transition::Kind::Fade, 0.75, kCentre, {0, 0, kHalf}},
    {Transition::Kind::Fade, 0.75, kCorner, {0, 0, kHalf}},
    // Round fade: an opening on the centre of radius 320 points at a quarter and three quarters
    // (half the way to the corners), fully black around it.
    {Transition::Kind::RoundFade, 0.25, kCentre, {255, 0, 0}},
    {Transition::Kind::RoundFade, 0.25, kNear, {255, 0, 0}},
    {Transition::Kind::RoundFade, 0.25, kFar, {0, 0, 0}},
    {Transition::Kind::RoundFade, 0.25, kCorner, {0, 0, 0}},
    {Transition::Kind::RoundFade, 0.5, kCentre, {0, 0, 0}},
    {Transition::Kind::RoundFade, 0.75, kCentre, {0, 0, 255}},
    {Transition::Kind::RoundFade, 0.75, kNear, {0, 0, 255}},
    {Transition::Kind::RoundFade, 0.75, kFar, {0, 0, 0}},
    {Transition::Kind::RoundFade, 0.75, kCorner, {0, 0, 0}},
};

std::string describe(const Moment& m) {
    return std::string(m.kind == Transition::Kind::Fade ? "fade" : "round fade") + " at " + std::to_string(m.at) +
           ", point (" + std::to_string(int(m.where.x)) + ", " + std::to_string(int(m.where.y)) + ")";
}

struct TransitionLook : ::testing::Test {
    Harness h{HarnessOptions{}};

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.runPlainScene();
    }

    // Runs the red scene, starts the change to the blue one and stops at `at` of its length.
    RefPtr<Transition> startAndRunTo(Transition::Kind kind, double at) {
        Director::get().replaceScene(solidScene(kRed).get());
        h.frame();
        auto t = Transition::create(kind, 1, solidScene(kBlue));
        Director::get().replaceScene(t.get());
        h.frame();  // the change starts at the next frame
        while (t->progress() < at - 1e-4 && Director::get().isInTransition()) h.frame();
        return t;
    }

    Rgb pixel(Vec2 at) {
        Director& d = Director::get();
        Surface frame(d.framePixelsWide(), d.framePixelsHigh());
        d.drawFrame(frame);
        uint32_t p = frame.pixel(int(at.x), frame.height() - 1 - int(at.y));
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }
};

TEST_F(TransitionLook, EachKindShowsTheOldSceneThenBlackThenTheNewOne) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(describe(m));
        auto t = startAndRunTo(m.kind, m.at);
        ASSERT_TRUE(Director::get().isInTransition());
        ASSERT_NEAR(t->progress(), m.at, 1e-3);
        Rgb got = pixel(m.where);
        EXPECT_NEAR(got.r, m.expect.r, 3);
        EXPECT_NEAR(got.g, m.expect.g, 3);
        EXPECT_NEAR(got.b, m.expect.b, 3);
    }
}

TEST_F(TransitionLook, TheNewSceneStandsInFullOnceEitherKindEnds) {
    for (auto kind : {Transition::Kind::Fade, Transition::Kind::RoundFade}) {
        startAndRunTo(kind, 1.0);
        h.frame();
        ASSERT_FALSE(Director::get().isInTransition());
        for (Vec2 p : {kCentre, kCorner}) {
            Rgb got = pixel(p);
            EXPECT_EQ(got.r, 0);
            EXPECT_EQ(got.b, 255);
        }
    }
}

}  // namespace
