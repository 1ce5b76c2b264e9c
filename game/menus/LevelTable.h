#pragma once
// The five activities of the level screen's map: where each one's area lies, where it
// sparkles when touched, and which level it opens.
#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"

struct LevelEntry {
    int choice;            // the level screen's own numbering, 1..5, in map reading order
    const char* name;      // the English text of its name board (a localisation key)
    eng::Vec2 lowerLeft;   // the area is open: a touch on its edge does not count
    eng::Vec2 upperRight;
    eng::Vec2 sparkle;
    int32_t runningView;   // the level identifier the opened level runs under
};

// Tested in this order; the first area that holds the touch wins.
inline constexpr std::array<LevelEntry, 5> kLevelTable{{
    {1, "Hospital", {105.54528f, 555.612427f}, {506.97403f, 715.308411f}, {280.319183f, 589.578186f}, 1},
    {2, "Kitchen", {519.944275f, 544.668762f}, {928.344543f, 719.361633f}, {745.626343f, 609.519958f}, 4},
    {3, "Clean Desk", {23.832806f, 329.038635f}, {433.043701f, 531.698547f}, {248.37999f, 405.887268f}, 2},
    {4, "Stickers", {617.869568f, 340.955048f}, {959.310974f, 530.644714f}, {780.645996f, 410.832184f}, 3},
    {5, "Tea Party", {610.89801f, 66.47245f}, {1002.274841f, 316.06839f}, {810.639648f, 186.284988f}, 5},
}};

// The entry of a level choice (1..5); null for any other number.
const LevelEntry* levelEntryForChoice(int choice);
