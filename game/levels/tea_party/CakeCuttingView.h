#pragma once
// The cake cutting close-up: the child draws the knife along one guide, then along a second
// one. A cut counts once the knife's tip has passed five hidden checkpoints along its guide in
// their order; after the second cut the cake falls into eight pieces and the view reports.
//
// Jobs by file: the build and the hand-over in CakeCuttingView.cpp; the knife's touches and
// the cuts in CakeCuttingViewTouches.cpp.
#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/levels/tea_party/TeaCloseUp.h"

namespace eng {
class MotionStreak;
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class SoundGate;

class CakeCuttingView : public TeaCloseUp {
public:
    CakeCuttingView();
    [[nodiscard]] static eng::RefPtr<CakeCuttingView> create();
    bool init() override;

    // Puts the trail at the knife's tip; runs every frame.
    void strupdate();
    void CakeSoundTrue();
    void CakeCuttingViewCompleted();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // State, for the scenario checks and the tests.
    bool knifeHeld() const { return knifeHeld_; }
    bool secondCutActive() const { return secondActive_; }
    bool firstCutDone() const { return firstDone_; }
    bool secondCutDone() const { return secondDone_; }
    // The next checkpoint of each cut: 1..5 and 6 when the first is done; 6..10 and 11.
    int firstIndex() const { return firstIndex_; }
    int secondIndex() const { return secondIndex_; }
    bool cutSoundOpen() const;

    // Pieces; checkpoints 1..11, halves 1..2, cake pieces 1..8, null otherwise.
    eng::Sprite* knife() const { return knife_.get(); }
    eng::Sprite* tip() const { return tip_.get(); }
    eng::Sprite* cake() const { return cake_.get(); }
    eng::Sprite* plate() const { return plate_.get(); }
    eng::Sprite* guide(int n) const { return n == 1 ? guides_[0].get() : n == 2 ? guides_[1].get() : nullptr; }
    eng::Sprite* checkpoint(int i) const { return i >= 1 && i <= 11 ? checkpoints_[i].get() : nullptr; }
    eng::Sprite* half(int i) const { return i == 1 || i == 2 ? halves_[i].get() : nullptr; }
    eng::Sprite* piece(int i) const { return i >= 1 && i <= 8 ? pieces_[i].get() : nullptr; }
    eng::MotionStreak* trail() const { return trail_.get(); }
    HintAnimation* hint() const { return hint_.get(); }

    static constexpr eng::Vec2 kKnifeHome{786, 668};
    static constexpr eng::Vec2 kTipRest{611, 670};
    static constexpr eng::Vec2 kKnifeAway{1786, 668};

private:
    void takeCheckpoints();
    void firstCutFinished();
    void secondCutFinished();
    void knifeHome();

    eng::RefPtr<eng::Sprite> knife_, tip_, cake_, plate_;
    std::array<eng::RefPtr<eng::Sprite>, 2> guides_;
    std::array<eng::RefPtr<eng::Sprite>, 12> checkpoints_;
    std::array<eng::RefPtr<eng::Sprite>, 3> halves_;
    std::array<eng::RefPtr<eng::Sprite>, 9> pieces_;
    eng::RefPtr<eng::MotionStreak> trail_;
    eng::RefPtr<HintAnimation> hint_;
    eng::RefPtr<SoundGate> cutSound_;

    bool knifeHeld_ = false;
    bool secondActive_ = false;
    bool firstDone_ = false;
    bool secondDone_ = false;
    int firstIndex_ = 1;
    int secondIndex_ = 6;
};
