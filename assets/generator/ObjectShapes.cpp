/*
 * Paints a named object onto a canvas from simple filled shapes. drawObjectShape sets a default
 * label spot and picks one painter by exact name; painters that take the label move it to where
 * their picture has room. Each fill gets a function that tells how far a point lies from an edge,
 * negative inside, so min joins shapes and max keeps their overlap. Later fills cover earlier
 * ones, which makes the order of the calls part of each drawing. Sizes are mostly fractions of the
 * canvas, with y growing downwards, so the same painter serves many picture sizes.
 */
#include "assets/generator/ObjectShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "assets/generator/Distance.h"

namespace pw::assets {

using namespace distance;

namespace {

constexpr Rgba kWhite{250, 250, 250, 255};
constexpr Rgba kDark{55, 55, 65, 255};

// Joins several shapes into one: a point is inside if it is inside at least one of them. The list
// must not be empty.
float minOf(std::initializer_list<float> v) { return std::min(v); }

void plate(Canvas& c, Rgba colour, float w, float h) {
    float cx = w / 2, cy = h / 2;
    // The radii stop one pixel short of the canvas edge: a picture 100 wide gets a radius of 49
    // round x = 50. The outline would otherwise be cut off.
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, cx - 1, cy - 1); }, shade(colour, 0.88f));
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, cx * 0.78f, cy * 0.74f); }, shade(colour, 1.08f), 1.5f);
}

// Upright: a cap and a nozzle on a round-shouldered body.
void bottle(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    float cx = w / 2;
    // The body runs from 0.29h to 0.99h and the cap from 0.17h to 0.33h, so they overlap and no
    // gap opens between them. The nozzle's base sits on the cap's top edge at 0.17h.
    c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, h * 0.64f, w * 0.46f, h * 0.35f, w * 0.22f); }, colour);
    c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, h * 0.25f, w * 0.2f, h * 0.08f, 3); }, kWhite);
    std::vector<Pt> nozzle = {{cx, 1}, {cx + w * 0.12f, h * 0.17f}, {cx - w * 0.12f, h * 0.17f}};
    c.fill([&](float x, float y) { return sdPolygon(x, y, nozzle); }, kWhite);
    // A lighter panel 0.6w wide, centred on the same point as the label, whose width of 0.55w
    // keeps the text inside it.
    c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, h * 0.66f, w * 0.3f, h * 0.14f, 4); }, shade(colour, 1.5f), 1.5f);
    label = {cx, h * 0.66f, w * 0.55f};
}

// Lying, the nozzle to the right: the hand holds it by the crimped end.
void tube(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    std::vector<Pt> body = {{w * 0.1f, h * 0.06f}, {w * 0.74f, h * 0.2f}, {w * 0.74f, h * 0.8f}, {w * 0.1f, h * 0.94f}};
    c.fill([&](float x, float y) { return sdPolygon(x, y, body); }, colour);
    // The crimp spans 0.02w to 0.12w and covers the body's left edge at 0.1w. On the other side
    // the neck begins at 0.74w, where the body ends, and the cap at 0.85w overlaps the neck by
    // 0.01w.
    c.fill([&](float x, float y) { return sdBox(x, y, w * 0.07f, h * 0.5f, w * 0.05f, h * 0.47f); }, shade(colour, 0.75f));
    c.fill([&](float x, float y) { return sdBox(x, y, w * 0.8f, h * 0.5f, w * 0.06f, h * 0.2f); }, kWhite);
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w * 0.92f, h * 0.5f, w * 0.07f, h * 0.11f, 2); }, kWhite);
    label = {w * 0.42f, h * 0.5f, w * 0.55f};
}

