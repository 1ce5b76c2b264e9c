#pragma once
// The sticker book: a page with eight sticker places and an animated girl. Stickers earned in
// this run (StickerNumber) show in colour and can be dragged anywhere on the page; where each
// was dropped, and that it was dropped, are stored. Opened as the Stickers level
// (isSticker_viewon 1) it carries the settings panel; pushed from the reward popup
// (isSticker_viewon 0) it carries only a back button that pops it.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/menus/SettingPanel.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace eng {
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class StickerView : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<StickerView> create();
    bool init() override;

    // Scheduled: the girl plays one of six expressions, then idles.
    void Random_Expression();
    // The back button of the book pushed from the reward popup.
    void Prev();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    static constexpr int kStickers = 8;
    // Sticker places are numbered 1..kStickers; other numbers give null.
    eng::Sprite* earnedSticker(int i) const { return valid(i) ? earned_[i].get() : nullptr; }
    eng::Sprite* notEarnedFirst(int i) const { return valid(i) ? notEarned1_[i].get() : nullptr; }
    eng::Sprite* notEarnedSecond(int i) const { return valid(i) ? notEarned2_[i].get() : nullptr; }
    SkeletonNode* girl() const { return girl_.get(); }
    eng::ParticleSystem* glitter() const { return glitter_.get(); }
    eng::Sprite* background() const { return background_.get(); }
    SettingPanel* panel() const { return panel_.get(); }
    eng::Menu* backMenu() const { return backMenu_.get(); }
    eng::MenuItemImage* backButton() const { return backButton_.get(); }
    bool isDragging() const { return dragging_; }
    int draggedSticker() const { return dragged_; }

    static std::string earnedPicture(int i) { return "Object" + std::to_string(i) + "_3.png"; }
    static std::string notEarnedFirstPicture(int i) { return "Object" + std::to_string(i) + "_1.png"; }
    static std::string notEarnedSecondPicture(int i) { return "Object" + std::to_string(i) + "_2.png"; }

    static constexpr char kBackground[] = "sticker_Background.png";
    static constexpr char kTallBackground[] = "sticker_IphoneBg.png";
    static constexpr char kGirlSkeleton[] = "girl_1.json";
    static constexpr char kGirlAtlas[] = "girl_1.atlas";
    static constexpr eng::Vec2 kGirlPlace{800, -200};
    static constexpr float kGirlScale = 0.45f;
    static constexpr char kBackPicture[] = "setting_prev.png";
    static constexpr eng::Vec2 kBackPlace{60, 720};
    static constexpr char kGlitter[] = "gliter Stiker.plist";
    static constexpr char kPickSound[] = "tap button.mp3";
    static constexpr char kButtonSound[] = "other button.mp3";
    static constexpr char kIdleAfterExpression[] = "Idle_Eb";
    // The second not-earned pictures of stickers 7 and 8 have places of their own.
    static constexpr eng::Vec2 kSecondPicture7{723.576965f, 624.516785f};
    static constexpr eng::Vec2 kSecondPicture8{352.141876f, 651.429993f};

    // Drawing orders.
    static constexpr int kGirlZ = 1;
    static constexpr int kStickerZ = 5;
    static constexpr int kDroppedZ = 10;
    static constexpr int kDraggedZ = 50;
    static constexpr int kGlitterZ = 100;
    static constexpr int kPanelZ = 100;

    // The open box a finger may drag a sticker in, and how far above the finger it shows.
    static constexpr float kDragMinX = 80, kDragMaxX = 950, kDragMinY = 50, kDragMaxY = 660;
    static constexpr float kAboveFinger = 30;
    static constexpr float kPickScale = 0.9f;
    static constexpr float kPickSeconds = 0.3f;

    static constexpr double kExpressionFirst = 2.0;
    static constexpr double kExpressionEvery = 3.0;

    struct Expression {
        const char* animation;
        const char* voice;  // "" for none
    };
    static constexpr std::array<Expression, 6> kExpressions{{
        {"Happy_Down", "Girl_sound1.mp3"},
        {"Happy_Left", "Girl_sound2.mp3"},
        {"Happy_Right", "Girl_sound3.mp3"},
        {"Idle_Left", ""},
        {"Idle_Right", "Girl_sound5.mp3"},
        {"Idle_Up", "Girl_sound4.mp3"},
    }};

private:
    static bool valid(int i) { return i >= 1 && i <= kStickers; }
    void addBackground();
    void addGirl();
    void addStickers();
    void showEarned();
    void addPanelOrBackButton();
    void addGlitter();
    void drop();

    std::array<eng::RefPtr<eng::Sprite>, kStickers + 1> earned_, notEarned1_, notEarned2_;
    eng::RefPtr<SkeletonNode> girl_;
    eng::RefPtr<eng::ParticleSystem> glitter_;
    eng::RefPtr<eng::Sprite> background_;
    eng::RefPtr<SettingPanel> panel_;
    eng::RefPtr<eng::Menu> backMenu_;
    eng::RefPtr<eng::MenuItemImage> backButton_;
    bool dragging_ = false;
    int dragged_ = 1;
};
