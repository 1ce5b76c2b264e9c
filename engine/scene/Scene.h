#pragma once
#include "engine/scene/Node.h"

namespace eng {

// The root of what is on screen: window-sized, positioned by its bottom-left corner, pivoting
// about its anchor.
class Scene : public Node {
public:
    Scene();
    [[nodiscard]] static RefPtr<Scene> create();
};

}  // namespace eng
