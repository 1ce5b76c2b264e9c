#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Texture.h"

namespace pw::assets {

// A straight (not premultiplied) colour.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The skin of the figures' body parts; the manifest's skin-coloured covers use it too (#f2c9a0),
// so that a cover lying on a figure shows no seam.
inline constexpr Rgba kSkinTone{242, 201, 160, 255};

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool parseColour(const std::string& text, Rgba& out);
// A colour of the name's own: the same name always gives the same colour, and neighbouring
// names in a family (tree1, tree2...) land far apart on the colour wheel.
Rgba colourForName(const std::string& name);
Rgba shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens
Rgba withAlpha(Rgba c, uint8_t a);
float luminance(Rgba c);

// Signed distance in pixels from a point of the picture (x right, y down, pixel centres at
// +0.5) to a shape's edge: negative inside.
using Distance = std::function<float(float x, float y)>;

// Drawing onto an eng::Image (premultiplied ARGB32), with antialiased edges.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    eng::Image& image() { return image_; }
    eng::Image take() { return std::move(image_); }

    // Fills the inside of `shape` with `fill` and a border of `border` pixels in a darker
    // shade, so that each part shows where it ends. Only the box (x0, y0)-(x1, y1) is visited.
    void fill(const Distance& shape, Rgba fill, float border = 2.5f);
    void fill(const Distance& shape, Rgba fill, float border, int x0, int y0, int x1, int y1);
    // A soft round spot fading from the centre outwards (particle textures).
    void glow(Rgba colour);
    // Composites a premultiplied picture with its top-left corner at (x, y), clipped.
    void over(const eng::Image& src, int x, int y);

private:
    void blend(uint32_t& dst, Rgba c, float coverage);
    eng::Image image_;
};

}  // namespace pw::assets
