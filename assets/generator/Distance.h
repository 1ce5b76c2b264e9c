/*
 * Gives the signed distance functions from which shapes are composed, along with a star outline
 * for sdPolygon. They are stateless and return pixels, negative inside, so that a shape can be
 * sampled at each pixel centre and its edge softened over one pixel.
 */
#pragma once
// Signed distances to simple figures, in picture pixels (x right, y down): negative inside.
// The shapes are built from these; exact on the edge, which is where antialiasing looks.
#include <algorithm>
#include <cmath>
#include <vector>

namespace pw::assets::distance {

struct Pt {
    float x, y;
};

constexpr float kPi = 3.14159265358979f;

// Outside, the distance is the length of the positive overshoots; inside, it is the nearer side as
// a negative number. For half sizes 10 and 5 around the origin, (13, 9) gives 5 and (8, 0) gives
// -2.
inline float sdBox(float px, float py, float cx, float cy, float hw, float hh) {
    float dx = std::fabs(px - cx) - hw, dy = std::fabs(py - cy) - hh;
    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

inline float sdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // The corner radius is taken off the box and added back as distance. Capping it at the half
    // sizes keeps the inner box from turning negative.
    r = std::min({r, hw, hh});
    return sdBox(px, py, cx, cy, hw - r, hh - r) - r;
}

// Not exact away from the edge, but exact enough on it for a one-pixel antialiased border.
inline float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    // A flat ellipse reports itself as far away, so nothing is painted for it.
    if (rx <= 0 || ry <= 0) return 1e9f;
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    float k = std::sqrt(nx * nx + ny * ny);
    // At the centre the gradient below would divide zero by zero.
    if (k == 0) return -std::min(rx, ry);
    float gx = nx / rx, gy = ny / ry;
    float grad = std::sqrt(gx * gx + gy * gy) / k;
    // The scaled radius error is divided by its gradient to get pixels. For radii 20 and 10, the
    // point (22, 0) has k = 1.1 and gradient 0.05, which gives 2.
    return (k - 1) / std::max(grad, 1e-6f);
}

inline float sdCapsule(float px, float py, Pt a, Pt b, float r) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = px - a.x, pay = py - a.y;
    float len2 = bax * bax + bay * bay;
    // Clamping to the segment makes the round ends; when both ends coincide, the shape is a circle
    // around a.
    float t = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = pax - bax * t, dy = pay - bay * t;
    return std::sqrt(dx * dx + dy * dy) - r;
}

inline float sdPolygon(float px, float py, const std::vector<Pt>& v) {
    float best = 1e18f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        // Even-odd crossing test. The strict comparison on both ends counts a shared corner once
        // and skips level edges, so ey is never 0 in the division.
        if ((v[i].y > py) != (v[j].y > py) && px < ex * (py - v[i].y) / ey + v[i].x) inside = !inside;
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
}

inline std::vector<Pt> starPoints(float cx, float cy, float rx, float ry, int points, float innerRatio) {
    std::vector<Pt> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, as y points down, and alternates outer and inner corners: 5 points
        // give 10 corners, 36 degrees apart.
        float a = -kPi / 2 + i * kPi / points;
        float k = (i % 2 == 0) ? 1.0f : innerRatio;
        v.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
    }
    return v;
}

}  // namespace pw::assets::distance
