#pragma once
// The Tea Party level's first scene: nine heaps of dirt land on the school garden and the
// child sweeps them off with a broom, the left group to the left edge, the right group to the
// right edge. When both sides are clear the scene celebrates and goes on to the party.
#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class SoundGate;

class DustRemoveView : public LevelScene {
public:
    DustRemoveView();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<DustRemoveView> create();
    bool init() override;

    // Opens the sweep-sound gate again.
    void ResetBroom();
    // On to the party through a plain fade of 1 s.
    void ChangeView();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // State and pieces, for the scenario checks and the tests.
    bool broomHeld() const { return broomHeld_; }
    bool sweepGateClosed() const;
    bool trailRunning() const { return trailRunning_; }
    bool leftClear() const { return leftClear_; }
    bool rightClear() const { return rightClear_; }
    bool complete() const { return complete_; }
    // Heaps 1..9; null otherwise.
    eng::Sprite* heap(int i) const { return i >= 1 && i <= kHeaps ? heaps_[i].get() : nullptr; }
    eng::Sprite* broom() const { return broom_.get(); }
    eng::ParticleSystem* dustTrail() const { return trail_.get(); }
    HintAnimation* rightHint() const { return rightHint_.get(); }
    HintAnimation* leftHint() const { return leftHint_.get(); }
    HintAnimation* handHint() const { return handHint_.get(); }

    // The x a left heap must reach (at or below) and a right heap (at or above) for its side
    // to count as swept off, in the layer's own points.
    static float leftEdge();
    static float rightEdge();

    static constexpr int kHeaps = 9;
    static constexpr int kLastLeftHeap = 5;
    static constexpr eng::Vec2 kBroomRest{540.358459f, 665.454102f};
    static constexpr char kBroomPicture[] = "Broom-1.png";
    static constexpr float kSweepSoundEvery = 0.95f;

private:
    void buildDecor();
    void buildHeaps();
    void sweep(eng::Vec2 at);
    void testSides();
    void clearSide(bool left);
    void finish();
    static bool isLeft(int i) { return i <= kLastLeftHeap; }

    eng::RefPtr<HintAnimation> rightHint_, leftHint_, handHint_;
    std::array<eng::RefPtr<eng::Sprite>, kHeaps + 1> heaps_{};
    eng::RefPtr<eng::Sprite> broom_;
    eng::RefPtr<eng::ParticleSystem> trail_;
    eng::RefPtr<SoundGate> sweepSound_;

    bool broomHeld_ = false;
    bool trailRunning_ = false;
    bool leftClear_ = false;
    bool rightClear_ = false;
    bool complete_ = false;
};
