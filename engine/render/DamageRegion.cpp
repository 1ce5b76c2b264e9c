#include "engine/render/DamageRegion.h"

#include <pixman.h>

#include <limits>

namespace eng {

namespace {
// Pixels the box around both adds to the pixels of the two.
int64_t waste(const CompositeBox& a, const CompositeBox& b) {
    return DamageRegion::areaOf(DamageRegion::unite(a, b)) - DamageRegion::areaOf(a) - DamageRegion::areaOf(b) +
           DamageRegion::areaOf(a.intersect(b));
}
}  // namespace

void DamageRegion::clear() {
    boxes_.clear();
    disjoint_.clear();
    disjointDone_ = true;
}

void DamageRegion::add(const CompositeBox& box) {
    if (box.empty()) return;
    disjointDone_ = false;
    CompositeBox grown = box;
    // A merged box may now be cheap to merge with boxes the smaller one was not: repeat.
    for (size_t i = 0; i < boxes_.size();) {
        if (waste(boxes_[i], grown) <= kCheapMerge) {
            grown = unite(boxes_[i], grown);
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_.push_back(grown);
    if (boxes_.size() <= kMaxBoxes) return;
    size_t bestI = 0, bestJ = 1;
    int64_t bestWaste = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < boxes_.size(); ++i)
        for (size_t j = i + 1; j < boxes_.size(); ++j)
            if (const int64_t w = waste(boxes_[i], boxes_[j]); w < bestWaste) {
                bestWaste = w;
                bestI = i;
                bestJ = j;
            }
    const CompositeBox merged = unite(boxes_[bestI], boxes_[bestJ]);
    // j > i: removing j first leaves i where it is.
    boxes_[bestJ] = boxes_.back();
    boxes_.pop_back();
    boxes_[bestI] = boxes_.back();
    boxes_.pop_back();
    add(merged);
}

const std::vector<CompositeBox>& DamageRegion::disjoint() const {
    if (disjointDone_) return disjoint_;
    disjointDone_ = true;
    disjoint_.clear();
    std::vector<pixman_box32_t> in;
    in.reserve(boxes_.size());
    for (const CompositeBox& b : boxes_) in.push_back({b.x0, b.y0, b.x1, b.y1});
    pixman_region32_t region;
    // pixman works out the union as bands of rows, each a run of boxes that do not touch.
    if (pixman_region32_init_rects(&region, in.data(), static_cast<int>(in.size()))) {
        int n = 0;
        const pixman_box32_t* out = pixman_region32_rectangles(&region, &n);
        for (int i = 0; i < n; ++i) disjoint_.push_back({out[i].x1, out[i].y1, out[i].x2, out[i].y2});
    } else {
        // Out of memory: one box around everything is still every pixel, once.
        CompositeBox all = boxes_.front();
        for (const CompositeBox& b : boxes_) all = unite(all, b);
        disjoint_.push_back(all);
    }
    pixman_region32_fini(&region);
    return disjoint_;
}

bool DamageRegion::intersects(const CompositeBox& box) const {
    for (const CompositeBox& b : boxes_)
        if (!b.intersect(box).empty()) return true;
    return false;
}

int64_t DamageRegion::area() const {
    int64_t sum = 0;
    for (const CompositeBox& b : disjoint()) sum += areaOf(b);
    return sum;
}

bool DamageRegion::covers(const CompositeBox& box) const {
    if (box.empty()) return true;
    int64_t inside = 0;
    for (const CompositeBox& b : disjoint()) inside += areaOf(b.intersect(box));
    // Disjoint boxes add up to all of `box` only if they fill it.
    return inside == areaOf(box);
}

}  // namespace eng
