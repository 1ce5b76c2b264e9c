/*
 * Takes a photo in one call: hide the controls, let the overlay take its snapshot, put the
 * controls back. The only early return comes before anything is hidden, so a failed overlay still
 * runs through the restoring steps.
 */
#include "game/toolkit/PhotoStep.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/ShareOverlays.h"

eng::RefPtr<CameraView> PhotoStep::take(const Setup& setup) {
    if (!setup.scene) {
        eng::log::error("PhotoStep: no scene to photograph");
        return nullptr;
    }
    SettingPanel* panel = setup.panel;
    eng::Node* fill = panel ? static_cast<eng::Node*>(panel->progressFill()) : nullptr;
    eng::Node* frame = panel ? static_cast<eng::Node*>(panel->progressFrame()) : nullptr;
    // The bar may already be hidden when the photo is asked for, so its state is remembered;
    // showing it regardless would reveal it afterwards.
    const bool fillWas = fill && fill->isVisible();
    const bool frameWas = frame && frame->isVisible();

    if (setup.controls) setup.controls->hideOverlaysForShare();
    if (panel) panel->SettingHide();
    if (fill) fill->setVisible(false);
    if (frame) frame->setVisible(false);

    eng::RefPtr<CameraView> view = CameraView::create();
    if (view) {
        view->setOptions(setup.options);
        setup.scene->addChild(view.get(), setup.z);
        view->TakePhoto();
    } else {
        eng::log::error("PhotoStep: the camera overlay could not be built; no photo");
    }

    // The snapshot is taken: everything the child uses comes back at once, so the pulsing next
    // button and the gear stay in reach while the overlay shows.
    if (panel) panel->SettingShow();
    if (setup.controls) setup.controls->showOverlaysAfterShare();
    // Set after the two calls above, so the remembered visibility is what stands on return.
    if (fill) fill->setVisible(fillWas);
    if (frame) frame->setVisible(frameWas);
    return view;
}
