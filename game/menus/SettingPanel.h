#pragma once
// The in-level panel every level scene carries: a gear that fans out back-to-levels, music,
// sound effects and share; previous and next level; the star progress bar that earns
// stickers and opens the reward popup.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace eng

class SettingPanel : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<SettingPanel> create();
    bool init() override;

    // For the level scenes.
    void FillProgress();
    void SettingHide();
    void SettingShow();
    void NextButton_Highlight();
    void OpenSettingPanel_Done();

    // Button operations.
    void Setting();
    void Menu();
    void Sound();
    void Sound_bg();
    void Share();
    void Next();
    void Prev();

    // Timed.
    void Check_progress();
    void Start_Vocal();
    void ShareEnable();
    void fun_settingTouchOn();
    void fun_settingTouchOff();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // What the share keeps out of its picture besides the panel's seven buttons. A level scene
    // sets them once at build; a scene that sets none gets the level defaults (the dress-up
    // scenes' overlays, through Dressup_View, and the first level's bar and overlays).
    struct ShareOptions {
        bool hideProgressBar = false;      // the bar's frame and fill
        bool askSceneForOverlays = false;  // the scene's ShareOverlays, when it has them
    };
    void setShareOptions(const ShareOptions& options);
    ShareOptions shareOptions() const;
    // Puts the bar's frame and fill where the scene wants them (layer points).
    void moveProgressBar(eng::Vec2 framePlace, eng::Vec2 fillPlace);

    // The pieces the level scenes move, hide or test.
    eng::Sprite* progressFrame() const;
    eng::ProgressTimer* progressFill() const;
    eng::Sprite* progressStar() const;
    eng::Label* stickerLabel() const;
    eng::Menu* nextMenu() const;
    eng::Menu* prevMenu() const;
    eng::MenuItemImage* nextButton() const;
    eng::MenuItemImage* prevButton() const;
    int fanState() const;
    bool rewardGate() const;

    // The gear and the four fan buttons, and their menus.
    eng::MenuItemImage* gearButton() const { return gear_.get(); }
    eng::Menu* gearMenu() const { return gearMenu_.get(); }
    eng::MenuItemImage* menuButton() const { return fan_[kMenuSlot].get(); }
    eng::Menu* menuMenu() const { return fanMenus_[kMenuSlot].get(); }
    eng::MenuItemImage* musicButton() const { return fan_[kMusicSlot].get(); }
    eng::Menu* musicMenu() const { return fanMenus_[kMusicSlot].get(); }
    eng::MenuItemImage* effectsButton() const { return fan_[kEffectsSlot].get(); }
    eng::Menu* effectsMenu() const { return fanMenus_[kEffectsSlot].get(); }
    eng::MenuItemImage* shareButton() const { return fan_[kShareSlot].get(); }
    eng::Menu* shareMenu() const { return fanMenus_[kShareSlot].get(); }

    static constexpr eng::Vec2 kBasePoint{60, 720};
    static constexpr int kFolded = 1;
    static constexpr int kOpen = 2;
    static constexpr int kNextTag = 1005;
    static constexpr int kPrevTag = 1006;
    static constexpr int kGearZ = 505;
    static constexpr int kMenuZ = 504;
    static constexpr int kEffectsZ = 503;
    static constexpr int kMusicZ = 502;
    static constexpr int kShareZ = 501;
    static constexpr int kWalkZ = 0;
    static constexpr int kFillZ = 60;
    static constexpr int kPopupZ = 10000;
    static constexpr int kStickersWithPopup = 8;
    static constexpr int32_t kFillStep = 3;
    static constexpr int32_t kFullAbove = 96;
    static constexpr eng::Vec2 kPrevPlace{60, 620};
    static constexpr float kNextX = 950;
    static constexpr float kParked = 10000;
    static constexpr eng::Vec2 kFramePlace{650, 720};
    static constexpr eng::Vec2 kStarPlace{214.495255f, 56.501583f};
    static constexpr eng::Vec2 kLabelPlace{54, 60};
    static constexpr eng::Vec2 kFillPlace{673.641541f, 722.360962f};
    static constexpr float kBarScale = 0.7f;
    static constexpr char kGearPicture[] = "setting_setting.png";
    static constexpr char kMenuPicture[] = "setting_menu.png";
    static constexpr char kEffectsOn[] = "setting_vocal-on.png";
    static constexpr char kEffectsOff[] = "setting_vocal-off.png";
    static constexpr char kMusicOn[] = "setting_sound-on.png";
    static constexpr char kMusicOff[] = "setting_sound-off.png";
    static constexpr char kSharePicture[] = "setting_share.png";
    static constexpr char kNextPicture[] = "setting_next.png";
    static constexpr char kPrevPicture[] = "setting_prev.png";
    static constexpr char kFramePicture[] = "Lodding-1.png";
    static constexpr char kFillPicture[] = "Lodding-2.png";
    static constexpr char kStarPicture[] = "Star_progress.png";
    static constexpr char kFont[] = "fonts/cartoonist_kooky.ttf";
    static constexpr float kFontSize = 40;
    static constexpr char kButtonSound[] = "other button.mp3";
    static constexpr char kShareFile[] = "Image_Save.png";
    static constexpr char kCapturedLine[] = "Image Captured Successfully";
    // How long a scene-changing press keeps the buttons busy, and the share lock.
    static constexpr float kBusySeconds = 6;
    static constexpr double kShareRest = 2;
    static constexpr double kRewardRest = 2;

private:
    // Fan slots, k - 1 for the fan's k = 1..4.
    static constexpr size_t kMenuSlot = 0, kMusicSlot = 1, kEffectsSlot = 2, kShareSlot = 3;

    void addButtons();
    void addProgressBar();
    eng::RefPtr<eng::MenuItemImage> addButton(const std::string& picture, eng::Vec2 place, int z,
                                              void (SettingPanel::*operation)(),
                                              eng::RefPtr<eng::Menu>& menuOut);
    void openFan();
    void foldFan();
    void squeeze(eng::MenuItemImage* button, float busyAfter = 0);
    void walkTo(int32_t level, eng::MenuItemImage* pressed);
    void walkTouch(bool on);
    // Flips a 1/0 setting behind one of the fan's on/off buttons and shows its picture;
    // false (nothing done) while the button or the level exit is busy.
    bool toggle(size_t slot, int32_t& flag, const char* onPicture, const char* offPicture);
    // The seven buttons, in a fixed order (gear, fan, next, previous).
    std::vector<eng::Node*> sevenButtons() const;
    // Draws the parent scene layer at vertical scale 1 with the controls hidden; false when
    // there is nothing to draw.
    bool captureParent(eng::RenderTexture* target);
    void showStickerNumber();

    std::optional<ShareOptions> shareOptions_;
    int fanState_ = kFolded;
    bool rewardGate_ = false;
    float s_ = 1;  // uniform button scale
    eng::RefPtr<eng::MenuItemImage> gear_, next_, prev_;
    eng::RefPtr<eng::Menu> gearMenu_, nextMenu_, prevMenu_;
    std::array<eng::RefPtr<eng::MenuItemImage>, 4> fan_;
    std::array<eng::RefPtr<eng::Menu>, 4> fanMenus_;
    eng::RefPtr<eng::Sprite> frame_, star_;
    eng::RefPtr<eng::ProgressTimer> fill_;
    eng::RefPtr<eng::Label> label_;
};