// A bandage roll seen end-on, with a loose end hanging down.
void roll(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    float cx = w / 2, cy = h * 0.45f, r = std::min(w, h) * 0.42f;
    // The loose end goes first: it starts at the height of the roll's centre, and the disc painted
    // next hides its upper part, so it seems to come from behind.
    c.fill([&](float x, float y) { return sdBox(x, y, cx + r * 0.55f, cy + r * 0.7f, r * 0.3f, r * 0.7f); }, colour);
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, r, r); }, colour);
    // Taking the absolute distance turns the filled ellipse into its outline; subtracting 1 gives
    // that line a pixel on either side.
    c.fill([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, r * 0.68f, r * 0.68f)) - 1; },
           shade(colour, 0.8f), 0);
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, r * 0.3f, r * 0.3f); }, shade(colour, 0.7f));
    label = {cx, cy + r * 0.5f, w * 0.8f};
}

// Layers of bandage wound round a leg.
void bandage(Canvas& c, Rgba colour, float w, float h) {
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, w * 0.12f); }, colour);
    // Five slanting seams divide the height into six layers. With h = 120 the first has y0 = 20
    // and runs from 24.8 at the left up to 15.2 at the right.
    for (int k = 1; k < 6; ++k) {
        float y0 = h * k / 6.0f;
        c.fill([&](float x, float y) { return sdCapsule(x, y, {w * 0.06f, y0 + h * 0.04f}, {w * 0.94f, y0 - h * 0.04f}, 1.2f); },
               shade(colour, 0.8f), 0);
    }
}

void plaster(Canvas& c, Rgba colour, float w, float h) {
    float cx = w / 2, cy = h / 2;
    // The corner radius equals the half height, which makes both ends of a wide plaster fully
    // round.
    c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, cy, cx - 1, cy - 1, cy - 1); }, colour);
    c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, cy, w * 0.16f, h * 0.32f, 3); }, shade(colour, 1.35f), 1.5f);
    // Two columns of holes on each side of the pad. The pad covers 0.34w to 0.66w, so the columns
    // at 0.24w and 0.76w stay clear of it.
    for (float fx : {0.15f, 0.24f, 0.76f, 0.85f})
        for (float fy : {0.38f, 0.62f})
            c.fill([&](float x, float y) { return sdEllipse(x, y, w * fx, h * fy, 1.6f, 1.6f); }, shade(colour, 0.7f), 0);
}

// A thorn pulled from a twig: a long spike from a broken base on the left.
void thorn(Canvas& c, Rgba colour, float w, float h) {
    std::vector<Pt> spike = {{w * 0.04f, h * 0.2f}, {w * 0.98f, h * 0.5f}, {w * 0.04f, h * 0.8f}};
    std::vector<Pt> side = {{w * 0.3f, h * 0.4f}, {w * 0.45f, h * 0.03f}, {w * 0.5f, h * 0.45f}};
    // Both polygons go into one fill so that the border follows their joint outline; two fills
    // would draw a border across the place where they meet.
    c.fill([&](float x, float y) { return std::min(sdPolygon(x, y, spike), sdPolygon(x, y, side)); }, colour, 1.5f);
}

// A scrape: a ragged red patch crossed by darker scratches.
void wound(Canvas& c, Rgba colour, float w, float h) {
    float cx = w / 2, cy = h / 2;
    c.fill([&](float x, float y) {
        // The sine pushes the edge in and out seven times round the patch. The factor must be a
        // whole number: the angle jumps from pi to -pi at the left, and only then do the two ends
        // of the wave meet there without a step.
        float a = std::atan2(y - cy, x - cx);
        return sdEllipse(x, y, cx, cy, cx * 0.9f, cy * 0.85f) + std::min(w, h) * 0.06f * std::sin(a * 7);
    }, colour, 1.5f);
    for (int k = 0; k < 3; ++k) {
        float y0 = h * (0.3f + 0.2f * k);
        c.fill([&](float x, float y) { return sdCapsule(x, y, {w * 0.2f, y0 + h * 0.1f}, {w * 0.8f, y0 - h * 0.1f}, 1.0f); },
               shade(colour, 0.6f), 0);
    }
}

