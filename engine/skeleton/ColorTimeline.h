/*
 * Declares a timeline that keeps one colour per accepted key and overwrites a single slot's colour
 * at the time it is applied for.
 */
#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/Timeline.h"

namespace eng {

// A slot's colour, interpolated channel by channel.
class ColorTimeline : public Timeline {
public:
    explicit ColorTimeline(int slot) : slot_(slot) {}
    int slot() const { return slot_; }

    bool addKey(float time, Color4F color, const Curve& curve);
    void apply(Skeleton& skeleton, float time) const override;

private:
    int slot_;
    std::vector<Color4F> values_;
};

}  // namespace eng
