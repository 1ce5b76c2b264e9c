#pragma once
// The cake eating close-up: the child scoops a bite of cake with a spoon and brings it to the
// girl's mouth, six times; then the girl smiles, plate and spoon leave and the view reports.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/levels/tea_party/TeaCloseUp.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class SkeletonNode;

class CakeEatingView : public TeaCloseUp {
public:
    [[nodiscard]] static eng::RefPtr<CakeEatingView> create();
    bool init() override;

    void RandomVocal() { playRandomVocal(); }
    void Random_Animation();
    void ViewCompletd();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // State and pieces, for the scenario checks and the tests.
    bool spoonHeld() const { return spoonHeld_; }
    bool spoonLoaded() const { return loaded_; }
    int bites() const { return bites_; }
    int eaten() const { return eaten_; }
    SkeletonNode* girl() const { return girl_.get(); }
    eng::Sprite* spoon() const { return spoon_.get(); }
    eng::Sprite* spoonTip() const { return tip_.get(); }
    eng::Sprite* cake() const { return cake_.get(); }
    eng::Sprite* cakeArea() const { return cakeArea_.get(); }
    eng::Sprite* plate() const { return plate_.get(); }
    eng::Sprite* mouth() const { return mouth_.get(); }
    eng::Sprite* biteOnSpoon() const { return spoonBite_.get(); }
    eng::Sprite* biteAtMouth() const { return mouthBite_.get(); }
    HintAnimation* spoonHint() const { return hint1_.get(); }
    HintAnimation* mouthHint() const { return hint2_.get(); }

    static constexpr eng::Vec2 kSpoonHome{846, 481};
    static constexpr eng::Vec2 kTipRest{745, 393};
    static constexpr int kBites = 6;

private:
    void scoop();
    void feed();
    void spoonHome();

    eng::RefPtr<SkeletonNode> girl_;
    eng::RefPtr<eng::Sprite> plate_, cake_, cakeArea_, spoon_, spoonBite_, mouthBite_, tip_, mouth_;
    eng::RefPtr<HintAnimation> hint1_, hint2_;
    bool spoonHeld_ = false;
    bool loaded_ = false;
    int bites_ = 0;
    int eaten_ = 0;
};
