#pragma once
// The Hospital level's one scene: the treatment of the injured girl (plucker, ointment,
// cotton, cream, bandage, plaster), then her dress-up.
#include <vector>

#include "engine/base/Ref.h"
#include "game/extras/CameraOwner.h"
#include "game/panel/ShareOverlays.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

class P2_Docter_view : public SceneFrame, public CameraOwner, public ShareOverlays {
public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<P2_Docter_view> create();
    bool init() override;
};
