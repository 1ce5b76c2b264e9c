#pragma once
// The Kitchen's first scene: two slices of bread go into the toaster on the table, the switch
// and the red button are worked in a close-up of the controls, the lever in a close-up of the
// toaster. Three plain layers hold the three views; only one of them stands at the origin, the
// others are parked far away, and each control is hit-tested in its own view's space so that a
// parked view can never be touched.
//
// The frame, the touches and the view changes live in ToastBreadView.cpp, the build of the
// three views in ToastBreadViewBuild.cpp.
#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Layer;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class ParticleSetup;
class SettingPanel;
class SkeletonNode;

class ToastBreadView : public SceneFrame {
public:
    ToastBreadView();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<ToastBreadView> create();
    bool init() override;

    void zoom_toster_call();
    void bread_make_call();
    void boy_expression();
    void view_done();
    void EntrySound() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // State, for the scenario checks and the tests.
    int breadInHand() const { return breadInHand_; }
    int breadsPutIn() const { return breadsIn_; }
    bool breadPromptPlayed() const { return breadPromptPlayed_; }
    bool switchPromptPlayed() const { return switchPromptPlayed_; }
    bool toasting() const { return toasting_; }
    bool toastReady() const { return toastReady_; }
    int fillProgressCalls() const { return fillCalls_; }

    eng::Layer* tableView() const { return tableView_.get(); }
    eng::Layer* controlsView() const { return controlsView_.get(); }
    eng::Layer* toasterView() const { return toasterView_.get(); }
    SettingPanel* panel() const { return panel_.get(); }
    ParticleSetup* particles() const { return particles_.get(); }
    SkeletonNode* boy() const { return boy_.get(); }
    // 1 or 2; null otherwise.
    eng::Sprite* bread(int k) const { return k == 1 || k == 2 ? bread_[k].get() : nullptr; }
    eng::Sprite* slotBread(int k) const { return k == 1 || k == 2 ? slotBread_[k].get() : nullptr; }
    eng::Sprite* slotArrow(int k) const { return k == 1 || k == 2 ? slotArrow_[k].get() : nullptr; }
    eng::Sprite* toast(int k) const { return k == 1 || k == 2 ? toast_[k].get() : nullptr; }
    eng::Sprite* smoke(int k) const { return k == 1 || k == 2 ? smoke_[k].get() : nullptr; }
    eng::Sprite* breadHint() const { return breadHint_.get(); }
    eng::Sprite* switchButton() const { return switch_.get(); }
    eng::Sprite* redButton() const { return redButton_.get(); }
    eng::Sprite* lever() const { return lever_.get(); }
    eng::Sprite* switchHint() const { return switchHint_.get(); }
    eng::Sprite* redButtonHint() const { return redHint_.get(); }
    eng::Sprite* leverHint() const { return leverHint_.get(); }
    // The two lids of the toaster close-up, which shut while the bread toasts.
    eng::Sprite* toasterLid(int k) const { return k == 1 || k == 2 ? toasterLids_[k].get() : nullptr; }

    // Places, in design points.
    static constexpr eng::Vec2 kPark{10000, 10000};
    static constexpr eng::Vec2 kBreadRest[3] = {{}, {702, 183}, {882, 183}};
    // Bread 1 (the mirrored slice) belongs in the slot on the right, bread 2 on the left.
    static constexpr eng::Vec2 kSlotAt[3] = {{}, {320, 375}, {217, 378}};
    static constexpr int kBreadZ[3] = {0, 9, 10};
    static constexpr int kBreadCarriedZ = 11;
    static constexpr eng::Vec2 kLeverDown{896.405334f, 246.191254f};
    static constexpr eng::Vec2 kToastAt[3] = {{}, {454.120331f, 553.585815f}, {620.787842f, 544.668762f}};
    static constexpr eng::Vec2 kToastDown[3] = {{}, {454.120331f, 450.585815f}, {620.787842f, 410.668762f}};
    static constexpr float kToastUpY = 900;

    static constexpr char kTapSound[] = "tap button.mp3";
    static constexpr char kEntryVoice[] = "IT'S SCHOOL TIME CAN WE HELP HIM CARRY HIS LUNCH BOX.mp3";
    static constexpr char kBreadVoice[] = "PUT THE BREAD IN THE TOASTER .mp3";
    static constexpr char kSwitchVoice[] = "SWITCH IT ON .mp3";
    static constexpr char kStopVoice[] = "STOP THE TOASTER NOW .mp3";
    static constexpr char kWaitVoice[] = "LEAVE IT FOR SOMETIME .mp3";
    static constexpr char kBoyIdle[] = "Idle_Eb";

private:
    // Build (ToastBreadViewBuild.cpp).
    bool buildTableView();
    bool buildControlsView();
    bool buildToasterView();
    // A pair of toaster eyes, each with its blinking lid, on `view`; the lids are returned.
    std::array<eng::RefPtr<eng::Sprite>, 3> eyes(eng::Layer* view, eng::Vec2 left, eng::Vec2 right, int z);
    eng::RefPtr<eng::Sprite> pulsingHand(eng::Layer* view, eng::Vec2 at, bool hidden);

    // Touch steps (ToastBreadView.cpp).
    void pickBread();
    void tapSwitch(eng::Vec2 finger);
    bool tapRedButton(eng::Vec2 finger);
    void tapLever(eng::Vec2 finger);
    void carryBread(eng::Vec2 finger);
    void putBreadIn(int k);

    void fillProgress();
    void settingShow();
    void settingHide();
    void burst(eng::Vec2 at);
    void playEffect(const char* file);

    int breadInHand_ = 0;
    int breadsIn_ = 0;
    bool breadPromptPlayed_ = false;
    bool switchPromptPlayed_ = false;
    bool toasting_ = false;
    bool toastReady_ = false;
    int fillCalls_ = 0;

    eng::RefPtr<ParticleSetup> particles_;
    eng::RefPtr<SettingPanel> panel_;
    eng::RefPtr<eng::Layer> tableView_, controlsView_, toasterView_;

    // Table view.
    eng::RefPtr<SkeletonNode> boy_;
    std::array<eng::RefPtr<eng::Sprite>, 3> bread_{}, slotBread_{}, slotArrow_{};
    eng::RefPtr<eng::Sprite> breadHint_;
    // Controls close-up.
    eng::RefPtr<eng::Sprite> switch_, redButton_, switchHint_, redHint_;
    // Toaster close-up.
    std::array<eng::RefPtr<eng::Sprite>, 3> toast_{}, smoke_{}, toasterLids_{};
    eng::RefPtr<eng::Sprite> lever_, leverHint_;
};
