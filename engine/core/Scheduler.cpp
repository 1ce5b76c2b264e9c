/*
 * Walks the nodes registered for updates or timers through a snapshot of counted references, so
 * callbacks may add, remove or release nodes mid-walk. Removal only blanks a slot, and the blanks
 * are erased once the walk is over. The pass number holds back an update or timer until a pass
 * later than the one it was born in.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

static constexpr double kTimeSlack = 1e-6;

static void addUnique(std::vector<Node*>& v, Node* n) {
    if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
}

void Scheduler::addTimers(Node* target) { addUnique(timerTargets_, target); }
void Scheduler::addUpdate(Node* target) { addUnique(updateTargets_, target); }

void Scheduler::remove(Node* target) {
    std::replace(timerTargets_.begin(), timerTargets_.end(), target, static_cast<Node*>(nullptr));
    std::replace(updateTargets_.begin(), updateTargets_.end(), target, static_cast<Node*>(nullptr));
}

void Scheduler::runUpdates(float dt, uint64_t pass) {
    snapshot_.clear();
    for (Node* n : updateTargets_)
        if (n && n->wantsUpdate()) snapshot_.emplace_back(n);
    for (auto& n : snapshot_)
        if (n->wantsUpdate() && !n->isPaused() && n->updateBorn() < pass) n->update(dt);
    snapshot_.clear();
    updateTargets_.erase(std::remove(updateTargets_.begin(), updateTargets_.end(), nullptr), updateTargets_.end());
}

void Scheduler::runTimers(float dt, uint64_t pass) {
    snapshot_.clear();
    for (Node* n : timerTargets_)
        if (n) snapshot_.emplace_back(n);
    for (auto& node : snapshot_) {
        if (node->isPaused()) continue;
        auto& timers = node->timers();
        size_t count = timers.size();
        // Timers added by a callback wait for the next call; the second bound covers a callback
        // that clears the list.
        for (size_t i = 0; i < count && i < timers.size(); ++i) {
            Timer& t = timers[i];
            if (t.dead || t.born >= pass) continue;
            t.elapsed += dt;
            // The delay replaces the interval for the first firing only. With an interval of 0.5
            // and steps of 0.2, the timer fires at 0.6 and carries 0.1 over; it fires at most once
            // per call.
            double need = (t.fired == 0 && t.delay > 0) ? t.delay : t.interval;
            if (t.elapsed + kTimeSlack < need) continue;
            t.elapsed = std::max(0.0, t.elapsed - need);
            ++t.fired;
            // The repeat count excludes the first firing: repeat 2 fires three times, repeat 0
            // once.
            bool last = t.repeat != Timer::kForever && t.fired > t.repeat;
            if (last) t.dead = true;
            // The callback may re-schedule this key or clear every timer: call a copy.
            auto fn = t.callback;
            fn(dt);
            if (node->isPaused()) break;
        }
        node->compactTimers();
    }
    snapshot_.clear();
    timerTargets_.erase(std::remove(timerTargets_.begin(), timerTargets_.end(), nullptr), timerTargets_.end());
}

}  // namespace eng
