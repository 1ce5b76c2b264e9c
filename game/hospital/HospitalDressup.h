#pragma once
// The dress-up phase of the Hospital scene: the healed girl on the playground, the category
// panel and item columns, the worn pieces, the eyes that follow the finger, the camera
// button. It is built with the treatment and stays out of sight until dressup_call(). The
// scene owns it; the nodes it makes are children of the scene's layers, and its timers run
// on the scene layer.
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Layer;
class Node;
class Sprite;
class SkeletonAnimation;
}  // namespace eng
class SceneFrame;
class SettingPanel;
class ParticleSetup;

class HospitalDressup {
public:
    // The scene's pieces the phase works with; none is owned here.
    struct Context {
        SceneFrame* scene = nullptr;           // the scene layer (timers, TouchOn/TouchOff)
        eng::Layer* roomLayer = nullptr;       // the treatment's room layer
        eng::Layer* closeUpLayer = nullptr;    // the treatment's close-up layer
        eng::Sprite* roomBackground = nullptr; // the room layer's background copy
        eng::Sprite* sceneBackground = nullptr;// the scene layer's second copy, scale 0 until now
        SettingPanel* panel = nullptr;
        ParticleSetup* particles = nullptr;
    };

    explicit HospitalDressup(const Context& context);
    ~HospitalDressup();
    HospitalDressup(const HospitalDressup&) = delete;
    HospitalDressup& operator=(const HospitalDressup&) = delete;

    // Builds every piece of the phase (dress-up layer at (10000, 10000), the rest at scale 0).
    // False when the build failed.
    bool build();

    void dressup_call();

    // Touch handling; `finger` is in the scene layer's coordinates. touchBegan() runs the
    // dress-up part of touch begin (tabs, page buttons, items, camera).
    void touchBegan(eng::Vec2 finger);
    // The eyes: remembered at touch begin, follow on move, centred at touch end.
    void eyesRemember();
    void eyesFollow(eng::Vec2 finger);
    void eyesCentre();

    // The phase's own controls (category panel, item columns, page buttons, camera button),
    // hidden from the share picture and shown again after it.
    void hideOverlays();
    void showOverlays();

    // The camera button the camera overlay re-arms.
    eng::Node* cameraButton() const;
    // The dress-up layer (for the share and tests).
    eng::Layer* dressupLayer() const;

private:
    struct Pieces;
    Context context_;
    std::unique_ptr<Pieces> pieces_;
};
