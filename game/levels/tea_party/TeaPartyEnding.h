#pragma once
// The Tea Party's last scene: the three girls walk off across the garden under the party's
// sky, a voice says the picnic was awesome, and the settings panel opens in its level-finished
// form so that the child can go on. The scene has no task and never leaves by itself.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class SkeletonNode;

class TeaPartyEnding : public LevelScene {
public:
    TeaPartyEnding();
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<TeaPartyEnding> create();
    bool init() override;

    // Touch on, with the closing voice.
    void TouchOn() override;
    // The walk is over: its sound and every other effect stop.
    void EntrySound() override;
    void SunAnimation();
    void CloudAction(eng::Node* cloud);
    float getAnimationDuration(const std::string& name) const;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onKeyBackClicked() override;

    // Pieces and state, for the scenario checks and the tests; girls 1..3.
    SkeletonNode* girl(int n) const { return n >= 1 && n <= 3 ? girls_[n].get() : nullptr; }
    SkeletonNode* sun() const { return sun_.get(); }
    uint32_t walkSoundId() const { return walkId_; }
    bool walking() const { return walking_; }

    static constexpr char kWalk[] = "Walk.mp3";
    static constexpr char kVoice[] = "THE PICNIC WAS AWESOME .mp3";
    static constexpr float kWalkSeconds = 30;

private:
    eng::RefPtr<eng::Sprite> picture(const std::string& file, double x, double y);

    eng::RefPtr<SkeletonNode> sun_;
    std::array<eng::RefPtr<SkeletonNode>, 4> girls_;
    std::array<eng::RefPtr<eng::Sprite>, 4> clouds_;
    uint32_t walkId_ = 0;
    bool walking_ = false;
};
