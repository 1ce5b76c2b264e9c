#pragma once
#include "engine/testing/Harness.h"
#include "host/CommandLine.h"

namespace pwhost {

// Plays the scenario file on the manual clock; 0 when every line held.
int runHeadless(const CommandLine& cl, eng::GameHooks hooks);

}  // namespace pwhost
