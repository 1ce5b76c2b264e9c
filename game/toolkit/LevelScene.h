#pragma once
// The base of every level scene: the scene frame plus the level's shared build steps, the
// settings panel and the particle holder, and the small steps every level takes through them.
//
//   class Kitchen_View_ButterApply : public LevelScene {
//   public:
//       Kitchen_View_ButterApply() : LevelScene(DressupKind::None) { setKeyBackForm(...); }
//       bool init() override {
//           LevelSetup setup;
//           setup.screenName = "Kitchen_View_ButterApply";
//           setup.offset = ScreenOffset::KeypadGroup;
//           if (!beginLevel(setup)) return false;        // build steps 1 to 4
//           ... the scene's own pieces ...                 // steps 5 and 6
//           finishLevel();                                 // steps 7 to 9
//           return true;
//       }
//   };
//
// The dress-up kind is given to the constructor: each level scene says what it is, and
// beginLevel() writes it to Dressup_View, which the panel's share reads.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

class ParticleSetup;
class SettingPanel;

class LevelScene : public SceneFrame {
public:
    // What Dressup_View holds while the scene runs.
    enum class DressupKind { None = 0, Desk = 1, LunchBox = 2 };

    ~LevelScene() override;

    DressupKind dressupKind() const { return dressupKind_; }
    SettingPanel* panel() const { return panel_.get(); }
    ParticleSetup* particles() const { return particles_.get(); }
    // How often the scene called fillProgress (whether or not a panel is there).
    int fillProgressCalls() const { return fillCalls_; }

    // How the layer moves on other screen classes (build step 7).
    enum class ScreenOffset {
        Standard,     // landscape: I5_Width to x; portrait: I5_Height to y
        KeypadGroup,  // 44 points, only on tall narrow screens
        None,
    };

    struct LevelSetup {
        // The analytics name ("TRUVO_" + it is sent); none when empty.
        std::string screenName;
        bool withPanel = true;
        bool withParticles = true;
        int panelZ = 1000;
        int particlesZ = 1000;
        ScreenOffset offset = ScreenOffset::Standard;
        // The back key comes on after this many seconds; never when negative.
        double keyBackDelay = kKeyBackDelay;
        // EntrySound() is called after this many seconds; never when negative.
        double entrySoundDelay = -1;
    };

protected:
    explicit LevelScene(DressupKind kind);

    // Build steps 1 to 4: the platform layer, Dressup_View, back key off and touch on, the
    // particle holder and the panel (on tall narrow screens the panel sits I5_Width to the
    // left, so that it stays at the screen's edge once the layer moves). False when the
    // platform layer fails; a panel or particle holder that cannot be built is logged and
    // left out, and the steps below then do nothing.
    bool beginLevel(const LevelSetup& setup);
    // Build steps 7 to 9: the screen offset, the analytics name, the back key and the entry
    // sound, as the setup given to beginLevel() says.
    void finishLevel();

    // The small steps levels take through the panel and the particles.
    void fillProgress();
    void settingShow();
    void settingHide();
    // The tool-complete burst at `at` (in this layer's space), at once.
    void burst(eng::Vec2 at);
    // The phase-complete burst.
    void burstPhase();
    void playEffect(const std::string& file);

    eng::RefPtr<ParticleSetup> particles_;
    eng::RefPtr<SettingPanel> panel_;

private:
    DressupKind dressupKind_;
    LevelSetup setup_;
    int fillCalls_ = 0;
};
