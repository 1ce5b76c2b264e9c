#pragma once
// Where scenario commands addressed to a picture touch: which of the sprites showing it is
// meant, the part of its box the finger can reach, and the path of a rub over that box.
// Scripts written this way keep working when a real asset pack changes a picture's size.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Node;
class Sprite;

// The box of the node's content rect in world (design) points: every parent's transform
// included, axis-aligned.
Rect worldBoundingBox(const Node& node);

// Drawn at all: the node and each of its parents visible, and the node's own opacity above
// zero (opacity does not cascade).
bool isShownOnScreen(const Node& node);

// The part of `box` inside the screen (0, 0)..(screen); empty (zero size) when it lies outside.
// Edges count as inside, so a zero-size box on the screen stays a point.
bool clipToScreen(const Rect& box, Size screen, Rect& clipped);

struct PictureChoice {
    Sprite* sprite = nullptr;  // null when no candidate lies on the screen
    Rect box;                  // its world box, clipped to the screen
};

// Picks among `inDrawingOrder` (the sprites showing one picture, in the order they are drawn):
// first the ones a child can see (shown, with a box of some area on the screen), then the ones
// that are merely on the screen (hidden, transparent or collapsed: hit tests still find them);
// within each group the one drawn last, on top, as a finger would meet it.
PictureChoice choosePicture(const std::vector<Sprite*>& inDrawingOrder, Size screen);

// The point at fractions `within` of `box` (0 0 its bottom-left corner, 1 1 its top-right),
// moved by `by` and kept on the screen.
Vec2 pointInBox(const Rect& box, Vec2 within, Vec2 by, Size screen);

// `count` points rubbing back and forth over `box`: horizontal strokes alternately left to
// right and right to left, from the top edge down to the bottom edge, joined at the sides, with
// the points spread evenly along that path from its top-left corner to its end. The number of
// strokes makes the gap between strokes about the gap between points, so that the points cover
// the box evenly. One stroke along the middle when the box has no height; a box without width
// is rubbed up and down.
std::vector<Vec2> rubPath(const Rect& box, int count);

}  // namespace eng
