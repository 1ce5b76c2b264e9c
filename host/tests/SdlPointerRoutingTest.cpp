/*
 * Feeds hand-made SDL mouse, finger and key events to the pointer routing and checks which touch
 * commands come out. Events pass through routePointer, which uses a fixed window fit, into a
 * PointerMapper whose callback writes each touch as short text. The table then compares that text
 * with what the game should receive, in launch-size pixels with the bars taken off.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/PointerMapper.h"
#include "host/desktop/PointerRouting.h"
#include "host/desktop/WindowFit.h"

namespace {

using pwhost::HostCommand;
using pwhost::WindowFit;

// Each command as "B0:x,y" (began, moved, ended; finger; launch-size pixels), joined by " | ".
struct Routed {
    std::vector<std::string> out;
    // The first callback leaves positions unchanged, so the expected text shows what the window
    // fit alone produced. The second captures this, so a Routed must stay where it was built; a
    // copy would still write into the first one's list.
    pwhost::PointerMapper mapper{[](eng::Vec2 v) { return v; },
                                 [this](HostCommand c) {
                                     for (const auto& e : c.touches)
                                         for (const auto& f : e.fingers) {
                                             const char p = e.phase == eng::TouchPhase::Began   ? 'B'
                                                            : e.phase == eng::TouchPhase::Moved ? 'M'
                                                                                                : 'E';
                                             // A char plus a std::string joins text, and the casts
                                             // drop any fraction: a press at 568, 320 by finger 0
                                             // reads "B0:568,320".
                                             out.push_back(p + std::to_string(f.id) + ":" +
                                                           std::to_string(int(f.at.x)) + "," +
                                                           std::to_string(int(f.at.y)));
                                         }
                                 }};
    std::string text() const {
        std::string s;
        for (const auto& o : out) s += (s.empty() ? "" : " | ") + o;
        return s;
    }
};

// SDL_Event is a union, so the type decides whether the motion or the button member is filled in.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels. In the 1136 x 1000 window,
// 0.5, 0.5 is pixel 568, 500, and 180 less for the bar gives 568, 320.
SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    return e;
}

// Launched at 1136 x 640, then made taller: bars of 180 pixels above and below.
const WindowFit kTaller({1136, 640}, {1136, 1000}, {1136, 1000});

TEST(PointerRouting, PressesOnABarTouchNothingAndPressesOnThePictureLandWhereTheyAre) {
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::string commands;
    } cases[] = {
        {"a click on the bar above", {mouse(SDL_MOUSEBUTTONDOWN, 568, 90), mouse(SDL_MOUSEBUTTONUP, 568, 90)}, ""},
        {"a click on the bar below, dragged onto the picture",
         {mouse(SDL_MOUSEBUTTONDOWN, 568, 950), mouse(SDL_MOUSEMOTION, 568, 500), mouse(SDL_MOUSEBUTTONUP, 568, 500)},
         ""},
        {"a click on the picture",
         {mouse(SDL_MOUSEBUTTONDOWN, 568, 500), mouse(SDL_MOUSEBUTTONUP, 570, 502)},
         "B0:568,320 | E0:570,322"},
        {"a drag off the picture stays on its edge",
         {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), mouse(SDL_MOUSEMOTION, 100, 20), mouse(SDL_MOUSEBUTTONUP, 100, 10)},
         "B0:100,20 | M0:100,0 | E0:100,0"},
        {"mouse events made up from touches are not a second finger",
         {mouse(SDL_MOUSEBUTTONDOWN, 568, 500, SDL_TOUCH_MOUSEID),
          mouse(SDL_MOUSEBUTTONUP, 568, 500, SDL_TOUCH_MOUSEID)},
         ""},
        {"a finger on the bar", {finger(SDL_FINGERDOWN, 7, 0.5f, 0.1f), finger(SDL_FINGERUP, 7, 0.5f, 0.1f)}, ""},
        {"a finger on the picture, slid onto the bar below",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.95f),
          finger(SDL_FINGERUP, 7, 0.5f, 0.95f)},
         "B0:568,320 | M0:568,640 | E0:568,640"},
    };
    // What a press does is settled where it starts: one begun on a bar stays ignored when dragged
    // onto the picture, while one begun on the picture is held to its edge. A drag to y 20 would
    // be -160 and becomes 0; a finger at 0.95 would be 770 and becomes 640.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Routed r;
        // True means the event was a pointer event, even when it produced no command, as on a bar.
        for (const SDL_Event& e : c.events) EXPECT_TRUE(pwhost::routePointer(e, kTaller, r.mapper));
        EXPECT_EQ(r.text(), c.commands);
    }
}

TEST(PointerRouting, OtherEventsAreNotPointers) {
    Routed r;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pwhost::routePointer(key, kTaller, r.mapper));
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
