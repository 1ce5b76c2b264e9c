/*
 * Draws a named shape by handing Canvas::fill a distance function that is negative inside the
 * outline, and reports where a name fits on it. The smaller of two distances joins two forms, the
 * larger keeps their overlap, and a negated one cuts a hole. Names without a branch in drawShape
 * go on to drawObjectShape, so shapeNames joins both lists and isShape accepts either kind.
 */
#include "assets/generator/Shapes.h"

#include <algorithm>
#include <cmath>

#include "assets/generator/Distance.h"
#include "assets/generator/ObjectShapes.h"

namespace pw::assets {

using namespace distance;

// A name added to the list here needs a branch in drawShape too, or it falls through to the object
// shapes and may draw nothing.
const std::vector<std::string>& shapeNames() {
    static const std::vector<std::string> names = {
        "rect", "roundrect", "pill", "ellipse", "ring", "star", "triangle", "diamond", "arrow",
        "hand", "tree", "cloud", "hill", "frame", "rays", "glow",
    };
    static const std::vector<std::string> all = [] {
        std::vector<std::string> n = names;
        for (const std::string& o : objectShapeNames()) n.push_back(o);
        return n;
    }();
    return all;
}

bool isShape(const std::string& name) {
    const auto& n = shapeNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool drawShape(Canvas& c, const std::string& shape, Rgba colour, const ShapeOptions& options, LabelSpot& label) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float cx = w / 2, cy = h / 2;
    // The default spot, the middle with 90 percent of the width; branches below change it where
    // the shape leaves less room.
    label = {cx, cy, w * 0.9f};

    if (shape == "rect") {
        // The half sizes equal the centre, so the box ends exactly at the canvas edges. Other
        // outlines stop one pixel short, which leaves room for a soft edge.
        c.fill([&](float x, float y) { return sdBox(x, y, cx, cy, cx, cy); }, colour, 3.0f);
    } else if (shape == "roundrect" || shape == "pill") {
        // In a 200 x 80 picture the pill's radius is 40, which makes the ends full half circles,
        // and the rounded rectangle's is 16.
        float r = shape == "pill" ? std::min(w, h) / 2 : std::min(w, h) * 0.2f;
        c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, cy, cx - 1, cy - 1, r); }, colour);
        if (shape == "pill" && w > h) label.maxWidth = w - h * 0.6f;
    } else if (shape == "ellipse") {
        c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, cx - 1, cy - 1); }, colour);
        label.maxWidth = w * 0.7f;
    } else if (shape == "ring") {
        // The absolute distance to a middle ellipse, less t, gives a band 2t wide. At 100 x 100, t
        // is 9 and the middle radius 40, so the band runs from 31 to 49 and stays inside the
        // picture.
        float t = std::max(2.0f, std::min(w, h) * 0.09f);
        c.fill([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, cx - 1 - t, cy - 1 - t)) - t; },
               colour, 1.5f);
        label.maxWidth = w * 0.6f;
    } else if (shape == "star") {
        auto pts = starPoints(cx, cy * 1.05f, cx - 1, cy - 1, 5, 0.5f);
        c.fill([&](float x, float y) { return sdPolygon(x, y, pts); }, colour);
        label = {cx, cy * 1.1f, w * 0.45f};
    } else if (shape == "triangle") {
        std::vector<Pt> pts = {{cx, 1}, {w - 1, h - 1}, {1, h - 1}};
        c.fill([&](float x, float y) { return sdPolygon(x, y, pts); }, colour);
        label = {cx, h * 0.7f, w * 0.5f};
    } else if (shape == "diamond") {
        std::vector<Pt> pts = {{cx, 1}, {w - 1, cy}, {cx, h - 1}, {1, cy}};
        c.fill([&](float x, float y) { return sdPolygon(x, y, pts); }, colour);
        label.maxWidth = w * 0.55f;
    } else if (shape == "arrow") {
        // Points down: the hint bobs it onto its target from above.
        std::vector<Pt> head = {{w * 0.04f, h * 0.48f}, {w * 0.96f, h * 0.48f}, {cx, h - 1}};
        c.fill([&](float x, float y) {
            return std::min(sdBox(x, y, cx, h * 0.26f, w * 0.17f, h * 0.25f), sdPolygon(x, y, head));
        }, colour);
        label = {cx, h * 0.25f, w * 0.9f};
    } else if (shape == "hand") {
        // The fingertip is 50 pixels left of the centre: the travelling hint shifts the hand by
        // that much so that the tip, not the middle, lands on the target.
        float r = std::max(4.0f, h * 0.11f);
        // The capsule reaches r beyond its end point, so that point is set r to the right of the
        // fingertip. At 200 x 100, r is 11 and the point is at 61, which puts the tip at 50,
        // exactly 50 left of the centre.
        Pt tip{cx - 50 + r, cy};
        Pt knuckle{w * 0.62f, cy};
        float prx = w * 0.27f, pry = h * 0.36f, pcx = w * 0.7f, pcy = h * 0.55f;
        c.fill([&](float x, float y) {
            float finger = sdCapsule(x, y, tip, knuckle, r);
            float palm = sdEllipse(x, y, pcx, pcy, prx, pry);
            float thumb = sdCapsule(x, y, {w * 0.55f, h * 0.75f}, {w * 0.62f, h * 0.6f}, r * 0.9f);
            return std::min({finger, palm, thumb});
        }, colour);
        label = {pcx, pcy, prx * 1.8f};
    } else if (shape == "tree") {
        Rgba trunk = shade(colour, 0.55f);
        // The trunk goes first so that the crown, which reaches down to 0.71 of the height, covers
        // its upper end.
        c.fill([&](float x, float y) { return sdBox(x, y, cx, h * 0.8f, w * 0.08f, h * 0.2f - 1); }, trunk);
        c.fill([&](float x, float y) { return sdEllipse(x, y, cx, h * 0.36f, cx - 1, h * 0.35f); }, colour);
        label = {cx, h * 0.36f, w * 0.85f};
    } else if (shape == "cloud") {
        c.fill([&](float x, float y) {
            float a = sdEllipse(x, y, w * 0.3f, h * 0.6f, w * 0.22f, h * 0.3f);
            float b = sdEllipse(x, y, w * 0.52f, h * 0.42f, w * 0.27f, h * 0.38f);
            float d = sdEllipse(x, y, w * 0.74f, h * 0.6f, w * 0.22f, h * 0.3f);
            float base = sdRoundBox(x, y, cx, h * 0.72f, w * 0.4f, h * 0.16f, h * 0.15f);
            return std::min({a, b, d, base});
        }, colour);
        label = {cx, h * 0.62f, w * 0.7f};
    } else if (shape == "hill") {
        // Ground along the bottom of the picture under a gently waving horizon.
        c.fill([&](float x, float y) {
            // The horizon waves between 0.55 and 0.65 of the height, one and a half periods across
            // the width. Since y runs down, top - y is negative below it, and the larger distance
            // keeps the ground within the picture.
            float top = h * (0.6f + 0.05f * std::sin(x / w * 3 * kPi));
            return std::max(top - y, sdBox(x, y, cx, cy, cx, cy));
        }, colour, 3.0f);
        label = {cx, h * 0.8f, w * 0.9f};
    } else if (shape == "frame") {
        float hx = cx, hy = cy, hw = w * 0.3f, hh = h * 0.3f;
        if (options.hole.size() == 4) {
            hx = options.hole[0];
            // The hole is given from the bottom left while the canvas counts from the top: in a
            // picture 200 high, y = 50 becomes 150. Its width and height are halved because the
            // box takes half sizes.
            hy = h - options.hole[1];
            hw = options.hole[2] / 2;
            hh = options.hole[3] / 2;
        }
        c.fill([&](float x, float y) { return std::max(sdBox(x, y, cx, cy, cx, cy), -sdBox(x, y, hx, hy, hw, hh)); },
               colour, 3.0f);
        // Halfway between the top edge and the hole, but at least 12 pixels down so that the print
        // isn't cut off.
        label = {cx, std::max(12.0f, (hy - hh) / 2), w * 0.9f};
    } else if (shape == "rays") {
        float r = std::min(cx, cy) - 1;
        std::vector<std::vector<Pt>> wedges;
        for (int i = 0; i < 12; ++i) {
            // The wedges start 30 degrees apart and are 15 degrees wide, with equal gaps between
            // them. Turning the picture by 30 degrees therefore gives the same picture, which the
            // skeleton's glow motion relies on.
            float a = i * 2 * kPi / 12, half = kPi / 24;
            wedges.push_back({{cx, cy},
                              {cx + std::cos(a - half) * r, cy + std::sin(a - half) * r},
                              {cx + std::cos(a + half) * r, cy + std::sin(a + half) * r}});
        }
        c.fill([&](float x, float y) {
            float d = 1e9f;
            for (const auto& wedge : wedges) d = std::min(d, sdPolygon(x, y, wedge));
            return std::min(d, sdEllipse(x, y, cx, cy, r * 0.18f, r * 0.18f));
        }, colour, 1.5f);
        label.maxWidth = r * 0.5f;
    } else if (shape == "glow") {
        c.glow(colour);
        // A width of zero makes printName skip the name.
        label.maxWidth = 0;
    } else {
        return drawObjectShape(c, shape, colour, label);
    }
    return true;
}

}  // namespace pw::assets
