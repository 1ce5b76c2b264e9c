#pragma once
// Shrinks a text label's font so that its text fits a width.
#include "engine/base/Geometry.h"

namespace eng {
class Label;
}

// The font size that fits text `renderedWidth` wide at `fontSize` into `targetWidth`: scaled
// in proportion and truncated to a whole number. Never larger than `fontSize`; unchanged when
// either width is not a positive number.
float fittedFontSize(float fontSize, float renderedWidth, float targetWidth);

// Fits the label's current text to `size`.width by shrinking its font size in one pass (the
// text is not measured again afterwards); never enlarges it.
void wrapText(eng::Label& label, eng::Size size);
