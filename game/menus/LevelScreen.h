#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
class Sprite;
class Touch;
}  // namespace eng

// The school as a picture map with five activities. Touching an activity's area sparkles and,
// 1.5 s later, opens that level's first scene. A home button returns to the title screen, a
// language button opens the language popup, and the back key closes the popup or goes home.
class LevelScreen : public SceneFrame {
public:
    LevelScreen();
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<LevelScreen> create();

    bool init() override;

    // Sets Running_View (and isSticker_viewon for the stickers) for the stored choice and
    // replaces the scene with the level's first scene through a round fade of 1 s. A level
    // without a scene yet is logged and the map takes touches again.
    void OpenLevel();
    // Asks the host for its "more" button and its full-screen ad.
    void ShowMOre();
    // Open rectangle: lowerLeft.x < x < upperRight.x and lowerLeft.y < y < upperRight.y.
    static bool IsPointBetween(eng::Vec2 point, eng::Vec2 lowerLeft, eng::Vec2 upperRight);

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // 0 until an area is touched, then the choice of the level table (1..5).
    int levelChoice() const { return levelChoice_; }
    eng::Sprite* homeButton() const { return home_.get(); }
    eng::Sprite* languageButton() const { return languageButton_.get(); }

    static constexpr char kMusic[] = "LEVEL SCREEN.mp3";
    static constexpr char kBackground[] = "LevelScreen_Bgipad.png";
    static constexpr char kTallBackground[] = "LevelScreen_Bgi5.png";
    static constexpr char kHomePicture[] = "Level_Home.png";
    static constexpr char kLanguagePicture[] = "Mainscreen_Multi.png";
    static constexpr eng::Vec2 kHomePlace{41.666878f, 719.361633f};
    static constexpr eng::Vec2 kLanguagePlace{41.666878f, 630.515503f};
    static constexpr int kButtonZ = 10;
    static constexpr char kSparkleSound[] = "particle 1.mp3";
    static constexpr char kSparkle[] = "Tool_Completion_Particle.plist";
    static constexpr int kSparkleZ = 10000;
    static constexpr double kOpenDelay = 1.5;
    static constexpr double kShowMoreDelay = 1.0;
    static constexpr double kLanguageButtonRest = 2.0;
    // The delayed opening of a chosen level, as it runs on the layer.
    static constexpr int kOpenLevelTag = 0x1E7E1;

protected:
    // The first scene of a level; the one lookup table unless a subclass answers otherwise.
    virtual eng::RefPtr<eng::Scene> firstSceneOf(int32_t runningView);

private:
    void addBackground();
    void addButtons();
    void goHome();
    void openLanguagePopup();
    void chooseArea(int choice);
    void closeLanguagePopup();
    void leaveToMainScreen();

    eng::RefPtr<eng::Sprite> home_;
    eng::RefPtr<eng::Sprite> languageButton_;
    int levelChoice_ = 0;
};
