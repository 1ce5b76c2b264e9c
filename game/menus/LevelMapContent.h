#pragma once
// The pictures, name boards and moving decoration of the level screen's map. They only make
// the map look alive: none of them takes part in choosing a level.
namespace eng {
class Layer;
}

namespace levelmap {

// Level pictures, the five name boards with their localised labels, the bus, the cups, the
// swaying trees and the idling children, all added to `layer`.
void addContent(eng::Layer* layer);

inline constexpr char kFont[] = "fonts/cars.ttf";
inline constexpr float kFontSize = 25;
inline constexpr float kLabelWidth = 100;
inline constexpr float kLabelHeight = 150;
inline constexpr int kTreeZ = 2;
inline constexpr int kCupZ = 2;
inline constexpr int kCharacterZ = 1;
// Skeleton queues: this many idles, each picked at random, so the children never sync up.
inline constexpr int kIdleQueue = 1000;

}  // namespace levelmap
