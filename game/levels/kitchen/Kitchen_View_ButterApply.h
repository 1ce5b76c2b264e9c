#pragma once
// The Kitchen's third scene: the child picks up the knife, dips it into the butter and spreads
// the butter over two slices of bread. An erase canvas of plain bread lies over the buttered
// pictures and the knife erases it along its path; eighteen coverage marks, each met once by
// the brush, tell when both slices are covered.
//
// The knife's opacity is its state: 255 at rest, 254 held without butter, 253 loaded, 252
// finished.
#include <array>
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
class CoverageMarks;
class EraseCanvas;
class HintAnimation;
class ParticleSetup;
class SettingPanel;
class SoundGate;

class Kitchen_View_ButterApply : public SceneFrame {
public:
    Kitchen_View_ButterApply();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Kitchen_View_ButterApply> create();
    bool init() override;

    void Hide_Indication();
    void CHeck_Paint_Sound();
    void set_touch_on();
    void Next_View();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    enum KnifeState : uint8_t { AtRest = 255, Held = 254, Loaded = 253, Finished = 252 };

    // State, for the scenario checks and the tests.
    uint8_t knifeState() const;
    int pointsCounted() const { return pointsCounted_; }
    bool spreadGateOpen() const;
    int fillProgressCalls() const { return fillCalls_; }
    // Eraser stamps drawn into the canvas since the build.
    int stampsDrawn() const { return stampsDrawn_; }

    eng::Sprite* knife() const { return knife_.get(); }
    eng::Sprite* butterOnKnife() const { return butterOnKnife_.get(); }
    eng::Sprite* scoopPoint() const { return scoopPoint_.get(); }
    eng::Sprite* butter() const { return butter_.get(); }
    eng::Sprite* slice(int k) const { return k == 1 || k == 2 ? slices_[k].get() : nullptr; }
    eng::Sprite* sliceArrow(int k) const { return k == 1 || k == 2 ? sliceArrows_[k].get() : nullptr; }
    eng::Sprite* butterPointer() const { return pointer_.get(); }
    eng::Sprite* eraser() const { return eraser_.get(); }
    eng::Sprite* checkPoint(int i) const;
    EraseCanvas* canvas() const { return canvas_.get(); }
    SoundGate* spreadSound() const { return spreadGate_.get(); }
    HintAnimation* hint() const { return hint_.get(); }
    SettingPanel* panel() const { return panel_.get(); }
    ParticleSetup* particles() const { return particles_.get(); }

    static constexpr int kPoints = 18;
    // In test order.
    static constexpr eng::Vec2 kCheckPointAt[kPoints] = {
        {405, 250}, {428, 208}, {479, 172}, {464, 253}, {498, 201}, {529, 253}, {561, 197}, {592, 252}, {616, 199},
        {683, 289}, {699, 247}, {759, 212}, {752, 289}, {783, 234}, {812, 295}, {833, 237}, {866, 288}, {898, 240}};
    static constexpr eng::Vec2 kPark{10000, 10000};
    static constexpr eng::Vec2 kKnifeRest{669, 427};
    static constexpr eng::Vec2 kScoopAt{248, 423};
    static constexpr eng::Vec2 kPointerAt{224, 490};
    // Below the finger: the held knife, the butter on its tip and the eraser.
    static constexpr eng::Vec2 kKnifeBelowFinger{0, 120};
    static constexpr eng::Vec2 kButterBelowFinger{0, 215};
    static constexpr eng::Vec2 kEraserBelowFinger{0, 210};
    static constexpr double kSpreadSoundSeconds = 0.7;

    static constexpr char kEntryVoice[] = "APPLY BUTTER ON THE SLICES .mp3";
    static constexpr char kSpreadSound[] = "Butter Spread.mp3";

private:
    bool buildPieces();
    eng::RefPtr<eng::Sprite> prescaledBrush(const char* picture, float sx, float sy);
    void moveKnife(eng::Vec2 finger);
    void scoop();
    void spread(eng::Touch* touch);
    void countCheckPoint();
    void spreadDone();
    void fillProgress();

    int pointsCounted_ = 0;
    int fillCalls_ = 0;
    int stampsDrawn_ = 0;

    eng::RefPtr<ParticleSetup> particles_;
    eng::RefPtr<SettingPanel> panel_;
    eng::RefPtr<HintAnimation> hint_;
    eng::RefPtr<EraseCanvas> canvas_;
    eng::RefPtr<CoverageMarks> marks_;
    eng::RefPtr<SoundGate> spreadGate_;
    std::array<eng::RefPtr<eng::Sprite>, 3> slices_{}, sliceArrows_{};
    eng::RefPtr<eng::Sprite> butter_, knife_, butterOnKnife_, scoopPoint_, eraser_, pointer_;
};
