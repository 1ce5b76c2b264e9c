#pragma once
// The photo a dress-up or decorate scene takes with its camera button: the scene's own
// controls and the settings panel's pieces go out of sight, the camera overlay goes on the
// scene and photographs it at once, and every piece comes back right after the snapshot.
//
//   PhotoStep::Setup photo;
//   photo.scene = this;
//   photo.panel = panel();
//   photo.controls = this;                         // ShareOverlays: what the scene hides
//   photo.options = {.photoStrip = true, .closeButton = true};
//   if (!PhotoStep::take(photo)) cameraButton_->setOpacity(255);   // no overlay: re-arm
#include "engine/base/Ref.h"
#include "game/menus/CameraView.h"

namespace eng {
class Node;
}
class SettingPanel;
class ShareOverlays;

class PhotoStep {
public:
    struct Setup {
        eng::Node* scene = nullptr;         // the layer the overlay is added to and photographs
        int z = 201;                        // the overlay's drawing order on it
        SettingPanel* panel = nullptr;      // its buttons and bar are kept out of the photo
        ShareOverlays* controls = nullptr;  // the scene's own controls, hidden for the photo
        CameraView::Options options;
    };

    // The overlay, on the scene, with the photo taken; null (logged) without a scene or when
    // the overlay cannot be built. Either way the controls and the panel show again on return.
    static eng::RefPtr<CameraView> take(const Setup& setup);
};
