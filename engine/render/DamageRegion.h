#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/CompositeBox.h"

namespace eng {

// The parts of a frame that must be drawn again: a few boxes of whole pixels. Boxes whose
// union wastes little (or that overlap much) are merged as they come; past kMaxBoxes the two
// whose union wastes least are merged, so however scattered the changes, drawing and uploading
// them costs a bounded number of boxes.
class DamageRegion {
public:
    static constexpr size_t kMaxBoxes = 32;
    // A union that adds at most this many pixels to its two boxes is cheaper than a box more.
    static constexpr int64_t kCheapMerge = 32 * 32;

    void clear();
    // Empty boxes are ignored.
    void add(const CompositeBox& box);
    bool empty() const { return boxes_.empty(); }
    // As merged; they may overlap (fine for uploading, where a pixel sent twice is harmless).
    const std::vector<CompositeBox>& boxes() const { return boxes_; }
    // The same pixels as disjoint boxes, for drawing, where a pixel blended twice would be wrong.
    const std::vector<CompositeBox>& disjoint() const;
    bool intersects(const CompositeBox& box) const;
    // Pixels in the region, each counted once.
    int64_t area() const;
    // Whether every pixel of `box` lies in the region.
    bool covers(const CompositeBox& box) const;

    static int64_t areaOf(const CompositeBox& b) { return b.empty() ? 0 : int64_t(b.width()) * b.height(); }
    static CompositeBox unite(const CompositeBox& a, const CompositeBox& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }

private:
    std::vector<CompositeBox> boxes_;
    mutable std::vector<CompositeBox> disjoint_;
    mutable bool disjointDone_ = true;
};

}  // namespace eng
