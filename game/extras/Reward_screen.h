#pragma once
// The popup that announces an earned sticker over the level scene.
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Ref;
class Touch;
}  // namespace eng

class Reward_screen : public SceneFrame {
public:
    static eng::RefPtr<Reward_screen> create();
    bool init() override;

    void menu_Action(int tag);
    void balnk_method() {}

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;
};
