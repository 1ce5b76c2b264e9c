#pragma once
// The Kitchen's last scene: an open lunch box with the sandwich in it, and a side panel that
// offers eleven things, four to a page. A tap on a thing drops a large copy of it into the
// box; copies are dragged with one finger, turned and resized with two, and taken away
// through close marks (the toolkit's PlacedCopies). Once every thing has been used, a camera
// button comes up for one photo through the camera overlay, which then stays. The child
// leaves through the settings panel or the back key.
//
// The build and the operations live here, the touches in Kitchen_View_DecorateTouches.cpp.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/menus/ShareOverlays.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class PagedColumn;
class PlacedCopies;

class Kitchen_View_Decorate : public LevelScene, public ShareOverlays {
public:
    Kitchen_View_Decorate();
    ~Kitchen_View_Decorate() override;
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<Kitchen_View_Decorate> create();
    bool init() override;

    static constexpr int kThings = 11;

    // Puts a copy of thing n (1 to 11) into the box; other numbers are refused (logged).
    void clickOnObject(int n);
    void Main_Up_Action();
    void Main_Down_Action();
    void ShowCloseButton();
    void HideCloseButton();
    void changeDeleteBtn();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // ShareOverlays: the panel's share hides the side panel and the controls.
    void hideOverlaysForShare() override;
    void showOverlaysAfterShare() override;

    // State, for the scenario checks and the tests.
    bool used(int n) const { return n >= 1 && n <= kThings && used_[n - 1]; }
    bool isFinished() const { return finished_; }
    int page() const;
    bool photoTaken() const { return photoTaken_; }
    PlacedCopies* copies() const { return copies_.get(); }
    PagedColumn* column() const { return column_.get(); }
    eng::Sprite* thingButton(int n) const { return n >= 1 && n <= kThings ? buttons_[n - 1].get() : nullptr; }
    eng::Sprite* thingPicture(int n) const { return n >= 1 && n <= kThings ? pictures_[n - 1].get() : nullptr; }
    eng::Sprite* sidePanel() const { return sidePanel_.get(); }
    eng::Sprite* cameraButton() const { return camera_.get(); }

    static constexpr eng::Vec2 kCopyAt{693, 253};
    static constexpr char kScreenName[] = "Kitchen_View_Decorate";

private:
    void buildScenery();
    void buildSidePanel();
    void fitPanel();
    bool tapThing(eng::Vec2 finger);
    bool tapCamera(eng::Vec2 finger);
    void takePhoto();
    void setControlsVisible(bool visible);

    std::array<bool, kThings> used_{};
    bool finished_ = false;
    bool photoTaken_ = false;

    eng::RefPtr<eng::Sprite> sidePanel_, camera_;
    std::array<eng::RefPtr<eng::Sprite>, kThings> buttons_{}, pictures_{};
    eng::RefPtr<PagedColumn> column_;
    eng::RefPtr<PlacedCopies> copies_;
};
