#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Menu;
class MenuItemImage;
class Node;
class Scene;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace eng
class SkeletonNode;

// The title screen. Its layer is two screens tall: it opens on the schoolyard and pans up to
// the sky, where the title, the play button and three round buttons wait. Play leads to the
// level screen; the round buttons open the language popup and switch effects and music.
class MainScreen : public SceneFrame {
public:
    MainScreen();
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<MainScreen> create();

    bool init() override;

    // Timed operations.
    void StartMusic();
    // The spoken title, at most once per kTitleVoiceGap seconds.
    void PlayTitle();
    void ResetTimer();
    void EnabledView();
    void ShowMore();
    void RandomButtonEffect();
    void GenerateCloud();
    void GenerateBird();

    // The menu callback of every button, by the button's tag.
    void ButtonAction(eng::Node* button);
    void OpenLevelScreen();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // What the screen keeps (children of the layer; null when they could not be made).
    eng::Sprite* title() const { return title_.get(); }
    SkeletonNode* sun() const { return sun_.get(); }
    eng::Menu* menu() const { return menu_.get(); }
    eng::MenuItemImage* button(int tag) const;
    eng::SpriteBatchNode* cloudBatch(size_t i) const { return i < clouds_.size() ? clouds_[i].get() : nullptr; }
    bool titleVoiceOpen() const { return titleVoiceOpen_; }

    static constexpr int kLanguagesTag = 1;
    static constexpr int kEffectsTag = 2;
    static constexpr int kMusicTag = 3;
    static constexpr int kPlayTag = 1111;
    static constexpr int kMenuZ = 5;
    // Opacity of the play button once pressed, and of the sun while it reacts.
    static constexpr unsigned char kBusy = 254;

    static constexpr char kMusic[] = "MAIN SCREEN.mp3";
    static constexpr char kTitleVoice[] = "PEMBLEWICK.mp3";
    static constexpr double kTitleVoiceGap = 4.0;
    static constexpr char kPlaySound[] = "particle 1.mp3";
    static constexpr char kPlayParticle[] = "Tool_Completion_Particle.plist";
    static constexpr double kPanSeconds = 3.0;
    static constexpr double kInputDelay = 2.0;
    static constexpr double kSunBusySeconds = 3.0;
    static constexpr double kCloudEvery = 3.0;
    static constexpr double kBirdEvery = 4.0;
    // Every bird is a child of the layer with this name.
    static constexpr char kBirdName[] = "Bird";

    static constexpr char kLanguagesPicture[] = "Mainscreen_Multi.png";
    static constexpr char kEffectsOn[] = "Mainscreen_Micon.png";
    static constexpr char kEffectsOff[] = "Mainscreen_Micoff.png";
    static constexpr char kMusicOn[] = "Mainscreen_Soundon.png";
    static constexpr char kMusicOff[] = "Mainscreen_Soundoff.png";
    static constexpr char kPlayPicture[] = "Mainscreen_Play.png";
    static constexpr std::array<const char*, 2> kCloudPictures{"Mainscreen_Cloud1.png", "Mainscreen_Cloud2.png"};

private:
    void addClouds();
    void addTitle();
    void addButtons();
    eng::MenuItemImage* addButton(int tag, const std::string& picture, eng::Vec2 place);
    void rockTitle();
    void tapSun();
    void openLanguages(eng::Node& button);
    void toggleEffects(eng::Node& button);
    void toggleMusic(eng::Node& button);
    void pressPlay();
    void closeLanguagePopup();

    // Children of the layer, owned by it; each reads null once its node is gone.
    eng::WeakPtr<eng::Sprite> title_;
    eng::WeakPtr<SkeletonNode> sun_;
    eng::WeakPtr<eng::Menu> menu_;
    eng::WeakPtr<eng::MenuItemImage> languagesButton_;
    eng::WeakPtr<eng::MenuItemImage> effectsButton_;
    eng::WeakPtr<eng::MenuItemImage> musicButton_;
    eng::WeakPtr<eng::MenuItemImage> playButton_;
    std::array<eng::WeakPtr<eng::SpriteBatchNode>, 2> clouds_{};
    bool titleVoiceOpen_ = true;
};
