#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Runs the per-frame updates and the keyed timers stored on nodes.
class Scheduler {
public:
    void addTimers(Node* target);
    void addUpdate(Node* target);
    void remove(Node* target);
    void runUpdates(float dt, uint64_t pass);
    void runTimers(float dt, uint64_t pass);

private:
    std::vector<Node*> timerTargets_;
    std::vector<Node*> updateTargets_;
    // Reused every frame, so running the timers allocates nothing.
    std::vector<RefPtr<Node>> snapshot_;
};

}  // namespace eng
