/*
 * Makes the window-sized root node; the director's window size is read once, at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().getWinSize());
}

RefPtr<Scene> Scene::create() { return make<Scene>(); }

}  // namespace eng
