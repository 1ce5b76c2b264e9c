#pragma once
// The Kitchen's fourth scene: fruit is thrown across the kitchen, one piece a second, and the
// child cuts it with a swipe that leaves a glowing trail; ten cuts lead on to the sandwich.
//
// A tap or a finger held still cuts nothing: only a finger that has travelled more than ten
// points since it came down is a blade, and it stays one until it is lifted.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class MotionStreak;
class Scene;
class Touch;
}  // namespace eng
class MySprite;
class ParticleSetup;
class SettingPanel;

class Kitchen_View_FruitCollect : public SceneFrame {
public:
    Kitchen_View_FruitCollect();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Kitchen_View_FruitCollect> create();
    bool init() override;

    void Generate_Feathers();
    void Feather_Animation(int kind, float rotation, eng::Vec2 point);
    void Appreciation();
    void Next_View();
    void update(float dt) override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // State, for the scenario checks and the tests.
    int firstTag() const { return firstTag_; }
    int nextTag() const { return nextTag_; }
    int fruitsCut() const { return fruitsCut_; }
    bool swiping() const { return swiping_; }
    eng::Vec2 touchDownPoint() const { return touchDown_; }
    float throwSeconds() const { return throwSeconds_; }
    double throwInterval() const { return throwInterval_; }
    // The fruits in flight, oldest (lowest tag) first.
    const std::vector<eng::RefPtr<MySprite>>& fruits() const { return fruits_; }
    int fillProgressCalls() const { return fillCalls_; }

    eng::MotionStreak* trail() const { return trail_.get(); }
    SettingPanel* panel() const { return panel_.get(); }
    ParticleSetup* particles() const { return particles_.get(); }

    static constexpr int kFirstTag = 5000;
    static constexpr int kFruitZ = 2;
    static constexpr int kCutsToWin = 10;
    // A finger must travel further than this from where it came down before it cuts.
    static constexpr float kSwipeDistance = 10;
    // The side of the square about a fruit that the finger must be in.
    static constexpr float kCutSquare = 100;

    static constexpr char kEntryVoice[] = "NOW LET'S CUT SOME FRUITS .mp3";
    static constexpr char kCutSound[] = "Food Cutting.mp3";

private:
    bool cutAt(MySprite* fruit) const;
    void endCutting();
    void fillProgress();

    int firstTag_ = kFirstTag;
    int nextTag_ = kFirstTag;
    float throwSeconds_ = 3;
    double throwInterval_ = 1;
    int fruitsCut_ = 0;
    eng::Vec2 touchDown_;
    bool swiping_ = false;
    bool ended_ = false;
    int fillCalls_ = 0;
    std::vector<eng::RefPtr<MySprite>> fruits_;

    eng::RefPtr<eng::MotionStreak> trail_;
    eng::RefPtr<ParticleSetup> particles_;
    eng::RefPtr<SettingPanel> panel_;
};
