#pragma once
// The in-level panel every level scene carries: a gear that fans out back-to-levels, music,
// sound effects and share; previous and next level; the star progress bar that earns
// stickers and opens the reward popup.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace eng

class SettingPanel : public SceneFrame {
public:
    static eng::RefPtr<SettingPanel> create();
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
};
