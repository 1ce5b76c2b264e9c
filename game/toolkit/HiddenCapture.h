#pragma once
// A picture of a scene layer without its controls: the share and the camera both draw the
// scene into a render texture with some nodes hidden and the scene's own overlays put away,
// at vertical scale 1 (a banner's squeeze never reaches the picture), and then put every
// node back exactly as it was, so a control the scene had hidden itself stays hidden.
//
//   captureWithControlsHidden(target.get(), scene, {button1, button2, this}, overlays);
#include <vector>

namespace eng {
class Node;
class RenderTexture;
}  // namespace eng
class ShareOverlays;

// Draws `scene` into `target` (one begin and end of drawing). `hide` may hold nulls;
// `overlays`, when given, is asked to hide its pieces before and show them after. False
// (logged, nothing drawn) without a scene or a target.
bool captureWithControlsHidden(eng::RenderTexture* target, eng::Node* scene, const std::vector<eng::Node*>& hide,
                               ShareOverlays* overlays = nullptr);
