#pragma once
// The Kitchen's second scene: slices of bread fall one every 2 s and the child slides a plate
// along the table to catch them; ten catches lead on to the butter.
//
// Each falling slice carries its own caught flag, and a slice leaves the scene as soon as its
// fall (or its catch) has ended, so however long the child lets them drop the number of live
// slices stays small.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;
class SettingPanel;

class Kitchen_View_BreadCollect : public SceneFrame {
public:
    Kitchen_View_BreadCollect();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Kitchen_View_BreadCollect> create();
    bool init() override;

    void Create_Bread();
    void Appreciation();
    void Next_View();
    void update(float dt) override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    struct Slice {
        eng::RefPtr<eng::Sprite> sprite;  // tag = the slice's number
        bool caught = false;
    };

    // State, for the scenario checks and the tests.
    int slicesMade() const { return slicesMade_; }
    // 100 once the tenth catch has ended the scene.
    int slicesCaught() const { return slicesCaught_; }
    // The slices still on the scene, oldest first (the parked first slice among them).
    const std::vector<Slice>& liveSlices() const { return slices_; }
    int fillProgressCalls() const { return fillCalls_; }
    bool plateHeld() const;

    eng::Sprite* plate() const { return plate_.get(); }
    eng::Sprite* catchBox() const { return catchBox_.get(); }
    HintAnimation* hint() const { return hint_.get(); }
    SettingPanel* panel() const { return panel_.get(); }
    ParticleSetup* particles() const { return particles_.get(); }

    static constexpr eng::Vec2 kPark{10000, 10000};
    static constexpr eng::Vec2 kPlateAt{538, 184};
    static constexpr eng::Vec2 kCatchBoxAt{538, 200};
    static constexpr float kSliceStartY = 1000;
    static constexpr float kSliceEndY = -200;
    static constexpr float kFallSeconds = 5;
    static constexpr double kSliceInterval = 2;
    static constexpr int kCatchesToWin = 10;
    static constexpr int kEnded = 100;

    static constexpr char kSlicePicture[] = "KV_BC_Bread.png";
    static constexpr char kEntryVoice[] = "IT'S FUN TIME .mp3";

private:
    void catchSlice(Slice& slice);
    void endCatching();
    void fillProgress();

    int slicesMade_ = 0;
    int slicesCaught_ = 0;
    int fillCalls_ = 0;
    std::vector<Slice> slices_;

    eng::RefPtr<ParticleSetup> particles_;
    eng::RefPtr<SettingPanel> panel_;
    eng::RefPtr<HintAnimation> hint_;
    eng::RefPtr<eng::Sprite> plate_, catchBox_;
};
