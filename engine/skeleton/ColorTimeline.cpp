/*
 * Stores a colour for each accepted key and, when applied, writes the slot's blended colour, or
 * its setup colour before the first key.
 */
#include "engine/skeleton/ColorTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace eng {

bool ColorTimeline::addKey(float time, Color4F color, const Curve& curve) {
    // A refused time adds no colour, so values_ stays aligned with the key indices from keyBefore.
    if (!addTime(time, curve)) return false;
    values_.push_back(color);
    return true;
}

void ColorTimeline::apply(Skeleton& skeleton, float time) const {
    if (values_.empty()) return;
    Slot& slot = skeleton.slot(slot_);
    int i = keyBefore(time);
    if (i < 0) {
        slot.color = slot.data().color;
        return;
    }
    if (isLastKey(i)) {
        slot.color = values_[i];
        return;
    }
    const Color4F& a = values_[i];
    const Color4F& b = values_[i + 1];
    float f = easedFraction(i, time);
    slot.color = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace eng