// Back, seat and legs, seen from the front.
void chair(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    Rgba legs = shade(colour, 0.7f);
    // Legs come before the seat so that it covers their upper ends: they start at 0.55h and the
    // seat reaches down to 0.56h. The seat likewise overlaps the back, which ends at 0.43h.
    for (float fx : {0.14f, 0.86f})
        c.fill([&](float x, float y) { return sdBox(x, y, w * fx, h * 0.77f, w * 0.04f, h * 0.22f); }, legs);
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h * 0.8f, w * 0.34f, h * 0.015f); }, legs);
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w / 2, h * 0.22f, w * 0.4f, h * 0.21f, w * 0.08f); }, colour);
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w / 2, h * 0.49f, w * 0.49f, h * 0.07f, h * 0.03f); },
           shade(colour, 1.15f));
    label = {w / 2, h * 0.12f, w * 0.7f};
}

// Tweezers with their tips on the right edge, where a scene's tip marker is.
void tweezers(Canvas& c, Rgba colour, float w, float h, bool closed) {
    float r = std::max(2.0f, h * 0.08f);
    Pt joint{w * 0.06f, h * 0.5f};
    // The arm's end is round with radius r, so its centre is set back by r and one pixel to bring
    // the tip to w - 1. With h = 50, r is 4: open tips are centred at y = 10 and 40, closed ones
    // at 23 and 27, near enough for the arms to overlap.
    Pt upper{w - 1 - r, closed ? h * 0.46f : h * 0.12f + r}, lower{w - 1 - r, closed ? h * 0.54f : h * 0.88f - r};
    Pt upperBase{joint.x, h * 0.4f}, lowerBase{joint.x, h * 0.6f};
    c.fill([&](float x, float y) {
        return minOf({sdCapsule(x, y, upperBase, upper, r), sdCapsule(x, y, lowerBase, lower, r),
                      sdEllipse(x, y, joint.x + r, joint.y, r * 1.6f, h * 0.16f)});
    }, colour, 1.5f);
}

void lollipop(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    // The height limit on r leaves room for the stick under a squat picture's sweet. For 100 by
    // 200, r is 46 and cy is 48, so the disc begins two pixels from the top.
    float r = std::min(w * 0.46f, h * 0.3f), cx = w / 2, cy = r + 2;
    // The stick runs from just below the disc's centre to one pixel above the bottom edge: 49 to
    // 199 in a picture 200 high with cy = 48. Its upper part vanishes under the disc.
    c.fill([&](float x, float y) { return sdBox(x, y, cx, (cy + h) / 2, std::max(2.5f, w * 0.05f), (h - cy) / 2 - 1); }, kWhite);
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, r, r); }, colour);
    c.fill([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, r * 0.6f, r * 0.6f)) - r * 0.08f; },
           shade(colour, 1.4f), 0);
    c.fill([&](float x, float y) { return sdEllipse(x, y, cx, cy, r * 0.22f, r * 0.22f); }, shade(colour, 1.4f), 0);
    label = {cx, cy, r * 1.6f};
}

// Standing on its tail when the picture is tall, lying when it is wide.
void skateboard(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    // A square picture counts as lying.
    bool upright = h > w;
    float cx = w / 2, cy = h / 2;
    auto wheel = [&](float x0, float y0, float r) {
        c.fill([&](float x, float y) { return sdEllipse(x, y, x0, y0, r, r); }, kDark, 1.5f);
    };
    if (upright) {
        float hw = w * 0.3f;
        for (float fy : {0.2f, 0.8f}) {
            // Wheels are painted before the deck, which covers their inner edges. With w = 100 the
            // left one spans 5 to 23 and the deck begins at 20.
            wheel(cx - hw - w * 0.06f, h * fy, w * 0.09f);
            wheel(cx + hw + w * 0.06f, h * fy, w * 0.09f);
        }
        c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, cy, hw, cy - 1, hw); }, colour);
        label = {cx, cy, hw * 1.8f};
    } else {
        float hh = h * 0.1f;
        for (float fx : {0.25f, 0.75f}) wheel(w * fx, cy + hh + h * 0.1f, h * 0.08f);
        c.fill([&](float x, float y) { return sdRoundBox(x, y, cx, cy, cx - 1, hh, hh); }, colour);
        // The lying deck is only 0.2h thick, so the label goes above it, at 0.28h, where it may
        // use nearly the full width.
        label = {cx, cy - hh - h * 0.12f, w * 0.9f};
    }
}

