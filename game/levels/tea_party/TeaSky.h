#pragma once
// The garden sky the party and its ending share: the sun changing its mood between idle
// spells, and clouds drifting across and coming back at a new height.
#include <array>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}
class SkeletonNode;

namespace teasky {

// The garden behind both: the sky (its tall-screen picture on tall narrow screens), its drifting
// glows, the sun, clouds 1 to 3 (tags 1000 to 1002, entry 0 unused) at their random starting
// heights, the school and the far lawn; the sun and clouds already moving.
void addGarden(eng::Node* layer, eng::RefPtr<SkeletonNode>& sun, std::array<eng::RefPtr<eng::Sprite>, 4>& clouds);

// One mood at random, four idle loops, then again; the timer lives on the sun.
void SunAnimation(SkeletonNode* sun);
// Across the sky from its side, a short rest, then again from a new height; the steps live on
// the cloud. Clouds 2 and 3 (tags 1001, 1002) starting from the left keep to their own bands.
void CloudAction(eng::Node* cloud);

}  // namespace teasky
