#pragma once
#include "engine/scene/Sprite.h"

namespace eng {

// A bar that reveals part of its sprite. Per axis, with f = (1 - rate) + rate * p / 100, the
// visible span runs from mid * (1 - f) to that plus f (in fractions of the sprite).
class ProgressTimer : public Node {
public:
    enum class Type { Bar };
    ProgressTimer();
    [[nodiscard]] static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m) { mid_ = m; }
    Vec2 getMidpoint() const { return mid_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part in the sprite's own space (points, origin bottom-left).
    Rect visibleRect() const;
    void draw(DrawList& out, const AffineTransform& toTarget) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 mid_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace eng
