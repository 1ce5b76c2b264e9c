// The compositor's band path: a trail's triangles drawn through one coverage mask.
#include <algorithm>

#include "engine/render/BandFill.h"
#include "engine/render/Compositor.h"

namespace eng {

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
    if (group_.empty()) return;

    const int w = box.width(), h = box.height();
    pixman_image_t* coverage = scratch_.coverage(w, h);
    pixman_image_t* colour = scratch_.colour(w, h);
    if (!coverage || !colour) return;
    uint32_t* block = scratch_.colourData();
    const CompositeAffine fromBlock = CompositeAffine::translation(box.x0, box.y0);
    for (const Triangle& k : group_) {
        CompositePoint local[3];
        for (int j = 0; j < 3; ++j) local[j] = {k.pts[j].x - box.x0, k.pts[j].y - box.y0};
        scratch_.addConvex(local, 3, w, h);
        fillBandTriangle(local, k.toTexel * fromBlock, k.color, tex.image(), block, scratch_.colourStride(), w, h);
    }

    if (path == BlendPath::Generic) {
        Image& out = target.image();
        blendBlock(t.blend, scratch_.colourData(), scratch_.colourStride(), scratch_.coverageData(),
                   scratch_.coverageStride(), out.pixels.data() + static_cast<size_t>(box.y0) * out.width + box.x0,
                   out.width, w, h);
        return;
    }
    pixman_image_composite32(pixmanOperator(path), colour, coverage, target.pixmanImage(), 0, 0, 0, 0, box.x0, box.y0,
                             w, h);
}

}  // namespace eng
