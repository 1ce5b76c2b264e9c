/*
 * Draws a manifest entry as an image with its name printed on it. readPictureRecipe checks the
 * entry's values and fills a PictureRecipe, which drawPicture then draws without checking again.
 * The shape is drawn first, because drawing it also yields the LabelSpot that printName needs to
 * place and shrink the text.
 */
#include "assets/generator/Picture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/text/TextRenderer.h"

namespace pw::assets {

// Both numbers must use up their whole text: "64x32" gives 64 and 32, while "64x32px" fails
// because stoi stops after two of four characters. w and h may already be overwritten when this
// returns false.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        std::string ws = text.substr(0, x), hs = text.substr(x + 1);
        w = std::stoi(ws, &a);
        h = std::stoi(hs, &b);
        if (a != ws.size() || b != hs.size()) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 4096 && h <= 4096;
}

// The recipe is reset first, so nothing from an earlier entry remains. After a failure it is
// partly filled and must not be drawn.
bool readPictureRecipe(const Entry& entry, PictureRecipe& out, std::string& why) {
    out = PictureRecipe{};
    if (!parseSize(entry.get("size"), out.width, out.height)) {
        why = "size=WxH (1 to 4096 each) is required, found '" + entry.get("size") + "'";
        return false;
    }
    out.shape = entry.get("shape", "roundrect");
    if (!isShape(out.shape)) {
        why = "unknown shape '" + out.shape + "'";
        return false;
    }
    std::string colour = entry.get("colour");
    if (colour.empty()) {
        out.colour = colourForName(entry.name);
    } else if (!parseColour(colour, out.colour)) {
        why = "colour must be #RRGGBB or #RRGGBBAA, found '" + colour + "'";
        return false;
    }
    // Just the exact word "no" turns the print off; other values leave it on.
    out.label = entry.get("label", "yes") != "no";
    for (const char* key : {"hole", "area"}) {
        if (!entry.has(key)) continue;
        const bool isArea = std::string(key) == "area";
        std::vector<float>& into = isArea ? out.options.area : out.options.hole;
        std::stringstream list(entry.get(key));
        std::string part;
        bool ok = true;
        // Stops at the first bad number. An empty item, as in "1,2,,4", makes stof throw and is
        // refused, while a comma after the fourth number adds no item. The finite test is needed
        // because stof accepts "nan" and "inf".
        while (ok && std::getline(list, part, ',')) {
            try {
                size_t used = 0;
                into.push_back(std::stof(part, &used));
                ok = used == part.size() && std::isfinite(into.back());
            } catch (...) {
                ok = false;
            }
        }
        // The area's width and height become a canvas size in drawPicture, so they are bounded
        // here; a hole has no such limit.
        if (!ok || into.size() != 4 || (isArea && (into[2] < 1 || into[3] < 1 || into[2] > 8192 || into[3] > 8192))) {
            why = std::string(key) + "=x,y,w,h takes four numbers" + (isArea ? " (w and h from 1 to 8192)" : "");
            return false;
        }
    }
    return true;
}

std::string displayName(const std::string& fileName) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    size_t dot = base.rfind('.');
    // The last dot counts, so "a.b.png" gives "a.b"; a name that starts with its sole dot stays
    // whole.
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

void printName(Canvas& canvas, const std::string& text, const LabelSpot& spot, Rgba under, eng::TextRenderer& renderer) {
    if (text.empty() || spot.maxWidth <= 0) return;
    eng::TextStyle style;
    style.fontPath = kLabelFont;
    bool dark = luminance(under) > 0.55f || under.a < 128;
    style.fillColor = dark ? eng::Color3B{30, 30, 40} : eng::Color3B{250, 250, 250};
    // A picture 60 high gets size 10, one of 96 or more gets 16, and one of 42 or less gets 7.
    float size = std::clamp(std::min(canvas.height() / 6.0f, 16.0f), 7.0f, 16.0f);
    style.fontSize = size;
    float width = renderer.measureWidth(style, text);
    if (width > spot.maxWidth && width > 0) {
        // Text 200 wide at size 16 with room for 100 is set at 8. Rounding down keeps it inside
        // the width, except where the floor of 6 takes over.
        style.fontSize = std::max(6.0f, std::floor(size * spot.maxWidth / width));
    }
    eng::Image label;
    if (!renderer.render(style, text, label) || label.empty()) return;
    int x = static_cast<int>(std::lround(spot.x - label.width / 2.0f));
    int y = static_cast<int>(std::lround(spot.y - label.height / 2.0f));
    canvas.over(label, x, y);
}

eng::Image drawPicture(const PictureRecipe& recipe, const std::string& labelText, eng::TextRenderer& text) {
    Canvas canvas(recipe.width, recipe.height);
    LabelSpot spot;
    const std::vector<float>& area = recipe.options.area;
    if (area.size() == 4) {
        // The shape is drawn in its own canvas of the area's size and laid in place.
        Canvas part(static_cast<int>(std::lround(area[2])), static_cast<int>(std::lround(area[3])));
        drawShape(part, recipe.shape, recipe.colour, recipe.options, spot);
        int left = static_cast<int>(std::lround(area[0] - area[2] / 2));
        // Turns a centre measured from the bottom into a top edge measured from the top: in a
        // picture 100 high, centre 30 and height 20 give 100 - 30 - 10 = 60.
        int top = static_cast<int>(std::lround(recipe.height - area[1] - area[3] / 2));
        canvas.over(part.image(), left, top);
        // The spot came back in the part's own pixels. It is moved into the picture's, then
        // clamped so that the name stays centred inside even when the box reaches past the edges.
        spot.x = std::clamp(spot.x + left, 0.0f, static_cast<float>(recipe.width));
        spot.y = std::clamp(spot.y + top, 0.0f, static_cast<float>(recipe.height));
        spot.maxWidth = std::min(spot.maxWidth, static_cast<float>(recipe.width));
    } else {
        drawShape(canvas, recipe.shape, recipe.colour, recipe.options, spot);
    }
    if (recipe.label) printName(canvas, labelText, spot, recipe.colour, text);
    return canvas.take();
}

}  // namespace pw::assets
