#pragma once
// The camera overlay: flashes, frames a snapshot of the scene under it and saves the framed
// photo for the host's gallery. Its parent is the scene layer that created it.
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Touch;
}

class CameraView : public SceneFrame {
public:
    static eng::RefPtr<CameraView> create();
    bool init() override;

    // Called by the creating scene right after adding the overlay.
    void TakePhoto();
    void PhotoCapture();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
};
