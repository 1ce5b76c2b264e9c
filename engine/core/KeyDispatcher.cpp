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

void KeyDispatcher::dispatchBack() {
    std::vector<RefPtr<Layer>> snapshot(handlers_.begin(), handlers_.end());
    for (auto& l : snapshot) {
        // A handler earlier in the same press may have closed this one.
        if (std::find(handlers_.begin(), handlers_.end(), l.get()) == handlers_.end()) continue;
        if (!l->isRunning()) continue;
        l->onKeyBackClicked();
    }
}

}  // namespace eng
