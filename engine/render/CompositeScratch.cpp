#include "engine/render/CompositeScratch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Surface.h"

namespace eng {
namespace {
pixman_image_t* solid(uint32_t* pixel) {
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, pixel, 4);
    if (img) pixman_image_set_repeat(img, PIXMAN_REPEAT_NORMAL);
    return img;
}

// One Sutherland-Hodgman pass: keeps the side where sign * (coord - edge) >= 0.
void clipAgainst(const std::vector<CompositePoint>& in, std::vector<CompositePoint>& out, bool alongX, double edge,
                 double sign) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const CompositePoint& p = in[i];
        const CompositePoint& q = in[(i + 1) % n];
        double dp = sign * ((alongX ? p.x : p.y) - edge);
        double dq = sign * ((alongX ? q.x : q.y) - edge);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            double t = dp / (dp - dq);
            // The cut lies on the edge by definition: computed, the coordinate would carry the
            // rounding of vertices far out (a picture 1e31 wide) and land anywhere.
            CompositePoint cut{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            (alongX ? cut.x : cut.y) = edge;
            out.push_back(cut);
        }
    }
}
}  // namespace

CompositeScratch::CompositeScratch() {
    opacityImage_ = solid(&opacityPixel_);
    tintImage_ = solid(&tintPixel_);
    if (tintImage_) pixman_image_set_component_alpha(tintImage_, 1);
    clipA_.reserve(16);
    clipB_.reserve(16);
    traps_.reserve(32);
}

CompositeScratch::~CompositeScratch() {
    for (pixman_image_t* img : {coverageImage_, colourImage_, opacityImage_, tintImage_})
        if (img) pixman_image_unref(img);
}

pixman_image_t* CompositeScratch::coverage(int w, int h, bool cleared) {
    if (w <= 0 || h <= 0) return nullptr;
    if (!coverageImage_ || w > coverageW_ || h > coverageH_) {
        if (coverageImage_) pixman_image_unref(coverageImage_);
        coverageW_ = std::max(w, coverageW_);
        coverageH_ = std::max(h, coverageH_);
        coverageStride_ = (coverageW_ + 3) & ~3;
        coverage_.assign(static_cast<size_t>(coverageStride_) * coverageH_, 0);
        coverageImage_ = pixman_image_create_bits(PIXMAN_a8, coverageW_, coverageH_,
                                                  reinterpret_cast<uint32_t*>(coverage_.data()), coverageStride_);
        if (!coverageImage_) {
            log::once(LogLevel::Error, "compositor: could not create the coverage mask");
            return nullptr;
        }
    }
    if (cleared)
        for (int y = 0; y < h; ++y) std::memset(coverage_.data() + static_cast<size_t>(y) * coverageStride_, 0, w);
    return coverageImage_;
}

void CompositeScratch::addConvex(const CompositePoint* pts, int n, int w, int h) {
    if (!coverageImage_ || n < 3) return;
    traps_.clear();
    trapezoids(pts, n, w, h, traps_);
    if (!traps_.empty())
        pixman_add_trapezoids(coverageImage_, 0, 0, static_cast<int>(traps_.size()), traps_.data());
}

void CompositeScratch::trapezoids(const CompositePoint* pts, int n, int w, int h, std::vector<pixman_trapezoid_t>& out) {
    if (n < 3) return;
    // A vertex at infinity or NaN covers nothing that can be said, and would turn the clipping
    // below into NaNs.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return;
    // Clip first: pixman's 16.16 fixed point cannot hold a vertex parked far off the target.
    clipA_.assign(pts, pts + n);
    clipAgainst(clipA_, clipB_, true, 0, 1);
    clipAgainst(clipB_, clipA_, true, w, -1);
    clipAgainst(clipA_, clipB_, false, 0, 1);
    clipAgainst(clipB_, clipA_, false, h, -1);
    if (clipA_.size() < 3) return;
    // Cutting an edge between far-apart vertices rounds: pull what lands a hair outside back in.
    for (CompositePoint& p : clipA_) {
        p.x = std::clamp(p.x, 0.0, static_cast<double>(w));
        p.y = std::clamp(p.y, 0.0, static_cast<double>(h));
    }
    // Fan into triangles, each split into two trapezoids at its middle vertex. (pixman's own
    // triangle entry point does the same split but allocates for it on every call.)
    for (size_t i = 1; i + 1 < clipA_.size(); ++i) addTriangle(clipA_[0], clipA_[i], clipA_[i + 1], out);
}

pixman_image_t* CompositeScratch::coverageBlock(int w, int h, bool cleared) {
    if (!coverage(w, h, cleared)) return nullptr;
    return pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(coverage_.data()), coverageStride_);
}

void CompositeScratch::addTriangle(CompositePoint a, CompositePoint b, CompositePoint c,
                                   std::vector<pixman_trapezoid_t>& out) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);
    auto fx = [](const CompositePoint& p) {
        return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
    };
    const pixman_line_fixed_t longEdge{fx(a), fx(c)};
    // Which side of the long edge the middle vertex lies on decides left and right.
    const double cross = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
    const bool middleOnRight = cross < 0;
    auto push = [&](const CompositePoint& top, const CompositePoint& bottom, const pixman_line_fixed_t& shortEdge) {
        if (!(bottom.y > top.y)) return;
        pixman_trapezoid_t t;
        t.top = pixman_double_to_fixed(top.y);
        t.bottom = pixman_double_to_fixed(bottom.y);
        t.left = middleOnRight ? longEdge : shortEdge;
        t.right = middleOnRight ? shortEdge : longEdge;
        out.push_back(t);
    };
    push(a, b, pixman_line_fixed_t{fx(a), fx(b)});
    push(b, c, pixman_line_fixed_t{fx(b), fx(c)});
}

pixman_image_t* CompositeScratch::colour(int w, int h, bool cleared) {
    if (w <= 0 || h <= 0) return nullptr;
    if (!colourImage_ || w > colourW_ || h > colourH_) {
        if (colourImage_) pixman_image_unref(colourImage_);
        colourW_ = std::max(w, colourW_);
        colourH_ = std::max(h, colourH_);
        colourStride_ = colourW_;
        colour_.assign(static_cast<size_t>(colourStride_) * colourH_, 0);
        colourImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, colourW_, colourH_, colour_.data(), colourStride_ * 4);
        if (!colourImage_) {
            log::once(LogLevel::Error, "compositor: could not create the colour scratch");
            return nullptr;
        }
    }
    if (cleared)
        for (int y = 0; y < h; ++y) std::fill_n(colour_.data() + static_cast<size_t>(y) * colourStride_, w, 0u);
    return colourImage_;
}

pixman_image_t* CompositeScratch::opacity(uint8_t alpha) {
    opacityPixel_ = uint32_t(alpha) << 24;
    return opacityImage_;
}

pixman_image_t* CompositeScratch::tint(Color3B color, uint8_t alpha) {
    tintPixel_ = Surface::premultiply({color.r, color.g, color.b, alpha});
    return tintImage_;
}

}  // namespace eng
