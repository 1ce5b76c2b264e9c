/*
 * Looks a choice up by linear scan, returning a pointer into the constant kLevelTable.
 */
#include "game/menus/LevelTable.h"

const LevelEntry* levelEntryForChoice(int choice) {
    for (const LevelEntry& e : kLevelTable)
        if (e.choice == choice) return &e;
    return nullptr;
}
