#pragma once
#include <algorithm>
#include <cmath>

#include "engine/render/CompositeAffine.h"

namespace eng {

// A half-open box of whole target pixels: [x0, x1) x [y0, y1).
struct CompositeBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }

    CompositeBox intersect(const CompositeBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }

    // The pixels touched by a float box, clipped to `clip`. The float box is tested before any
    // conversion to int, so parking coordinates such as (1e9, 5e7) simply give an empty box.
    static CompositeBox covering(double minX, double minY, double maxX, double maxY, const CompositeBox& clip) {
        if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))) return {};
        if (maxX <= clip.x0 || minX >= clip.x1 || maxY <= clip.y0 || minY >= clip.y1) return {};
        CompositeBox b{static_cast<int>(std::floor(std::max(minX, double(clip.x0)))),
                       static_cast<int>(std::floor(std::max(minY, double(clip.y0)))),
                       static_cast<int>(std::ceil(std::min(maxX, double(clip.x1)))),
                       static_cast<int>(std::ceil(std::min(maxY, double(clip.y1))))};
        return b.intersect(clip);
    }

    static CompositeBox covering(const CompositePoint* pts, int n, const CompositeBox& clip) {
        if (n <= 0) return {};
        double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, pts[i].x); x1 = std::max(x1, pts[i].x);
            y0 = std::min(y0, pts[i].y); y1 = std::max(y1, pts[i].y);
        }
        return covering(x0, y0, x1, y1, clip);
    }
};

}  // namespace eng
