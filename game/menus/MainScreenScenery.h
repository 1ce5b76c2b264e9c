#pragma once
// The title screen's decoration: everything on it that only looks nice and never reacts.
#include "engine/base/Ref.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace eng {
class Layer;
class Random;
}  // namespace eng

namespace mainscreen {

// Both background pictures (covering both screens of the tall layer), the two sky particle
// systems, the twelve swaying trees, the bus, the canvas and the book.
void addScenery(eng::Layer& layer, eng::Random& random);

// The three girls, each over its silhouette copy, and the balloon boy, who leaves after
// kBalloonSeconds. A character whose files cannot be loaded is left out (logged).
void addCharacters(eng::Layer& layer, eng::Random& random);

// The sun, idling; null (logged) when its files cannot be loaded.
eng::RefPtr<SkeletonNode> addSun(eng::Layer& layer);

// The two paper planes in the sky.
void addPlanes(eng::Layer& layer);

// Characters are drawn a little narrower than their files.
inline constexpr float kNarrower = 0.85f;
inline constexpr int kIdleQueueLength = 1000;
inline constexpr double kBalloonSeconds = 5.5;

}  // namespace mainscreen
