#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// Everything that decides how a label's text looks. Sizes are in points, which are pixels.
struct TextStyle {
    std::string fontPath;
    float fontSize = 12;
    // A zero side means "fit the text" on that axis. A non-zero width also wraps the text.
    Size dimensions{0, 0};
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    Color3B fillColor{255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    // 0 = no outline. The outline grows the glyphs outward and is drawn under the fill.
    float outlineWidth = 0;
};

}  // namespace eng
