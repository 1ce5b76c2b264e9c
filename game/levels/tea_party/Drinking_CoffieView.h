#pragma once
// The drinking close-up: two of the girls sit in the garden, their cups slide in, and a tap on
// a girl's cup makes her drink; the cup is carried away. When both have drunk the view waits
// 6 s and hands over to the cake cutting.
#include <array>
#include <vector>

#include "engine/base/Ref.h"
#include "game/levels/tea_party/TeaCloseUp.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class SkeletonNode;

class Drinking_CoffieView : public TeaCloseUp {
public:
    [[nodiscard]] static eng::RefPtr<Drinking_CoffieView> create();
    bool init() override;

    void RandomVocal() { playRandomVocal(); }
    void Random_Animation();
    void DrinkViewCompleted();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;

    // State and pieces (girl and cup 0 is A, 1 is B), for the scenario checks and the tests.
    bool drunk(int g) const { return g == 0 ? drunkA_ : drunkB_; }
    bool done() const { return done_; }
    SkeletonNode* girl(int g) const { return g == 0 || g == 1 ? girls_[g].get() : nullptr; }
    eng::Sprite* cup(int g) const { return g == 0 || g == 1 ? cups_[g].get() : nullptr; }
    eng::Sprite* tea(int g) const { return g == 0 || g == 1 ? teas_[g].get() : nullptr; }
    HintAnimation* hint(int g) const { return g == 0 || g == 1 ? hints_[g].get() : nullptr; }

private:
    void drink(int g);
    void finish();

    std::array<eng::RefPtr<SkeletonNode>, 2> girls_;
    std::array<eng::RefPtr<eng::Sprite>, 2> cups_, teas_;
    std::array<eng::RefPtr<HintAnimation>, 2> hints_;
    bool drunkA_ = false;
    bool drunkB_ = false;
    bool done_ = false;
};
