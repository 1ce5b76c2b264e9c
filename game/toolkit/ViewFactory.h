#pragma once
// The factory pair every screen has: create() builds the layer or gives nothing, scene()
// wraps it as the only child of a new scene. No exception leaves a build.
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace view {

// Makes a T and runs its init(); null (with a log line) when the build fails.
template <class T>
[[nodiscard]] eng::RefPtr<T> build() {
    try {
        eng::RefPtr<T> v = eng::make<T>();
        if (v->init()) return v;
        eng::log::error("build failed: " + v->className());
    } catch (const std::exception& e) {
        eng::log::error(std::string("build failed: ") + e.what());
    }
    return nullptr;
}

// What scene() gives when the layer cannot be built.
enum class OnFailure { NoScene, EmptyScene };

// A new scene holding the layer as its only child.
template <class T>
[[nodiscard]] eng::RefPtr<eng::Scene> sceneWith(eng::RefPtr<T> layer, OnFailure failure = OnFailure::NoScene) {
    if (!layer && failure == OnFailure::NoScene) return nullptr;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    if (layer) scene->addChild(layer.get());
    return scene;
}

}  // namespace view
