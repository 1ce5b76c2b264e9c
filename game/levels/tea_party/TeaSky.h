#pragma once
// The garden sky the party and its ending share: the sun changing its mood between idle
// spells, and clouds drifting across and coming back at a new height.
namespace eng {
class Node;
}
class SkeletonNode;

namespace teasky {

// One mood at random, four idle loops, then again; the timer lives on the sun.
void SunAnimation(SkeletonNode* sun);
// Across the sky from its side, a short rest, then again from a new height; the steps live on
// the cloud. Clouds 2 and 3 (tags 1001, 1002) starting from the left keep to their own bands.
void CloudAction(eng::Node* cloud);

}  // namespace teasky
