/*
 * Shrinks a label's font by the ratio of the wanted width to the drawn one, leaving it alone when
 * the text already fits.
 */
#include "game/toolkit/skeleton/LabelFit.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

float fittedFontSize(float fontSize, float renderedWidth, float targetWidth) {
    if (!(renderedWidth > 0) || !std::isfinite(renderedWidth)) return fontSize;  // nothing drawn: it fits
    // The negated test also catches NaN.
    if (!(targetWidth > 0) || !std::isfinite(targetWidth)) {
        eng::log::warn("wrapText: target width " + std::to_string(targetWidth) + " is not a positive width");
        return fontSize;
    }
    // Multiplying first keeps whole ratios exact (40 x 300 / 500 is 24, not 23.999...).
    double size = std::trunc(double(fontSize) * double(targetWidth) / double(renderedWidth));
    // Size 20 drawn 100 wide for a target of 150 gives 30, so 20 is kept.
    return size < fontSize ? float(size) : fontSize;
}

void wrapText(eng::Label& label, eng::Size size) {
    float current = label.getFontSize();
    float fitted = fittedFontSize(current, label.getRenderedWidth(), size.width);
    if (fitted < current) label.setFontSize(fitted);
}
