#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Steps the actions stored on nodes. Nodes register when they get their first action and
// leave when they are destroyed; the order of registration is the order of stepping, and on
// one node actions step in the order they were added, so the newest writes last.
class ActionManager {
public:
    void add(Node* target);
    void remove(Node* target);
    void update(float dt, uint64_t pass);
    size_t targetCount() const { return targets_.size(); }

private:
    std::vector<Node*> targets_;
    // Reused every frame, so stepping allocates nothing.
    std::vector<RefPtr<Node>> snapshot_;
    bool dirty_ = false;
};

}  // namespace eng
