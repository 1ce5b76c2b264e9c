#pragma once
// What every screen shares: touch gating, back-key enabling and the back-key forms, the
// frame sounds, the touch point, the layout offsets and the analytics hook. Screens derive
// from it, build in init(), and pick their variant of each shared operation in their own
// constructor or init(), where it is easy to see.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

class SceneFrame : public eng::Layer {
public:
    // Build step 1: initialise the platform layer. Screens call it first from their init().
    virtual bool init();

    // Touch gating.
    virtual void TouchOn();
    void TouchOff();
    // Touch off now, and on again t seconds from now (a pending TouchOn is cancelled).
    void TouchActiveDelay(float t);
    // The same in whole seconds, under the name some scenes use.
    void Touch_Method(int n);

    // Back-key enabling; what it does besides switching the key on depends on the form.
    enum class KeyBackForm {
        Standard,    // also clears Share_On
        KeepShare,   // the level screen: leaves Share_On alone
        HomeScreen,  // the main screen: tells the host the home screen shows, leaves Share_On
    };
    void EnabledKeyBack();
    // The same operation under the name the desk and inner kitchen scenes use.
    void Set_Keypad_On() { EnabledKeyBack(); }

    // Whether a level scene's back key first tests Share_On and Reward_On (the desk scenes
    // leave without testing).
    enum class BackGate { Tested, Ignored };
    using SceneMaker = eng::RefPtr<eng::Scene> (*)();

    // The per-scene sounds. Only the scenes that list them call them.
    virtual void EntrySound() {}
    void TapSound();

    eng::Vec2 touchPoint() const { return touchPoint_; }

    // Tap sounds of the frame.
    static constexpr char kOtherButton[] = "other button.mp3";  // MainScreen, LevelScreen, TeaPartyZoomView
    static constexpr char kTapButton[] = "tap button.mp3";      // TeaParty

    // Build step 9 delays.
    static constexpr double kKeyBackDelay = 3.0;      // level scenes
    static constexpr double kMenuKeyBackDelay = 2.0;  // main and level screens

protected:
    void setKeyBackForm(KeyBackForm form) { keyBackForm_ = form; }
    void setTapSound(std::string file) { tapSound_ = std::move(file); }

    // Build steps 2 and 3 of a level scene: Dressup_View = 0, back key off, touch on.
    void beginLevelBuild();
    // Build step 7, standard form: landscape adds I5_Width to x, portrait I5_Height to y.
    void moveByScreenOffset();
    // Build step 7 of the Set_Keypad_On group: 44 points, only on tall narrow screens.
    void moveByScreenOffsetKeypadGroup();
    // Build step 8: an analytics node at order 0 that sends "TRUVO_" + name.
    void sendScreenName(const std::string& className);
    // Build step 9: the back key comes on after `delay` seconds; until then it does nothing.
    void scheduleKeyBack(double delay);

    // Touch handlers: any one touch of the set (the first), in the layer's own space; it is
    // stored as the touch point. False when the set is empty.
    bool storeTouch(const std::vector<eng::Touch*>& touches);
    // The debug line of the main, level and reward screens' end handlers.
    void logTouchPoint() const;

    // The back key of the level scenes. With BackGate::Tested it does nothing while a share
    // or the reward popup is on. Otherwise it switches the key and touch off, stops all
    // effects, runs `beforeLeaving`, builds `target` and replaces the scene with it through a
    // round fade of 1 s. Returns whether it left (a target that fails to build stays).
    bool leaveByBackKey(SceneMaker target, BackGate gate, const std::function<void()>& beforeLeaving = {});

    eng::Vec2 touchPoint_;

private:
    KeyBackForm keyBackForm_ = KeyBackForm::Standard;
    std::string tapSound_;
};
