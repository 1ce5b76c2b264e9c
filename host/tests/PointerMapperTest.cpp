#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/PointerMapper.h"

namespace {

using pwhost::HostCommand;
using pwhost::PointerMapper;
using Button = PointerMapper::Button;

// Commands written compactly: "B0:10,20 B1:30,40 | M0:..": events of one command are joined by
// spaces, commands by " | ".
std::string describe(const std::vector<HostCommand>& cmds) {
    std::string out;
    for (const auto& c : cmds) {
        if (!out.empty()) out += " | ";
        std::string one;
        for (const auto& e : c.touches)
            for (const auto& f : e.fingers) {
                const char phase = e.phase == eng::TouchPhase::Began ? 'B' : e.phase == eng::TouchPhase::Moved ? 'M' : 'E';
                if (!one.empty()) one += " ";
                one += phase + std::to_string(f.id) + ":" + std::to_string(int(f.at.x)) + "," + std::to_string(int(f.at.y));
            }
        out += one;
    }
    return out;
}

struct Mapper {
    std::vector<HostCommand> out;
    // A 100-point-high design area, to see the flip: design y = 100 - view y.
    PointerMapper m{[](eng::Vec2 v) { return eng::Vec2{v.x, 100 - v.y}; }, [this](HostCommand c) { out.push_back(std::move(c)); }};
};

TEST(PointerMapper, LeftButtonIsOneFinger) {
    Mapper t;
    t.m.mouseMove({1, 1});  // hovering touches nothing
    t.m.mouseDown(Button::Left, {10, 20}, false);
    t.m.mouseMove({10, 20});  // no motion, no move
    t.m.mouseMove({15, 25});
    t.m.mouseDown(Button::Right, {15, 25}, false);  // a second press while held is ignored
    t.m.mouseUp(Button::Right, {15, 25});
    t.m.mouseUp(Button::Left, {16, 26});
    t.m.mouseDown(Button::Other, {1, 1}, false);
    EXPECT_EQ(describe(t.out), "B0:10,80 | M0:15,75 | E0:16,74");
}

TEST(PointerMapper, SecondFingerMirrorsAboutTheGestureCentre) {
    struct Case {
        const char* what;
        bool ctrlFirst;
        Button button;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Ctrl went down with the pointer at (50, 50): that is the centre.
        {"ctrl then click", true, Button::Left, "B0:60,40 B1:40,60 | M0:70,30 M1:30,70 | E0:70,30 E1:30,70"},
        // No Ctrl: the press point is the centre and both fingers land there.
        {"right button", false, Button::Right, "B0:60,40 B1:60,40 | M0:70,30 M1:50,50 | E0:70,30 E1:50,50"},
    };
    for (const auto& c : cases) {
        Mapper t;
        t.m.mouseMove({50, 50});
        if (c.ctrlFirst) t.m.ctrlDown();
        t.m.mouseDown(c.button, {60, 60}, c.ctrlFirst);
        t.m.mouseMove({70, 70});
        t.m.mouseUp(c.button, {70, 70});
        EXPECT_EQ(describe(t.out), c.expected) << c.what;
        ASSERT_EQ(t.out.size(), 3u);
        EXPECT_EQ(t.out[0].touches.size(), 2u) << "two fingers land as two events";
        EXPECT_EQ(t.out[1].touches.size(), 1u) << "and move as one";
    }
}

TEST(PointerMapper, TouchScreenFingersTakeTheLowestFreeNumbers) {
    Mapper t;
    t.m.fingerDown(9001, {10, 10});
    t.m.fingerDown(42, {20, 20});
    t.m.fingerDown(42, {20, 20});  // a repeated down is not a new finger
    t.m.fingerUp(9001, {11, 11});
    t.m.fingerDown(7, {30, 30});  // reuses finger 0
    t.m.fingerMove(12345, {1, 1});  // unknown finger: nothing
    t.m.mouseDown(Button::Left, {5, 5}, false);  // the mouse waits while the screen is held
    t.m.fingerMove(7, {31, 31});
    EXPECT_EQ(describe(t.out), "B0:10,90 | B1:20,80 | E0:11,89 | B0:30,70 | M0:31,69");
}

TEST(PointerMapper, LosingFocusLiftsEveryFingerWhereItIs) {
    Mapper t;
    t.m.fingerDown(3, {10, 10});
    t.m.releaseAll();
    t.m.mouseMove({40, 40});
    t.m.ctrlDown();
    t.m.mouseDown(Button::Left, {50, 50}, true);
    t.m.releaseAll();
    EXPECT_FALSE(t.m.anyDown());
    t.m.mouseUp(Button::Left, {50, 50});  // the late release finds nothing held
    EXPECT_EQ(describe(t.out), "B0:10,90 | E0:10,90 | B0:50,50 B1:30,70 | E0:50,50 E1:30,70");
}

}  // namespace
