#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"

namespace eng {

class Layer;
class Menu;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id = 0;
    Vec2 view;  // window pixels, y down
};

// Routes touch events to the running scene: menus first (topmost first; a claimed touch stays
// with its menu), then every touch-enabled layer gets the remaining touches as one set,
// topmost first. With multi-touch off only the first finger down is delivered.
class TouchDispatcher {
public:
    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool isMultiTouch() const { return multiTouch_; }

    void dispatch(TouchPhase phase, const std::vector<TouchPoint>& points, Node* scene, bool blocked);
    // Forget every finger (scene changes keep nothing half-held).
    void reset();
    size_t activeCount() const { return touches_.size(); }

private:
    static void collect(Node* n, std::vector<Menu*>& menus, std::vector<Layer*>& layers);
    bool multiTouch_ = false;
    std::map<int, RefPtr<Touch>> touches_;
    std::map<int, RefPtr<Menu>> claims_;
    std::set<int> ignored_;
};

}  // namespace eng
