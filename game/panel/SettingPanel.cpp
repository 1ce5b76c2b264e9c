// Placeholder until the panel lands: builds nothing.
#include "game/panel/SettingPanel.h"

// Callers must be ready for null: StickerView::addPanelOrBackButton() logs an error and carries on
// without a panel.
eng::RefPtr<SettingPanel> SettingPanel::create() { return nullptr; }
// Agrees with create(): code that goes by this result treats the panel as not built.
bool SettingPanel::init() { return false; }
// This and the operations below leave progress, sound and scenes as they are.
void SettingPanel::FillProgress() {}
void SettingPanel::SettingHide() {}
void SettingPanel::SettingShow() {}
void SettingPanel::NextButton_Highlight() {}
void SettingPanel::OpenSettingPanel_Done() {}
void SettingPanel::Setting() {}
void SettingPanel::Menu() {}
void SettingPanel::Sound() {}
void SettingPanel::Sound_bg() {}
void SettingPanel::Share() {}
void SettingPanel::Next() {}
void SettingPanel::Prev() {}
void SettingPanel::Check_progress() {}
void SettingPanel::Start_Vocal() {}
void SettingPanel::ShareEnable() {}
void SettingPanel::fun_settingTouchOn() {}
void SettingPanel::fun_settingTouchOff() {}
// The three touch overrides are empty and do not call SceneFrame's handlers, so touches change
// nothing here.
void SettingPanel::onTouchesBegan(const std::vector<eng::Touch*>&) {}
void SettingPanel::onTouchesMoved(const std::vector<eng::Touch*>&) {}
void SettingPanel::onTouchesEnded(const std::vector<eng::Touch*>&) {}
// The piece getters from here to prevButton() return null, so a scene has to test the result
// before moving or hiding a piece.
eng::Sprite* SettingPanel::progressFrame() const { return nullptr; }
eng::ProgressTimer* SettingPanel::progressFill() const { return nullptr; }
eng::Sprite* SettingPanel::progressStar() const { return nullptr; }
eng::Label* SettingPanel::stickerLabel() const { return nullptr; }
eng::Menu* SettingPanel::nextMenu() const { return nullptr; }
eng::Menu* SettingPanel::prevMenu() const { return nullptr; }
eng::MenuItemImage* SettingPanel::nextButton() const { return nullptr; }
eng::MenuItemImage* SettingPanel::prevButton() const { return nullptr; }
// Stays 1 even after Setting() has been called.
int SettingPanel::fanState() const { return 1; }
bool SettingPanel::rewardGate() const { return false; }
