#pragma once
// The pointing-hand hints a scene lays over its content: a hand travelling along a path, a
// hand blinking on a spot, an arrow bobbing or pulsing on a spot, and a pair of hands blinking
// in turn. Each of the three picture groups (hand, arrow, blink pair) runs at most one hint:
// a show call replaces that group's previous hint at once, a hide call parks it. Points are
// design points in this layer's space; the caller has already applied POSX / POSY.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class HintAnimation : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<HintAnimation> create();
    bool init() override;

    // The hand travels from one point to the other, repeatCount times, jumping back with a
    // short pause after each pass; it then stays visible at the start until HideHint().
    // Both points are shifted 50 points right so that the fingertip, not the centre, is on them.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    // The hand goes there and back repeatCount times (no fingertip shift).
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    // The hand blinks on a point (one blink every 1.5 s), appearing after the delay.
    void BlinkHint(eng::Vec2 point, float delay);
    void HideHint();

    // The arrow bobs 50 points down and back on a point, in this layer's axes.
    void Arrow_Hint(eng::Vec2 point, float delay, float rotation);
    // The arrow pulses between 0.8 and 0.3 of its size on a point.
    void RoundHint(eng::Vec2 point, float delay, float rotation);
    // Parks the arrow and puts its rotation back to 0.
    void HideRoundHint();

    // The two blink pictures blink in opposite phase on one point.
    void RoundBlinkHint(eng::Vec2 point, float delay);
    void HideRoundBlinkHint();

    // The layer's rotation, given to the hand and the blink pictures whenever they are shown.
    int32_t hintRotation() const { return rotation_; }
    void setHintRotation(int32_t degrees) { rotation_ = degrees; }

    // The pictures, for the scenes' own checks and for tests.
    eng::Sprite* hand() const { return hand_.get(); }
    eng::Sprite* arrow() const { return arrow_.get(); }
    eng::Sprite* roundBlinkHand() const { return roundBlinkHand_.get(); }
    eng::Sprite* blinkHand() const { return blinkHand_.get(); }

    // A hint layer only remembers where it was touched.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }

    static constexpr char kHand[] = "Common_Indication_Hand.png";
    static constexpr char kArrow[] = "arrow1.png";
    static constexpr char kRoundBlinkHand[] = "RoundBlinkHand.png";
    static constexpr char kBlinkHand[] = "BlinkHand.png";

    // Where the pictures wait while no hint runs. The values differ on purpose: each is the
    // one the scenes have always seen, and all of them are far off screen.
    static constexpr eng::Vec2 kHandPark{1000000, 1000000};
    static constexpr eng::Vec2 kArrowPark{1000000, 1000000};
    static constexpr eng::Vec2 kRoundBlinkPark{100000, 100000};
    static constexpr eng::Vec2 kBlinkPark{100000, 1000000};
    // Where the hide calls send a picture.
    static constexpr eng::Vec2 kHiddenAt{10000, 100000};

    // The hand picture's fingertip lies this many design points left of its centre.
    static constexpr double kFingertipShift = 50;
    // The pause at the start point between two passes of the one-way hint.
    static constexpr float kPassPause = 0.2f;
    // The arrow is drawn above everything else on the layer while it shows.
    static constexpr int kArrowZ = 100000;

private:
    // The values of a travelling hint: a negative or unusable delay or move time becomes 0,
    // unusable coordinates refuse the call. Each repair or refusal writes a log line.
    bool travelArgumentsUsable(const char* op, float& delay, float fromX, float fromY, float toX, float toY,
                               int& moveSeconds) const;
    // Steps 1 to 3 shared by Arrow_Hint and RoundHint. False when the call was refused.
    bool startArrow(const char* op, eng::Vec2 point, float delay, float rotation);
    void startBlinkPicture(eng::Sprite* picture, eng::Vec2 point, float delay);

    eng::RefPtr<eng::Sprite> hand_;
    eng::RefPtr<eng::Sprite> arrow_;
    eng::RefPtr<eng::Sprite> roundBlinkHand_;
    eng::RefPtr<eng::Sprite> blinkHand_;
    int32_t rotation_ = 0;
};
