#pragma once
#include <pixman.h>

#include "engine/base/Geometry.h"

namespace eng {

struct CompositePoint {
    double x = 0, y = 0;
};

// The compositor's affine map, in double: the float chain from the scene is widened once so
// that products of window scale, node transforms and texture mapping do not pile up rounding
// before we decide whether a quad is a plain integer translation.
// x' = a*x + c*y + tx, y' = b*x + d*y + ty (the same layout as AffineTransform).
struct CompositeAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static CompositeAffine from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
    static CompositeAffine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    CompositePoint apply(CompositePoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): apply o first, then this.
    CompositeAffine operator*(const CompositeAffine& o) const;

    bool finite() const;
    // False when the map is singular (a zero scale) or not finite.
    bool invert(CompositeAffine& out) const;

    bool linearIsIdentity() const;
    // Only quarter turns and mirrors: every entry is 0 or +-1. Such a map hits pixel centres
    // exactly once its translation is whole, so nearest sampling is lossless.
    bool linearIsPermutation() const;
    // Translation rounded to whole pixels (the snap used for unscaled, unrotated quads).
    CompositeAffine snapped() const;

    bool nearlyEquals(const CompositeAffine& o) const;

    // Fails when an entry does not fit pixman's 16.16 fixed point.
    bool toPixman(pixman_transform_t& out) const;
};

}  // namespace eng