// A cap seen from the side: a dome and a peak pointing right.
void cap(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    float base = h * 0.78f;
    // The peak starts under the dome, at 0.38w, and only the part right of the dome's edge at 0.8w
    // stands out from it. Painting it later would lay it across the dome.
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w * 0.68f, base - h * 0.04f, w * 0.3f, h * 0.07f, h * 0.06f); },
           shade(colour, 0.8f));
    c.fill([&](float x, float y) {
        // The max keeps only what lies above the base line and so cuts the ellipse to a dome. With
        // h = 100 the base is at 78 and the vertical radius is 68, which puts the top at 10.
        return std::max(sdEllipse(x, y, w * 0.42f, base, w * 0.38f, base - h * 0.1f), y - base);
    }, colour);
    c.fill([&](float x, float y) { return sdEllipse(x, y, w * 0.42f, h * 0.11f, w * 0.05f, h * 0.05f); }, shade(colour, 0.8f));
    label = {w * 0.42f, base * 0.6f, w * 0.6f};
}

void dress(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    // The points follow the outline in order, from the left strap across the neckline and down the
    // right side, and mirror each other about 0.5w. A moved point needs its partner moved too,
    // such as 0.34w and 0.66w at the waist.
    std::vector<Pt> body = {{w * 0.3f, h * 0.02f}, {w * 0.42f, h * 0.02f}, {w * 0.5f, h * 0.1f},
                            {w * 0.58f, h * 0.02f}, {w * 0.7f, h * 0.02f}, {w * 0.66f, h * 0.42f},
                            {w * 0.96f, h * 0.97f}, {w * 0.04f, h * 0.97f}, {w * 0.34f, h * 0.42f}};
    c.fill([&](float x, float y) { return sdPolygon(x, y, body); }, colour);
    // The belt is slightly wider than the waist, 0.33w to 0.67w, so that it covers the border
    // there.
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h * 0.43f, w * 0.17f, h * 0.03f); }, shade(colour, 0.7f), 0);
    label = {w / 2, h * 0.7f, w * 0.6f};
}

// A child's body without clothes' detail: neck, trunk, the left arm down, the right arm raised
// to hold something at the picture's right edge, legs and feet.
void body(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    float arm = w * 0.055f, leg = w * 0.065f;
    Rgba shoes = kDark;
    // Shoes go first so that the legs, which share their x positions, are painted over their tops.
    for (float fx : {0.407f, 0.593f})
        c.fill([&](float x, float y) { return sdEllipse(x, y, w * fx, h * 0.965f, w * 0.075f, h * 0.03f); }, shoes);
    c.fill([&](float x, float y) {
        // All the parts are joined in one fill, so no border shows at the shoulders or hips. The
        // legs start at 0.55h, inside the trunk, which ends at 0.59h; moving either one may open a
        // gap.
        return minOf({sdBox(x, y, w * 0.5f, h * 0.05f, w * 0.065f, h * 0.05f),
                      sdRoundBox(x, y, w * 0.5f, h * 0.31f, w * 0.2f, h * 0.28f, w * 0.08f),
                      sdCapsule(x, y, {w * 0.32f, h * 0.08f}, {w * 0.25f, h * 0.45f}, arm),
                      sdCapsule(x, y, {w * 0.68f, h * 0.08f}, {w * 0.94f - arm, h * 0.28f}, arm),
                      sdCapsule(x, y, {w * 0.407f, h * 0.55f}, {w * 0.407f, h * 0.93f}, leg),
                      sdCapsule(x, y, {w * 0.593f, h * 0.55f}, {w * 0.593f, h * 0.93f}, leg)});
    }, colour);
    label = {w / 2, h * 0.3f, w * 0.35f};
}

