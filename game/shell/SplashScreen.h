#pragma once
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
}

// The first scene: the maker's logo for 1.5 s, then the main screen.
class SplashScreen : public SceneFrame {
public:
    // An empty scene when the layer cannot be built, so the engine still has a first scene.
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<SplashScreen> create();

    bool init() override;
    // Replaces the running scene with the main screen, without a transition.
    void RunMyScene();

    static constexpr char kPicture[] = "splash_korvell.png";
    static constexpr double kShowSeconds = 1.5;
};
