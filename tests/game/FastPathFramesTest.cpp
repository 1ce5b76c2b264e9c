// Real scenes drawn with the compositor's fast paths and without: the frames must be the same
// pixel for pixel, skeletons, canvases and backgrounds included, frame after frame while the
// scenes animate.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/Surface.h"
#include "tests/game/RealScenes.h"

namespace {

using realscenes::Which;

::testing::AssertionResult samePixels(const eng::Surface& a, const eng::Surface& b) {
    int differ = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differ++ == 0) fx = x, fy = y;
    if (differ == 0) return ::testing::AssertionSuccess();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d pixels differ, the first at (%d, %d): fast %08x, general %08x", differ, fx, fy,
                  a.pixel(fx, fy), b.pixel(fx, fy));
    return ::testing::AssertionFailure() << buf;
}

size_t triangleCommands(const eng::DrawList& list) {
    size_t n = 0;
    for (const eng::DrawCommand& c : list.commands()) n += c.kind == eng::DrawCommand::Kind::Triangles;
    return n;
}

class FastPathFramesTest : public ::testing::TestWithParam<Which> {};

TEST_P(FastPathFramesTest, FramesAreTheSameWithAndWithoutTheFastPaths) {
    eng::Harness h{realscenes::options(PW_ASSETS)};
    ASSERT_TRUE(realscenes::bringOn(h, GetParam()));
    eng::Director& d = eng::Director::get();
    eng::DrawList list;
    d.drawScene(list);
    ASSERT_GT(triangleCommands(list), 0u) << "the scene must show skeletons for this test to mean anything";

    eng::Surface fast(d.framePixelsWide(), d.framePixelsHigh()), general(d.framePixelsWide(), d.framePixelsHigh());
    // Twenty frames a few apart: skeletons turn and move, particles come and go.
    for (int i = 0; i < 20; ++i) {
        h.advance(0.1);
        // Left over from anything: a frame that skips its clear must still come out whole.
        fast.clear({200, 10, 90, 33});
        d.compositor().setFastPaths(true);
        d.drawFrame(fast);
        d.compositor().setFastPaths(false);
        d.drawFrame(general);
        d.compositor().setFastPaths(true);
        ASSERT_TRUE(samePixels(fast, general)) << realscenes::nameOf(GetParam()) << ", frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RealScenes, FastPathFramesTest,
                         ::testing::Values(Which::Title, Which::HospitalRoom, Which::Dressup),
                         [](const ::testing::TestParamInfo<Which>& i) { return std::string(realscenes::nameOf(i.param)); });

}  // namespace
