/*
 * Ties a borrowed flag to a guard's lifetime; held_ decides whether this guard may lower it.
 */
#include "game/toolkit/FlagGuard.h"

#include "engine/base/Log.h"

FlagGuard::~FlagGuard() {
    if (held_ && *flag_ && !name_.empty()) eng::log::info(name_ + " cleared: its holder went while it was set");
    release();
}

void FlagGuard::raise() {
    *flag_ = true;
    held_ = true;
}

void FlagGuard::release() {
    if (!held_) return;
    held_ = false;
    *flag_ = false;
}
