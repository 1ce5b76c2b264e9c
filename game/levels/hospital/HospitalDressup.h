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
class SkeletonNode;

class HospitalDressup {
public:
    // The scene's pieces the phase works with; none is owned here, and each reads null once
    // its node is gone.
    struct Context {
        eng::WeakPtr<SceneFrame> scene;              // the scene layer (timers, TouchOn/TouchOff)
        eng::WeakPtr<eng::Layer> roomLayer;          // the treatment's room layer
        eng::WeakPtr<eng::Layer> closeUpLayer;       // the treatment's close-up layer
        eng::WeakPtr<eng::Sprite> roomBackground;    // the room layer's background copy
        eng::WeakPtr<eng::Sprite> sceneBackground;   // the scene layer's second copy, scale 0 until now
        eng::WeakPtr<SettingPanel> panel;
        eng::WeakPtr<ParticleSetup> particles;
    };

    // Categories, in the order of the tabs.
    enum Category { Lollipops = 1, Skateboards = 2, Caps = 3, Dresses = 4 };
    static constexpr int kCategories = 4;

    explicit HospitalDressup(const Context& context);
    ~HospitalDressup();
    HospitalDressup(const HospitalDressup&) = delete;
    HospitalDressup& operator=(const HospitalDressup&) = delete;

    // Builds every piece of the phase (dress-up layer at (10000, 10000), the rest at scale 0)
    // and adds the dress-up layer to the scene layer. False (logged) without a scene layer or
    // when the girl's skeleton cannot be loaded.
    bool build();

    void dressup_call();

    // Touch handling; `finger` is in the scene layer's coordinates. touchBegan() runs the
    // dress-up part of touch begin (tabs, page buttons, items, camera); it does nothing while
    // the camera overlay is open.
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

    // Put the chosen item of the category on, or take it off; the flight starts at the
    // finger of the last touch begin.
    void lolipop_action();
    void sckate_action();
    void cap_action();
    void dress_action();
    // The worn piece of the category shown takes the picture of its chosen item.
    void ChangeAllObject();
    // Shows the column of the category shown, on its first page.
    void PanelTapEffect();
    void upbtn_action();
    void down_btn_action();
    void expression_dressup();
    void done_view();

    // What the tests look at. Categories are 1..4, items 1..8 (skateboards 1..4); anything
    // else gives null or 0.
    SkeletonNode* girl() const;
    eng::Sprite* wornPiece(int category) const;   // the cap is the bone-attached sprite
    eng::Sprite* flyingCopy(int category) const;
    eng::Sprite* categoryPanel() const;
    eng::Sprite* tab(int category) const;
    eng::Sprite* column(int category) const;
    eng::Sprite* item(int category, int n) const;
    int itemCount(int category) const;
    eng::Sprite* upButton() const;
    eng::Sprite* downButton() const;
    int categoryShown() const;
    int page() const;
    int categoriesCounted() const;
    bool isCounted(int category) const;
    int chosenItem(int category) const;
    // The offsets last given to the left and right eye.
    eng::Vec2 eyeOffset(bool left) const;

    // The design point above her head where the cap's flight ends and its sparkles burst (the
    // other pieces' flights end on the piece itself). Placed by the layout rule like any point.
    static constexpr double kCapTargetX = 512.972778, kCapTargetY = 625.489563;

private:
    struct Pieces;
    void categoryAction(int category);
    void setOverlaysVisible(bool visible);
    eng::Vec2 fingerIn(const eng::Node* node) const;
    bool holds(const eng::Node* node) const;
    void tapTab(int category);
    void tapItem(int category, int n);
    void takePhoto();

    Context context_;
    std::unique_ptr<Pieces> pieces_;
};
