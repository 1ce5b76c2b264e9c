#pragma once
#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/Manifest.h"
#include "assets/generator/Shapes.h"

namespace eng {
class TextRenderer;
}

namespace pw::assets {

// The font of the name print on every picture.
inline constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// How one picture looks, from its manifest line:
//     size=WxH  shape=NAME (roundrect)  colour=#RRGGBB[AA] (the name's own)  label=no  hole=x,y,w,h
struct PictureRecipe {
    int width = 0, height = 0;
    std::string shape = "roundrect";
    Rgba colour;
    bool label = true;
    ShapeOptions options;
};

bool parseSize(const std::string& text, int& w, int& h);
// False, with the reason in `why`, when a value is malformed or the shape is unknown.
bool readPictureRecipe(const Entry& entry, PictureRecipe& out, std::string& why);

// The name print: small, centred on `spot`, shrunk to fit its width, dark on light colours and
// light on dark ones. Clipped at the picture's edges.
void printName(Canvas& canvas, const std::string& text, const LabelSpot& spot, Rgba under, eng::TextRenderer& text_);

eng::Image drawPicture(const PictureRecipe& recipe, const std::string& labelText, eng::TextRenderer& text);

// "Mainscreen_Play.png" -> "Mainscreen_Play": what the picture shows of its own name.
std::string displayName(const std::string& fileName);

}  // namespace pw::assets
