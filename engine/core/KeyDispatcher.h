#pragma once
#include <vector>

namespace eng {

class Layer;

// The back key goes to every enabled handler of the running scene. A handler whose layer encloses
// another's is called before it (a level before the popup it holds, whenever either key came
// on); unrelated handlers are called in the order their keys were switched on. Nothing is
// swallowed.
class KeyDispatcher {
public:
    void add(Layer* layer);
    void remove(Layer* layer);
    void dispatchBack();
    // In the order the keys were switched on.
    const std::vector<Layer*>& handlers() const { return handlers_; }
    // In the order a press calls them.
    std::vector<Layer*> pressOrder() const;

private:
    std::vector<Layer*> handlers_;
};

}  // namespace eng
