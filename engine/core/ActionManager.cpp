/*
 * Steps node actions once per pass over a snapshot of the registered nodes, so callbacks may
 * change the registry meanwhile. Removal only blanks a slot, and the end of the pass closes the
 * gaps in order.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

void ActionManager::add(Node* target) {
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void ActionManager::remove(Node* target) {
    auto it = std::find(targets_.begin(), targets_.end(), target);
    if (it != targets_.end()) *it = nullptr, dirty_ = true;
}

void ActionManager::update(float dt, uint64_t pass) {
    // Hold every target for the pass: a callback may remove or release any node.
    snapshot_.clear();
    for (Node* n : targets_)
        if (n) snapshot_.emplace_back(n);

    for (auto& node : snapshot_) {
        if (node->isPaused()) continue;
        auto& entries = node->actionEntries();
        size_t count = entries.size();
        // The count is taken once, so actions appended by a step wait; the second test covers a
        // list that shrank.
        for (size_t i = 0; i < count && i < entries.size(); ++i) {
            if (entries[i].dead || entries[i].born >= pass) continue;
            // Keeps the action alive if its own step removes it.
            RefPtr<Action> a = entries[i].action;
            a->step(dt);
            // The step may have stopped this action (or all of them) already.
            if (i < entries.size() && !entries[i].dead && entries[i].action.get() == a.get() && a->isDone()) {
                entries[i].dead = true;
                a->stop();
            }
            if (node->isPaused()) break;
        }
        node->compactActions();
    }
    // Before the dirty check: letting go here may destroy nodes, which then blank their slots.
    snapshot_.clear();
    if (dirty_) {
        targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
        dirty_ = false;
    }
}

}  // namespace eng
