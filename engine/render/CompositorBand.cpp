// The compositor's band path: a trail's triangles drawn through one coverage mask.
#include <algorithm>
#include <cstring>

#include "engine/render/BandFill.h"
#include "engine/render/Compositor.h"

namespace eng {
namespace {
// Rows per composite call: a trail crossing the screen has a large bounding box but covers a
// thin part of it, so the mask is cleared and composited only within each band of rows'
// reach.
constexpr int kRowsPerCall = 8;
}  // namespace

void Compositor::drawBand(const DrawTriangles& t, Surface& target, const CompositeAffine& toTarget) {
    const Texture& tex = *t.texture;
    const BlendPath path = classifyBlend(t.blend);
    const CompositeBox clip{0, 0, target.width(), target.height()};
    const size_t n = t.vertices.size() / 3 * 3;

    group_.clear();
    Triangle tri;
    CompositeBox box;
    for (size_t i = 0; i < n; i += 3) {
        if (!makeTriangle(t.vertices.data() + i, toTarget, clip, tri)) continue;
        if (tri.color.a == 0 && transparentSourceIsNoop(path)) continue;
        if (group_.empty()) {
            box = tri.box;
        } else {
            box.x0 = std::min(box.x0, tri.box.x0);
            box.y0 = std::min(box.y0, tri.box.y0);
            box.x1 = std::max(box.x1, tri.box.x1);
            box.y1 = std::max(box.y1, tri.box.y1);
        }
        group_.push_back(tri);
    }
    if (group_.empty() || outsideClip(box)) return;

    const int w = box.width(), h = box.height();
    pixman_image_t* coverage = scratch_.coverage(w, h, false);
    pixman_image_t* colour = scratch_.colour(w, h, false);
    if (!coverage || !colour) return;

    // Each band of rows reaches as far as the triangles' boxes that cross it.
    const int bands = (h + kRowsPerCall - 1) / kRowsPerCall;
    reach_.assign(static_cast<size_t>(bands), CompositeBox{w, 0, 0, 0});
    for (const Triangle& k : group_) {
        const int y0 = k.box.y0 - box.y0, y1 = k.box.y1 - box.y0;
        for (int b = y0 / kRowsPerCall; b <= (y1 - 1) / kRowsPerCall; ++b) {
            CompositeBox& r = reach_[static_cast<size_t>(b)];
            r.x0 = std::min(r.x0, k.box.x0 - box.x0);
            r.x1 = std::max(r.x1, k.box.x1 - box.x0);
        }
    }
    uint8_t* mask = scratch_.coverageData();
    uint32_t* block = scratch_.colourData();
    const size_t maskStride = static_cast<size_t>(scratch_.coverageStride());
    const size_t blockStride = static_cast<size_t>(scratch_.colourStride());
    for (int b = 0; b < bands; ++b) {
        const CompositeBox& r = reach_[static_cast<size_t>(b)];
        if (r.x1 <= r.x0) continue;
        for (int y = b * kRowsPerCall; y < std::min(h, (b + 1) * kRowsPerCall); ++y) {
            std::memset(mask + y * maskStride + r.x0, 0, static_cast<size_t>(r.x1 - r.x0));
            std::fill_n(block + y * blockStride + r.x0, r.x1 - r.x0, 0u);
        }
    }

    const CompositeAffine fromBlock = CompositeAffine::translation(box.x0, box.y0);
    for (const Triangle& k : group_) {
        CompositePoint local[3];
        for (int j = 0; j < 3; ++j) local[j] = {k.pts[j].x - box.x0, k.pts[j].y - box.y0};
        // pixman's coverage sums exactly across a shared edge: the band shows no seam.
        scratch_.addConvex(local, 3, w, h);
        fillBandTriangle(local, k.toTexel * fromBlock, k.color, tex.image(), block, scratch_.colourStride(), w, h);
    }

    for (int b = 0; b < bands; ++b) {
        const CompositeBox& r = reach_[static_cast<size_t>(b)];
        if (r.x1 <= r.x0) continue;
        const int y = b * kRowsPerCall, rows = std::min(h - y, kRowsPerCall), cols = r.x1 - r.x0;
        if (path == BlendPath::Generic) {
            blendInto(t.blend, block + y * blockStride + r.x0, scratch_.colourStride(), mask + y * maskStride + r.x0,
                      scratch_.coverageStride(), target,
                      {box.x0 + r.x0, box.y0 + y, box.x0 + r.x0 + cols, box.y0 + y + rows});
        } else {
            pixman_image_composite32(pixmanOperator(path), colour, coverage, target.pixmanImage(), r.x0, y, r.x0, y,
                                     box.x0 + r.x0, box.y0 + y, cols, rows);
        }
    }
}

}  // namespace eng
