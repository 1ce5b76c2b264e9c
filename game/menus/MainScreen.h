#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The title screen, for now only its frame: the music, the plain background, the delayed
// touch and back key, the screen-view report.
class MainScreen : public SceneFrame {
public:
    MainScreen();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<MainScreen> create();

    bool init() override;
    void StartMusic();
    void EnabledView();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    static constexpr char kMusic[] = "MAIN SCREEN.mp3";
    static constexpr char kBackground[] = "MS_Bg.png";
};
