/*
 * Does the matrix work behind placing quads: composing and inverting maps, testing their linear
 * part against tolerances, and converting them to pixman's fixed point. The tests let a caller
 * recognise a simple placement, and snapped() then removes the leftover noise. invert() and
 * toPixman() can refuse a map, so their result must be checked before the output is used.
 */
#include "engine/render/CompositeAffine.h"

#include <cmath>

namespace eng {
namespace {
// Small enough not to show: over 4000 pixels an error of 1e-5 shifts the far edge by 0.04 pixel.
constexpr double kLinearEps = 1e-5;
// pixman_fixed_t is 16.16: stay clear of its end.
constexpr double kFixedLimit = 32000.0;

bool near(double v, double target) { return std::fabs(v - target) < kLinearEps; }
bool unitOrZero(double v) { return near(v, 0) || near(v, 1) || near(v, -1); }
// Ties always go up, so -0.5 becomes 0 and 0.5 becomes 1, still one pixel apart; std::round would
// give -1 and 1.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

// Order matters: translation(10, 0) times a scale of 2 has tx = 10, the reverse has tx = 20.
CompositeAffine CompositeAffine::operator*(const CompositeAffine& o) const {
    return {a * o.a + c * o.b,        b * o.a + d * o.b,
            a * o.c + c * o.d,        b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool CompositeAffine::finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
}

bool CompositeAffine::invert(CompositeAffine& out) const {
    if (!finite()) return false;
    double det = a * d - b * c;
    // The determinant of a uniform scale is its square, so scales below about 1e-6 are refused,
    // and `out` is then left as it was.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    double id = 1.0 / det;
    // A scale of 2 with tx = 10 inverts to a scale of 0.5 with tx = -5.
    out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    return out.finite();
}

bool CompositeAffine::linearIsIdentity() const { return near(a, 1) && near(b, 0) && near(c, 0) && near(d, 1); }

bool CompositeAffine::linearIsPermutation() const {
    if (!(unitOrZero(a) && unitOrZero(b) && unitOrZero(c) && unitOrZero(d))) return false;
    return near(std::fabs(a * d - b * c), 1);
}

// The linear entries are rounded too, so use this only once they are known to be near whole
// numbers: a scale of 0.4 would collapse to 0.
CompositeAffine CompositeAffine::snapped() const {
    return {std::round(a), std::round(b), std::round(c), std::round(d), roundHalfUp(tx), roundHalfUp(ty)};
}

bool CompositeAffine::nearlyEquals(const CompositeAffine& o) const {
    // Translations are compared loosely enough to absorb float noise from the scene, tightly
    // enough that two different texture placements never merge.
    return std::fabs(a - o.a) < 1e-4 && std::fabs(b - o.b) < 1e-4 && std::fabs(c - o.c) < 1e-4 &&
           std::fabs(d - o.d) < 1e-4 && std::fabs(tx - o.tx) < 1e-2 && std::fabs(ty - o.ty) < 1e-2;
}

bool CompositeAffine::toPixman(pixman_transform_t& out) const {
    const double v[6] = {a, b, c, d, tx, ty};
    // Checking all six entries before the first write leaves `out` untouched on failure.
    for (double e : v)
        if (!std::isfinite(e) || std::fabs(e) > kFixedLimit) return false;
    // pixman's matrix maps destination to source with rows (x, y, w).
    out.matrix[0][0] = pixman_double_to_fixed(a);
    out.matrix[0][1] = pixman_double_to_fixed(c);
    out.matrix[0][2] = pixman_double_to_fixed(tx);
    out.matrix[1][0] = pixman_double_to_fixed(b);
    out.matrix[1][1] = pixman_double_to_fixed(d);
    out.matrix[1][2] = pixman_double_to_fixed(ty);
    out.matrix[2][0] = 0;
    out.matrix[2][1] = 0;
    out.matrix[2][2] = pixman_fixed_1;
    return true;
}

}  // namespace eng
