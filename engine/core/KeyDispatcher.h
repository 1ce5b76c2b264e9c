#pragma once
#include <vector>

namespace eng {

class Layer;

// The back key goes to every enabled handler of the running scene, in the order the handlers
// were switched on. Nothing is swallowed.
class KeyDispatcher {
public:
    void add(Layer* layer);
    void remove(Layer* layer);
    void dispatchBack();
    const std::vector<Layer*>& handlers() const { return handlers_; }

private:
    std::vector<Layer*> handlers_;
};

}  // namespace eng
