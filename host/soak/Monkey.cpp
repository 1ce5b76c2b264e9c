/*
 * Plays the game at random through the test harness, with numbers drawn from a generator started
 * with the given seed. The play loop picks weighted actions until enough frames have been stepped.
 * Each action raises its counter, notes what it is about to do, sends its input and steps its own
 * frames through one shared function, which also runs the periodic tick and draws now and then.
 * Adding, removing or moving a random draw changes what follows for the same seed.
 */
#include "host/soak/Monkey.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/render/Surface.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"
#include "engine/testing/NodeTargets.h"

namespace pwhost {

namespace {

// Walks the tree depth first. An invisible node ends the walk at that point, so its children are
// left out too, while a sprite that is merely too small or off the screen still has its children
// visited.
void visibleBoxes(eng::Node* n, eng::Size screen, std::vector<eng::Rect>& out) {
    if (!n->isVisible()) return;
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && eng::isShownOnScreen(*s)) {
        eng::Rect box;
        if (eng::clipToScreen(eng::worldBoundingBox(*s), screen, box) && box.size.width > 1 && box.size.height > 1)
            out.push_back(box);
    }
    for (const auto& c : n->getChildren()) visibleBoxes(c.get(), screen, out);
}

}  // namespace

std::vector<std::string> Monkey::oddHostTexts() {
    std::string huge(100000, '7');
    std::string hugeWords;
    while (hugeWords.size() < 50000) hugeWords += "banner ";
    // The text with a zero byte passes its length, 3, because a plain C string would end at that
    // byte. Its literal is split so that \0 and the 2 after it are not read as one octal escape.
    // The two ten-digit numbers lie one past either end of a 32-bit int.
    return {"",
            " ",
            "89",
            "99",
            "0",
            "-1",
            "-2147483649",
            "2147483648",
            "99999999999999999999999999",
            "1e308",
            "nan",
            "-inf",
            "12abc",
            "abc",
            "0x20",
            "\t\n 42 \n",
            std::string("4\0" "2", 3),
            "\xff\xfe\xc3(",
            "\xe2\x82\xac 5",
            huge,
            "-" + huge,
            hugeWords};
}

const std::vector<std::string>& Monkey::hostCallNames() {
    // The calls the library answers, and one it does not.
    static const std::vector<std::string> kNames = {"ScaleMyView", "saveShareCallback", "isAdColonyAdAvailable",
                                                    "AdColonyVideoShown", "NoSuchMethod"};
    return kNames;
}

Monkey::Monkey(eng::Harness& harness, uint64_t seed) : h_(harness), random_(seed), odd_(oddHostTexts()) {}

// Both ends can come up: between(1, 6) takes a remainder of 0 to 5 and adds 1. When hi is not
// above lo, it returns lo without drawing a number.
int Monkey::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(random_.next32() % static_cast<uint32_t>(hi - lo + 1));
}

// The actions step their frames here, so frameCount_ is the clock that play() measures by. The
// tick and the drawing each follow their own interval, counted over the whole run and not per
// call; an interval of 0 turns either off.
void Monkey::frames(long count) {
    eng::Director& d = eng::Director::get();
    for (long i = 0; i < count; ++i) {
        h_.frame();
        ++frameCount_;
        if (tick_ && tickEvery_ > 0 && frameCount_ % tickEvery_ == 0) tick_();
        if (drawEvery_ > 0 && frameCount_ % drawEvery_ == 0) {
            // The picture is dropped at once; the point is to run the drawing code.
            eng::Surface target(d.framePixelsWide(), d.framePixelsHigh());
            d.drawFrame(target);
            ++counts_.drawn;
        }
    }
}

// Braces evaluate their values from left to right, so x takes its draw before y and the same draws
// give the same point.
eng::Vec2 Monkey::anywhere() {
    const eng::Size s = eng::Director::get().getWinSize();
    return {static_cast<float>(fraction() * s.width), static_cast<float>(fraction() * s.height)};
}

eng::Vec2 Monkey::onSomething() {
    std::vector<eng::Rect> boxes;
    if (eng::Scene* s = h_.runningScene()) visibleBoxes(s, eng::Director::get().getWinSize(), boxes);
    // Big pictures (backgrounds) would take most touches; every picture has the same chance.
    if (boxes.empty()) return anywhere();
    const eng::Rect& b = boxes[random_.next32() % boxes.size()];
    return {b.minX() + static_cast<float>(fraction()) * b.size.width,
            b.minY() + static_cast<float>(fraction()) * b.size.height};
}

