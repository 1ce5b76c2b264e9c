#include "engine/skeleton/Curve.h"

#include <algorithm>

namespace eng {

namespace {
// One coordinate of a cubic bezier from (0,0) to (1,1) with inner control values p1, p2.
float cubic(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
}  // namespace

Curve Curve::stepped() {
    Curve c;
    c.kind_ = Kind::Stepped;
    return c;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind_ = Kind::Bezier;
    c.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
    c.cy1_ = cy1;
    c.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
    c.cy2_ = cy2;
    return c;
}

float Curve::apply(float fraction) const {
    float x = std::clamp(fraction, 0.0f, 1.0f);
    switch (kind_) {
        case Kind::Linear: return x;
        case Kind::Stepped: return x >= 1 ? 1.0f : 0.0f;
        case Kind::Bezier: break;
    }
    // With both control x values in [0, 1] the curve's x grows monotonically with t, so
    // bisection finds the t for this x; 24 halvings put it well below a float's precision
    // over a segment.
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (cubic(cx1_, cx2_, mid) < x) lo = mid;
        else hi = mid;
    }
    return cubic(cy1_, cy2_, (lo + hi) * 0.5f);
}

}  // namespace eng
