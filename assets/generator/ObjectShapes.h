#pragma once
// Shapes of things a scene shows as themselves: tools of a treatment, clothes and toys of a
// dress-up, and whole backgrounds. Screenshots of a scene read as what it is about only when
// a bottle looks like a bottle, so these are drawn as simple pictures of the thing.
#include <string>
#include <vector>

#include "assets/generator/Canvas.h"
#include "assets/generator/Shapes.h"

namespace pw::assets {

const std::vector<std::string>& objectShapeNames();

// Draws one of objectShapeNames() over the whole canvas; false (nothing drawn) for any other.
bool drawObjectShape(Canvas& canvas, const std::string& shape, Rgba colour, LabelSpot& label);

}  // namespace pw::assets
