#pragma once
#include <string>
#include <vector>

#include "assets/generator/Canvas.h"

namespace pw::assets {

// Extra numbers a shape may take from its manifest line (`hole=`), already parsed.
struct ShapeOptions {
    std::vector<float> hole;  // frame: centre x, centre y (from the bottom left), width, height
    // Any shape: drawn only in this box (centre x, centre y from the bottom left, width,
    // height), which may reach past the picture's edges; the rest of the picture stays clear.
    std::vector<float> area;
};

// Where the name print goes, in picture pixels (x right, y down).
struct LabelSpot {
    float x = 0, y = 0;
    float maxWidth = 0;
};

// The shapes a picture can take. Each fills most of its w x h picture and leaves the rest
// transparent; "rect" covers it all (backgrounds).
const std::vector<std::string>& shapeNames();
bool isShape(const std::string& name);

// Draws `shape` over the whole canvas in `colour`; false (nothing drawn) for an unknown name.
bool drawShape(Canvas& canvas, const std::string& shape, Rgba colour, const ShapeOptions& options,
               LabelSpot& label);

}  // namespace pw::assets
