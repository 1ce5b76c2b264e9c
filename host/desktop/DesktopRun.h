#pragma once
#include "engine/testing/Harness.h"
#include "host/CommandLine.h"

namespace pwhost {

// Opens the window and plays until it is closed; 0 on a normal close.
int runDesktop(const CommandLine& cl, eng::GameHooks hooks);

}  // namespace pwhost
