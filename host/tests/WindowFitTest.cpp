/*
 * Tests how the game's picture is fitted into a window of another shape and how pointer positions
 * find their way back. WindowFit takes the launch size, the window size and the drawable size: the
 * picture's box is in drawable pixels, while pointers arrive in window coordinates and leave in
 * launch-size pixels. The last test runs a launched engine and follows a click on to design
 * coordinates.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/testing/Harness.h"
#include "host/desktop/WindowFit.h"

namespace {

using pwhost::WindowFit;

constexpr eng::Size kPhone{1136, 640};  // the launch size of every case but the last

// The smaller of the two scales wins and the spare space is split evenly. At 1920 x 1080 the
// height decides: 1080 * 1136 / 640 is about 1917, leaving 3 pixels, of which 1 goes to the left
// and 2 to the right. At 1137 x 640 the single spare pixel is given to the picture instead. A row
// one pixel high gives a width of 1.775, rounded to 2, placed at (300 - 2) / 2 = 149.
TEST(WindowFit, ThePictureKeepsTheLaunchAspectWithBarsAround) {
    const struct {
        const char* what;
        eng::Size view, window, drawable;
        // Left, top, width and height in drawable pixels.
        WindowFit::Box picture;
    } cases[] = {
        {"at the launch size it fills the window", kPhone, {1136, 640}, {1136, 640}, {0, 0, 1136, 640}},
        {"taller: bars above and below", kPhone, {1136, 1000}, {1136, 1000}, {0, 180, 1136, 640}},
        {"wider: bars left and right", kPhone, {1600, 640}, {1600, 640}, {232, 0, 1136, 640}},
        {"larger in the same shape: no bars", kPhone, {1704, 960}, {1704, 960}, {0, 0, 1704, 960}},
        {"a full-HD screen: three pixels of bar", kPhone, {1920, 1080}, {1920, 1080}, {1, 0, 1917, 1080}},
        {"a pixel off the shape: no bar one pixel wide", kPhone, {1137, 640}, {1137, 640}, {0, 0, 1137, 640}},
        {"high-DPI: the picture in real pixels", kPhone, {1136, 640}, {2272, 1280}, {0, 0, 2272, 1280}},
        {"high-DPI and taller", kPhone, {1136, 1000}, {2272, 2000}, {0, 360, 2272, 1280}},
        {"a window of one pixel row", kPhone, {300, 1}, {300, 1}, {149, 0, 2, 1}},
        {"minimised to nothing: no picture", kPhone, {0, 0}, {0, 0}, {0, 0, 0, 0}},
        {"no drawable yet: no picture", kPhone, {1136, 640}, {0, 0}, {0, 0, 0, 0}},
        {"less than a pixel of drawable: no picture", kPhone, {1136, 640}, {0.5f, 0.5f}, {0, 0, 0, 0}},
        {"a drawable no screen has: no picture", kPhone, {1136, 640}, {1e30f, 1e30f}, {0, 0, 0, 0}},
        {"a 4:3 launch in a wide window", {1024, 768}, {1136, 640}, {1136, 640}, {141, 0, 853, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowFit(c.view, c.window, c.drawable).picture(), c.picture);
    }
}

// A point on a bar is reported as outside, yet still gets the nearest point on the picture's edge.
// In the 1600 x 640 window the left bar is 232 wide, so x = 100 is held to 0 and x = 800 becomes
// 568. With a drawable twice the window's size, y = 180 is drawable row 360, the first row of the
// picture, while 170 is still in the bar.
TEST(WindowFit, PointersMapToTheLaunchSizeAndBarsLieOutside) {
    const struct {
        const char* what;
        eng::Size window, drawable;
        eng::Vec2 at;  // window coordinates
        // The right edge is exclusive: x = 1136 is outside although its mapped value stays 1136.
        bool inside;
        eng::Vec2 view;  // launch-size pixels
    } cases[] = {
        {"launch size: the centre", {1136, 640}, {1136, 640}, {568, 320}, true, {568, 320}},
        {"launch size: the top-left pixel", {1136, 640}, {1136, 640}, {0, 0}, true, {0, 0}},
        {"launch size: one past the right edge", {1136, 640}, {1136, 640}, {1136, 320}, false, {1136, 320}},
        {"taller: the bar above, held to the top edge", {1136, 1000}, {1136, 1000}, {568, 100}, false, {568, 0}},
        {"taller: the picture's first row", {1136, 1000}, {1136, 1000}, {568, 180}, true, {568, 0}},
        {"taller: the centre", {1136, 1000}, {1136, 1000}, {568, 500}, true, {568, 320}},
        {"taller: the bar below, held to the bottom edge", {1136, 1000}, {1136, 1000}, {300, 900}, false, {300, 640}},
        {"wider: the bar on the left", {1600, 640}, {1600, 640}, {100, 320}, false, {0, 320}},
        {"wider: the centre", {1600, 640}, {1600, 640}, {800, 320}, true, {568, 320}},
        {"wider: the bar on the right", {1600, 640}, {1600, 640}, {1500, 20}, false, {1136, 20}},
        {"larger: scaled back down", {1704, 960}, {1704, 960}, {852, 240}, true, {568, 160}},
        {"high-DPI: window coordinates are the launch size's", {1136, 640}, {2272, 1280}, {284, 160}, true, {284, 160}},
        {"high-DPI and taller: the bar above", {1136, 1000}, {2272, 2000}, {568, 170}, false, {568, 0}},
        {"high-DPI and taller: the first row", {1136, 1000}, {2272, 2000}, {568, 180}, true, {568, 0}},
        {"high-DPI and taller: the centre", {1136, 1000}, {2272, 2000}, {568, 500}, true, {568, 320}},
        {"minimised: nothing lies on the picture", {0, 0}, {0, 0}, {0, 0}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowFit::Mapped m = WindowFit(kPhone, c.window, c.drawable).toView(c.at);
        EXPECT_EQ(m.inside, c.inside);
        // With a window of no size this also catches a division by zero, since NaN is near
        // nothing.
        EXPECT_NEAR(m.view.x, c.view.x, 1e-3);
        EXPECT_NEAR(m.view.y, c.view.y, 1e-3);
    }
}

// The whole way from a click to the point the game sees, through the engine's own conversion
// of the launch size to the 1024 x 768 design.
TEST(WindowFit, AClickOnThePictureReachesTheDesignPointUnderIt) {
    eng::HarnessOptions o;
    o.window = kPhone;
    eng::Harness h(o);
    // The director has its design size only after the launch, and the conversions below depend on
    // it.
    ASSERT_TRUE(h.launch());
    ASSERT_EQ(eng::Director::get().getWinSize(), eng::Size(1024, 768));
    // The design is stretched separately in each direction, by 1024 / 1136 and 768 / 640, and its
    // y axis points up. For the wide window, 516 less the 232 of bar is 284, a quarter of 1136,
    // which becomes 256; the bottom edge at 640 becomes 0.
    const struct {
        const char* what;
        eng::Size window, drawable;
        eng::Vec2 at;
        eng::Vec2 design;
    } cases[] = {
        {"resized taller: the picture's centre", {1136, 1000}, {1136, 1000}, {568, 500}, {512, 384}},
        {"resized taller: its top-left corner", {1136, 1000}, {1136, 1000}, {0, 180}, {0, 768}},
        {"resized wider: a quarter in from the left, at the bottom", {1600, 640}, {1600, 640}, {516, 640}, {256, 0}},
        {"high-DPI full screen: the centre", {1920, 1080}, {3840, 2160}, {960, 540}, {512, 384}},
        {"a finger held onto the bar above stays on the top edge", {1136, 1000}, {1136, 1000}, {284, 20}, {256, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the mapped point is used, not the inside flag, so a touch that has slid onto a bar
        // still yields a point on the edge.
        const eng::Vec2 design =
            eng::Director::get().convertToGL(WindowFit(kPhone, c.window, c.drawable).toView(c.at).view);
        EXPECT_NEAR(design.x, c.design.x, 0.01);
        EXPECT_NEAR(design.y, c.design.y, 0.01);
    }
}

}  // namespace
