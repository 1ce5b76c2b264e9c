#pragma once
// The Kitchen's sandwich scene. For now a plain layer on the scene frame that only says it
// was built, so that the fruit scene has a scene to hand over to.
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
}

class Kitchen_breadView : public SceneFrame {
public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Kitchen_breadView> create();
    bool init() override;

    static constexpr char kBuiltLine[] = "Kitchen_breadView: built";
};
