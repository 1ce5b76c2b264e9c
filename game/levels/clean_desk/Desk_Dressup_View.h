#pragma once
// The Clean Desk level's second scene, where the clean desk is decorated. For now a layer on
// the scene frame that only says it was built; the decorating comes with its own change.
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
}

class Desk_Dressup_View : public SceneFrame {
public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Desk_Dressup_View> create();
    bool init() override;
};
