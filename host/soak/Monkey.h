#pragma once
// Random input as a small child (and a careless host) gives it: taps and drags anywhere and on
// what shows, rubbing, two-finger pinches and turns, the back key, trips to the background, and
// inbound host calls with odd texts. Seeded: one seed always plays the same game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

namespace eng {
class Harness;
}

namespace pwhost {

class Monkey {
public:
    Monkey(eng::Harness& harness, uint64_t seed);

    // Random actions until `seconds` of game time have passed.
    void play(double seconds);
    // One random action (it takes one frame or more).
    void act();
    // One action that leaves what the child was doing standing: a trip to the background, a
    // host call, a pause.
    void interrupt();

    // Whole frames, drawing some of them as a screen would (every drawEvery-th; 0 never), so
    // that the drawing code sees every state the game passes through.
    void frames(long count);
    void setDrawEvery(int n) { drawEvery_ = n; }
    // Called every `everyFrames` frames stepped through the monkey (memory samples, counts).
    void setTicker(long everyFrames, std::function<void()> tick) {
        tickEvery_ = everyFrames;
        tick_ = std::move(tick);
    }
    // Frames the game stepped by other hands (a scenario's lines), counted as played.
    void countFrames(long n) { frameCount_ += n; }
    // Frames stepped through the monkey so far.
    long frameCount() const { return frameCount_; }

    // The texts the monkey sends with inbound host calls.
    static std::vector<std::string> oddHostTexts();
    static const std::vector<std::string>& hostCallNames();

    // A fraction in [0, 1] and a whole number in [lo, hi], from the monkey's own seed.
    double fraction() { return random_.fraction(); }
    int between(int lo, int hi);

    struct Counts {
        size_t taps = 0, drags = 0, rubs = 0, pinches = 0, backs = 0, backgrounds = 0, hostCalls = 0, waits = 0,
               drawn = 0;
    };
    const Counts& counts() const { return counts_; }
    // The last action, for a report of what the game was doing when something went wrong.
    const std::string& lastAction() const { return last_; }

private:
    eng::Vec2 anywhere();
    // A point on a sprite the child can see, or anywhere when none shows.
    eng::Vec2 onSomething();
    void tap(eng::Vec2 p);
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds);
    void rub(eng::Vec2 at, int moves);
    void pinch(eng::Vec2 centre);
    void hostCall();
    void away();
    void note(std::string what) { last_ = std::move(what); }

    eng::Harness& h_;
    eng::Random random_;
    std::vector<std::string> odd_;
    int drawEvery_ = 20;
    long frameCount_ = 0;
    long tickEvery_ = 0;
    std::function<void()> tick_;
    Counts counts_;
    std::string last_;
};

}  // namespace pwhost
