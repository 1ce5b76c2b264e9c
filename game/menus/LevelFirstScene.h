#pragma once
// The one place where a level's first scene is made, by level identifier (Running_View):
// the level screen opens levels through it, and so can anything else that starts a level.
#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {
class Scene;
}

// A new scene of the level's first screen: 1 Hospital, 2 Clean Desk, 3 Stickers, 4 Kitchen,
// 5 Tea Party. Null when the level has no scene yet, when its scene fails to build, or for an
// identifier outside 1..5 (logged).
eng::RefPtr<eng::Scene> LevelFirstScene(int32_t runningView);

// Whether the level with this identifier has a first scene to open.
bool LevelIsAvailable(int32_t runningView);
