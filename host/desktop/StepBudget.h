#pragma once

namespace pwhost {

// Turns real elapsed time into whole fixed frames. Time left over carries to the next call;
// a long stall (a dragged window, a debugger) counts as at most `cap` seconds, so the game
// does not race through a burst of frames afterwards.
class StepBudget {
public:
    explicit StepBudget(double step = 1.0 / 60.0, double cap = 0.1) : step_(step), cap_(cap) {}

    int steps(double elapsed);
    double carried() const { return carried_; }

private:
    double step_;
    double cap_;
    double carried_ = 0;
};

}  // namespace pwhost
