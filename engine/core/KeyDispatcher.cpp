#include "engine/core/KeyDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {

void KeyDispatcher::add(Layer* layer) {
    if (std::find(handlers_.begin(), handlers_.end(), layer) == handlers_.end()) handlers_.push_back(layer);
}

void KeyDispatcher::remove(Layer* layer) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), layer), handlers_.end());
}

namespace {

bool encloses(const Node* outer, const Node* inner) {
    for (const Node* n = inner->getParent(); n; n = n->getParent())
        if (n == outer) return true;
    return false;
}

}  // namespace

std::vector<Layer*> KeyDispatcher::pressOrder() const {
    // Switch-on order, except that every enclosing handler is pulled ahead of the first handler
    // it encloses; outermost first, so the pull is transitive.
    std::vector<Layer*> order;
    order.reserve(handlers_.size());
    std::vector<bool> placed(handlers_.size(), false);
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (placed[i]) continue;
        std::vector<size_t> outers;
        for (size_t j = 0; j < handlers_.size(); ++j)
            if (!placed[j] && j != i && encloses(handlers_[j], handlers_[i])) outers.push_back(j);
        // Deeper enclosing layers come after shallower ones.
        std::sort(outers.begin(), outers.end(),
                  [this](size_t a, size_t b) { return encloses(handlers_[a], handlers_[b]); });
        for (size_t j : outers) {
            placed[j] = true;
            order.push_back(handlers_[j]);
        }
        placed[i] = true;
        order.push_back(handlers_[i]);
    }
    return order;
}

void KeyDispatcher::dispatchBack() {
    std::vector<Layer*> order = pressOrder();
    std::vector<RefPtr<Layer>> snapshot(order.begin(), order.end());
    for (auto& l : snapshot) {
        // A handler earlier in the same press may have closed this one.
        if (std::find(handlers_.begin(), handlers_.end(), l.get()) == handlers_.end()) continue;
        if (!l->isRunning()) continue;
        l->onKeyBackClicked();
    }
}

}  // namespace eng