void camera(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    // The hump reaches down to 0.28h and the case, painted next, starts at 0.24h and hides its
    // lower edge.
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w * 0.4f, h * 0.18f, w * 0.14f, h * 0.1f, 3); }, shade(colour, 0.8f));
    c.fill([&](float x, float y) { return sdRoundBox(x, y, w / 2, h * 0.6f, w / 2 - 1, h * 0.36f, h * 0.12f); }, colour);
    float r = std::min(w, h) * 0.28f;
    c.fill([&](float x, float y) { return sdEllipse(x, y, w / 2, h * 0.6f, r, r); }, kDark);
    c.fill([&](float x, float y) { return sdEllipse(x, y, w / 2, h * 0.6f, r * 0.55f, r * 0.55f); }, {120, 170, 220, 255});
    c.fill([&](float x, float y) { return sdBox(x, y, w * 0.82f, h * 0.36f, w * 0.06f, h * 0.04f); }, kWhite, 0);
    // The lens ends at 0.88h at the lowest, so this spot lies below it.
    label = {w / 2, h * 0.92f, 0};
}

// Sky in the picture's colour, a sun, clouds, a swing frame and grass along the bottom.
void playground(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    // The sky fills the whole canvas, so it has to come first, and it takes no border that would
    // frame the scene.
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h / 2, w / 2, h / 2); }, colour, 0);
    float r = h * 0.08f;
    c.fill([&](float x, float y) { return sdEllipse(x, y, w * 0.86f, h * 0.14f, r, r); }, {255, 214, 80, 255}, 0);
    // Each triple is a centre in fractions of the canvas, then a scale that shrinks the puffs and
    // pulls the outer two towards the middle, so a smaller cloud keeps its shape.
    for (const auto& cloud : {std::array<float, 3>{0.18f, 0.14f, 1.0f}, {0.55f, 0.1f, 0.8f}}) {
        // Plain copies: a lambda may not capture structured bindings under every compiler.
        const float fx = cloud[0], fy = cloud[1], s = cloud[2];
        c.fill([&](float x, float y) {
            return minOf({sdEllipse(x, y, w * fx, h * fy, w * 0.07f * s, h * 0.045f * s),
                          sdEllipse(x, y, w * (fx + 0.05f * s), h * (fy + 0.02f), w * 0.06f * s, h * 0.035f * s),
                          sdEllipse(x, y, w * (fx - 0.05f * s), h * (fy + 0.02f), w * 0.05f * s, h * 0.03f * s)});
        }, kWhite, 0);
    }
    Rgba wood{141, 110, 99, 255};
    float post = w * 0.008f;
    // The frame's feet reach 0.68h, lower than the grass ever dips, so the grass painted
    // afterwards covers them and the frame seems to stand in it.
    c.fill([&](float x, float y) {
        return minOf({sdCapsule(x, y, {w * 0.06f, h * 0.3f}, {w * 0.04f, h * 0.68f}, post),
                      sdCapsule(x, y, {w * 0.22f, h * 0.3f}, {w * 0.24f, h * 0.68f}, post),
                      sdCapsule(x, y, {w * 0.05f, h * 0.3f}, {w * 0.23f, h * 0.3f}, post)});
    }, wood, 1.5f);
    c.fill([&](float x, float y) {
        // Subtracting y keeps only points below a wavy line, which makes one and a half waves
        // across the picture. With h = 400 the line swings between 246 and 266.
        float top = h * (0.64f + 0.025f * std::sin(x / w * 3 * kPi));
        return std::max(top - y, sdBox(x, y, w / 2, h / 2, w / 2, h / 2));
    }, {140, 197, 106, 255}, 0);
    label = {w / 2, h * 0.03f + 8, w * 0.5f};
}