void Monkey::tap(eng::Vec2 p) {
    ++counts_.taps;
    note("tap " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    h_.down(p);
    // The finger stays down for 1 to 6 frames, and the frame after the release lets the game
    // handle it before the next action.
    frames(between(1, 6));
    h_.up(p);
    frames(1);
}

void Monkey::drag(eng::Vec2 from, eng::Vec2 to, double seconds) {
    ++counts_.drags;
    note("drag " + std::to_string(int(from.x)) + " " + std::to_string(int(from.y)) + " to " + std::to_string(int(to.x)) +
         " " + std::to_string(int(to.y)));
    // At least one move is made, even for a duration near zero. With n = 4, t runs 0.25, 0.5,
    // 0.75, 1, so the last move reaches the point where the finger lifts.
    const long n = std::max(1L, std::lround(seconds / eng::Harness::kFrame));
    h_.down(from);
    frames(1);
    for (long i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        h_.move(from + (to - from) * t);
        frames(1);
    }
    h_.up(to);
    frames(1);
}

void Monkey::rub(eng::Vec2 at, int moves) {
    ++counts_.rubs;
    note("rub at " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
    const eng::Size s = eng::Director::get().getWinSize();
    eng::Vec2 p = at;
    h_.down(p);
    frames(1);
    for (int i = 0; i < moves; ++i) {
        // Strokes of a finger scrubbing back and forth, now and then leaving the screen.
        p.x += static_cast<float>((fraction() - 0.5) * 120);
        p.y += static_cast<float>((fraction() - 0.5) * 60);
        // A step goes at most 60 sideways and 30 up or down. The clamp lets the finger stray 20
        // past an edge but no further, so it can find its way back.
        p.x = std::clamp(p.x, -20.0f, s.width + 20);
        p.y = std::clamp(p.y, -20.0f, s.height + 20);
        h_.move(p);
        frames(1);
    }
    h_.up(p);
    frames(1);
}

// The two fingers lie opposite each other around c. Their distance from it goes from 20..220 to
// 10..310, so the pinch may open or close, while the pair turns by up to 1.5 radians either way.
void Monkey::pinch(eng::Vec2 c) {
    ++counts_.pinches;
    note("pinch at " + std::to_string(int(c.x)) + " " + std::to_string(int(c.y)));
    const float r0 = static_cast<float>(20 + fraction() * 200), r1 = static_cast<float>(10 + fraction() * 300);
    const float a0 = static_cast<float>(fraction() * 6.2832), a1 = a0 + static_cast<float>((fraction() - 0.5) * 3);
    const long n = between(5, 60);
    eng::Director& d = eng::Director::get();
    auto at = [&](float r, float a, float sign) { return c + eng::Vec2(std::cos(a), std::sin(a)) * (r * sign); };
    auto view = [&](eng::Vec2 p) { return d.convertToUI(p); };
    h_.down(at(r0, a0, 1), 0);
    h_.down(at(r0, a0, -1), 1);
    frames(1);
    for (long i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float r = r0 + (r1 - r0) * t, a = a0 + (a1 - a0) * t;
        // Both fingers move in one call, so neither is a frame ahead of the other. The points are
        // converted first because they go straight to the director, not through the harness as the
        // presses do.
        d.queueTouches(eng::TouchPhase::Moved, {{0, view(at(r, a, 1))}, {1, view(at(r, a, -1))}});
        frames(1);
    }
    // One finger lifts first now and then, as small hands do.
    if (fraction() < 0.5) {
        // Both fingers lift in one call here; the other branch leaves finger 0 down alone for 1 to
        // 10 frames.
        d.queueTouches(eng::TouchPhase::Ended, {{0, view(at(r1, a1, 1))}, {1, view(at(r1, a1, -1))}});
    } else {
        h_.up(at(r1, a1, -1), 1);
        frames(between(1, 10));
        h_.up(at(r1, a1, 1), 0);
    }
    frames(1);
}

void Monkey::hostCall() {
    ++counts_.hostCalls;
    const auto& names = hostCallNames();
    const std::string& name = names[random_.next32() % names.size()];
    const std::string& text = odd_[random_.next32() % odd_.size()];
    // Only the length is noted, since a text may run past 100000 bytes or hold bytes that do not
    // print.
    note("host " + name + " (" + std::to_string(text.size()) + " bytes)");
    h_.inbound(name, text);
    frames(between(1, 60));
    // The host takes its banner away again mostly, so that play goes on at full height.
    if (fraction() < 0.8) h_.inbound("ScaleMyView", "99");
}

// One draw picks the action, and the width of its band is its weight: taps 36 %, drags 22 %, rubs
// 10 %, pinches 5 %, back 2.5 %, background 1.5 %, host calls 3 %, waits 20 %. The limits are
// cumulative, so moving one changes the weight of both neighbours.
void Monkey::act() {
    const double r = fraction() * 100;
    if (r < 24) tap(onSomething());
    else if (r < 36) tap(anywhere());
    else if (r < 54) drag(onSomething(), fraction() < 0.6 ? onSomething() : anywhere(), 0.1 + fraction() * 1.4);
    else if (r < 58) drag(anywhere(), anywhere(), fraction() * 0.5);
    else if (r < 68) rub(onSomething(), between(5, 90));
    else if (r < 73) pinch(onSomething());
    else if (r < 75.5) {
        ++counts_.backs;
        note("back");
        eng::Director::get().queueBackKey();
        frames(1);
    } else if (r < 77) {
        away();
    } else if (r < 80) hostCall();
    else {
        ++counts_.waits;
        note("wait");
        frames(between(1, 150));
    }
}

// The frame count may be 0, so the return can follow the departure with no frame between. The game
// is brought back to the foreground before this ends, so the next action starts with it showing.
void Monkey::away() {
    ++counts_.backgrounds;
    note("background");
    h_.background();
    // Frames go on in the background only where the host keeps calling the loop.
    frames(between(0, 120));
    // Touches while away: a host may still deliver some.
    if (fraction() < 0.2) tap(anywhere());
    h_.foreground();
    frames(1);
}

// Disturbs the game without deliberate play: a trip to the background 30 % of the time, a host
// call 40 % and a plain wait 30 %.
void Monkey::interrupt() {
    const double r = fraction();
    if (r < 0.3) {
        away();
    } else if (r < 0.7) {
        hostCall();
        // hostCall() sends this only four times in five; here it is sent regardless, so the banner
        // is not left up.
        h_.inbound("ScaleMyView", "99");
    } else {
        ++counts_.waits;
        note("wait");
        frames(between(1, 90));
    }
}

// An action is not cut short, so play may run past the asked time by the rest of the last one. The
// loop ends because each action steps at least one frame.
void Monkey::play(double seconds) {
    // Counted in frames stepped, not in the director's time, which stands still while the game
    // is not animating.
    const long until = frameCount_ + std::lround(seconds / eng::Harness::kFrame);
    while (frameCount_ < until) act();
}

}  // namespace pwhost
