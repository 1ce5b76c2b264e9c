// Placeholder until the popup lands.
#include "game/extras/Reward_screen.h"

// No popup is made here: create() yields null and init() false, while the menu, touch and back-key
// handlers accept their input and change nothing.
eng::RefPtr<Reward_screen> Reward_screen::create() { return nullptr; }
bool Reward_screen::init() { return false; }
void Reward_screen::menu_Action(int) {}
void Reward_screen::onTouchesBegan(const std::vector<eng::Touch*>&) {}
void Reward_screen::onTouchesMoved(const std::vector<eng::Touch*>&) {}
void Reward_screen::onTouchesEnded(const std::vector<eng::Touch*>&) {}
void Reward_screen::onKeyBackClicked() {}
