#pragma once
#include "engine/testing/Harness.h"

// How the harness and the headless runner reach the game: the application object, the
// globals by name, the host's inbound calls by name, and the recording host.
eng::GameHooks pemblewickHooks();
