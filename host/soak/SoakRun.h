#pragma once
#include <string>

#include "engine/testing/Harness.h"
#include "host/CommandLine.h"

namespace pwhost {

// How a soak of so many seconds of game time is laid out. A round visits the title and every
// level from the map; each level is played at random for a visit, then its neighbours through
// the panel's next and previous buttons for half a visit each. Every other round a level is
// first played as its scenario plays it (with the monkey cutting in now and then), which takes
// the soak to the later scenes and the photos that random play seldom reaches.
struct SoakPlan {
    double gameSeconds = 600;
    double visitSeconds = 6;
    int minRounds = 3;
    static SoakPlan forSeconds(double gameSeconds);
};

// --soak SECONDS: plays on the manual clock until SECONDS of game time and at least three
// rounds have passed, printing memory after each round. 0 when no unexpected log line came
// and memory did not grow (see judgeRounds); a crash or sanitizer report ends the process.
int runSoak(const CommandLine& cl, const std::string& scenarioDir, eng::GameHooks hooks);

}  // namespace pwhost
