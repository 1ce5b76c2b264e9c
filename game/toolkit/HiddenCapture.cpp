/*
 * Draws a scene into a render texture between two mirrored halves: the first hides nodes and
 * overlays and flattens the vertical scale, the second undoes each of these before returning.
 */
#include "game/toolkit/HiddenCapture.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "game/menus/ShareOverlays.h"

bool captureWithControlsHidden(eng::RenderTexture* target, eng::Node* scene, const std::vector<eng::Node*>& hide,
                               ShareOverlays* overlays) {
    if (!target || !scene) {
        eng::log::error("capture: no scene or no picture to draw it into; nothing captured");
        return false;
    }
    std::vector<std::pair<eng::Node*, bool>> was;
    was.reserve(hide.size());
    for (eng::Node* node : hide) {
        if (!node) continue;
        // The state is read before hiding: a visible node listed twice is saved as true, then
        // false, and the reverse walk writes false, then true.
        was.emplace_back(node, node->isVisible());
        node->setVisible(false);
    }
    if (overlays) overlays->hideOverlaysForShare();

    const float squeeze = scene->getScaleY();
    scene->setScaleY(1.0f);
    target->begin();
    target->visit(scene);
    target->end();
    scene->setScaleY(squeeze);

    if (overlays) overlays->showOverlaysAfterShare();
    // In reverse, so a node listed twice ends as it was before the first.
    for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->setVisible(it->second);
    return true;
}