// A doctor's room: wall in the picture's colour, a floor, a window and a red cross.
void room(Canvas& c, Rgba colour, float w, float h, LabelSpot& label) {
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h / 2, w / 2, h / 2); }, colour, 0);
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h * 0.86f, w / 2, h * 0.14f); }, {188, 160, 130, 255}, 0);
    // This strip straddles the line at 0.72h where wall and floor meet, so it must follow both.
    c.fill([&](float x, float y) { return sdBox(x, y, w / 2, h * 0.72f, w / 2, h * 0.006f); }, shade(colour, 0.7f), 0);
    // The wide border serves as the window's frame.
    c.fill([&](float x, float y) { return sdBox(x, y, w * 0.8f, h * 0.25f, w * 0.11f, h * 0.13f); }, {160, 210, 240, 255}, 6);
    c.fill([&](float x, float y) {
        // The second bar swaps the two half sizes of the first, which keeps the arms equal in a
        // picture of any proportions. At 800 by 600 the bars measure 24 by 72 and 72 by 24.
        return std::min(sdBox(x, y, w * 0.13f, h * 0.16f, w * 0.015f, h * 0.06f), sdBox(x, y, w * 0.13f, h * 0.16f, h * 0.06f, w * 0.015f));
    }, {229, 57, 53, 255}, 0);
    label = {w / 2, h * 0.03f + 8, w * 0.5f};
}

}  // namespace

// Has to be kept in step with the names drawObjectShape compares: one missing there would be
// offered here yet fail to draw. The list is built on the first call and the reference stays valid
// afterwards.
const std::vector<std::string>& objectShapeNames() {
    static const std::vector<std::string> names = {
        "skin", "plate", "bottle", "tube", "roll", "bandage", "plaster", "thorn", "wound", "chair",
        "tweezers", "tweezers_closed", "lollipop", "skateboard", "cap", "dress", "body", "camera",
        "playground", "room",
    };
    return names;
}

bool drawObjectShape(Canvas& c, const std::string& shape, Rgba colour, LabelSpot& label) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    label = {w / 2, h / 2, w * 0.8f};
    if (shape == "skin") {
        // No border: it lies over skin of the same colour and must not show where it ends.
        c.fill([&](float x, float y) { return sdEllipse(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1); }, colour, 0);
    } else if (shape == "plate") plate(c, colour, w, h);
    else if (shape == "bottle") bottle(c, colour, w, h, label);
    else if (shape == "tube") tube(c, colour, w, h, label);
    else if (shape == "roll") roll(c, colour, w, h, label);
    else if (shape == "bandage") bandage(c, colour, w, h);
    else if (shape == "plaster") plaster(c, colour, w, h);
    else if (shape == "thorn") thorn(c, colour, w, h);
    else if (shape == "wound") wound(c, colour, w, h);
    else if (shape == "chair") chair(c, colour, w, h, label);
    else if (shape == "tweezers" || shape == "tweezers_closed") tweezers(c, colour, w, h, shape == "tweezers_closed");
    else if (shape == "lollipop") lollipop(c, colour, w, h, label);
    else if (shape == "skateboard") skateboard(c, colour, w, h, label);
    else if (shape == "cap") cap(c, colour, w, h, label);
    else if (shape == "dress") dress(c, colour, w, h, label);
    else if (shape == "body") body(c, colour, w, h, label);
    else if (shape == "camera") camera(c, colour, w, h, label);
    else if (shape == "playground") playground(c, colour, w, h, label);
    else if (shape == "room") room(c, colour, w, h, label);
    else return false;
    return true;
}

}  // namespace pw::assets
