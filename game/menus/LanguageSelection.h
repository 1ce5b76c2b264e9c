#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Layer;
class Node;
class Touch;
}  // namespace eng

// The language popup over the main screen or the level screen: eleven language buttons, a
// close button, and a full-window background button that takes every touch reaching it so
// that the screen underneath does not react. A choice is stored, wins over the device
// language from then on, and rebuilds the main screen in the new language.
class LanguageSelection : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<LanguageSelection> create();

    // How the main screen and the level screen open the popup: builds it, stores it in their
    // global (`language1` or `language`), adds it to `screen` at drawing order 10000 with tag
    // 2373 at `position`, at scale 0, growing to full size 0.3 s later. The screen does its
    // own part before (flag, "more" button, tap sound). Null when the popup cannot be built;
    // the popup flag is then cleared so that the screen does not stay locked.
    static LanguageSelection* openOn(eng::Node* screen, eng::Vec2 position, eng::WeakPtr<eng::Layer>& slot);

    bool init() override;

    // The action of every button of the popup, by the button's tag.
    void Button_TouchMethod(eng::Node* button);
    // Replaces the running scene with the main screen, without a transition.
    void navigate();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    struct LanguageButton {
        int tag;
        int32_t index;  // the LanguageID it sets
        float x, y;     // design points
    };
    // In reading order, four per row.
    static constexpr std::array<LanguageButton, 11> kLanguageButtons{{
        {0, 54, 269, 594},   // Chinese
        {1, 19, 440, 594},   // French
        {2, 10, 605, 594},   // German
        {3, 15, 765, 594},   // Spanish
        {4, 41, 269, 393},   // Russian
        {5, 29, 440, 393},   // Korean
        {6, 26, 605, 393},   // Japanese
        {7, 34, 765, 393},   // Dutch
        {8, 2, 269, 201},    // Arabic
        {9, 21, 440, 201},   // Hindi
        {10, 13, 605, 201},  // English
    }};
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    static constexpr eng::Vec2 kClosePlace{880, 691};
    static constexpr int kCloseZOrder = 10;

    // Where the opening screens put the popup.
    static constexpr int kTag = 2373;
    static constexpr int kZOrder = 10000;
    static constexpr double kGrowDelay = 0.3;

    // After a choice the popup leaves sight at once; the main screen follows a moment later.
    static constexpr eng::Vec2 kOutOfSight{564654592, 56456456};
    static constexpr double kNavigateDelay = 0.2;

    static constexpr char kBackgroundPicture[] = "Complete_PopupBg.png";
    static constexpr char kBoxPicture[] = "PopUp_Box.png";
    static constexpr char kClosePicture[] = "PopUp_Close.png";
    static constexpr char kButtonSound[] = "other button.mp3";
    // "Language_%d.png" with %d = the button's tag.
    static std::string languagePicture(int tag);

    // The last touch, in the engine's drawing coordinates (not the popup's own space).
    eng::Vec2 drawingTouchPoint() const { return touchPoint_; }

private:
    void addBackground(float sx, float sy);
    void addCloseButton(float sx, float sy);
    void addLanguageButtons(float sx, float sy);
    void chooseLanguage(const LanguageButton& button);
    void close();
    bool storeDrawingPoint(const std::vector<eng::Touch*>& touches);
};
