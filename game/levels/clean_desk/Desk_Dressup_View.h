#pragma once
// The Clean Desk level's second scene: the clean desk decorated. A category panel on the left
// (six categories, four a page), an item panel on the right (the chosen category's items, four
// a page); a tap on an item puts a copy of it in the middle of the desk, where it can be
// dragged, pinched, turned and deleted (the toolkit's PlacedCopies). Once an item of every
// category is on the desk the settings panel's next button is highlighted; the scene has no
// end of its own.
//
// Jobs by file:
//   Desk_Dressup_View.cpp         build, the panels and their pages, placing items, the share
//   Desk_Dressup_ViewTouches.cpp  the touch handlers
#include <array>
#include <cstdint>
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

class Desk_Dressup_View : public LevelScene, public ShareOverlays {
public:
    Desk_Dressup_View();
    ~Desk_Dressup_View() override;
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Desk_Dressup_View> create();
    bool init() override;

    // Operations of the scene.
    void set_touch_on();
    void clickOnObject(int index);
    void Create_SubPanel_Thumb();
    void Main_Up_Action();
    void Main_Down_Action();
    void upbtn_action();
    void down_btn_action();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // ShareOverlays: the panels, the thumbnails and the delete controls stay out of the picture.
    void hideOverlaysForShare() override;
    void showOverlaysAfterShare() override;

    // State, for the tests and the scenario checks.
    int currentCategory() const { return category_; }
    bool categoryUsed(int c) const { return c >= 1 && c <= kCategories && used_[c]; }
    bool allCategoriesUsed() const { return allUsed_; }
    int itemCount(int c) const { return c >= 1 && c <= kCategories ? counts_[c] : 0; }

    // Objects, by role; numbered getters take the scene's numbers (1 upwards), null outside.
    eng::Sprite* categoryButton(int c) const;
    eng::Sprite* categoryPicture(int c) const;
    eng::Sprite* thumbnail(int i) const;
    size_t thumbnailCount() const { return thumbs_.size(); }
    eng::Sprite* itemPanel() const { return itemPanel_.get(); }
    eng::Sprite* categoryPanel() const { return categoryPanel_.get(); }
    PagedColumn* categoryColumn() const { return categoryColumn_.get(); }
    PagedColumn* itemColumn() const { return itemColumn_.get(); }
    PlacedCopies* copies() const { return copies_.get(); }

    static constexpr int kCategories = 6;
    static constexpr eng::Vec2 kPlaceAt{449, 365};
    static constexpr char kVoice[] = "NOW TIME TO ARRANGE THE DESK .mp3";

private:
    void chooseCategory(int c);
    bool thumbnailTouched();
    void removeThumbnails();

    int category_ = 1;
    std::array<int, kCategories + 1> counts_{0, 8, 8, 8, 8, 8, 8};
    std::array<bool, kCategories + 1> used_{};
    bool allUsed_ = false;

    eng::RefPtr<eng::Sprite> background_;
    eng::RefPtr<eng::Node> tableLayer_;
    eng::RefPtr<eng::Sprite> categoryPanel_, itemPanel_;
    std::array<eng::RefPtr<eng::Sprite>, kCategories + 1> buttons_{}, pictures_{};
    std::vector<eng::RefPtr<eng::Sprite>> thumbs_;
    eng::RefPtr<PagedColumn> categoryColumn_, itemColumn_;
    eng::RefPtr<PlacedCopies> copies_;
};
