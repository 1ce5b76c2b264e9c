#pragma once
#include <cstdint>
#include <pixman.h>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/CompositeAffine.h"

namespace eng {

// The compositor's reusable working images: an a8 coverage mask, a colour block and the two
// 1x1 repeating masks whose single pixel is rewritten per draw (pixman reads a 1x1 repeating
// image as a solid colour, so opacity and tint need no new image each time). Buffers only
// ever grow, to the largest block asked for, so a steady frame allocates nothing.
class CompositeScratch {
public:
    CompositeScratch();
    ~CompositeScratch();
    CompositeScratch(const CompositeScratch&) = delete;
    CompositeScratch& operator=(const CompositeScratch&) = delete;

    // An a8 mask whose top-left w x h block is cleared (left as it is when `cleared` is false,
    // for a caller that clears only what it uses). Null if it cannot be allocated.
    pixman_image_t* coverage(int w, int h, bool cleared = true);
    uint8_t* coverageData() { return coverage_.data(); }
    const uint8_t* coverageData() const { return coverage_.data(); }
    int coverageStride() const { return coverageStride_; }
    // Adds a convex polygon (pixels, relative to the mask's corner) clipped to w x h.
    void addConvex(const CompositePoint* pts, int n, int w, int h);
    // The trapezoids addConvex rasterizes for that polygon, appended to `out`.
    void trapezoids(const CompositePoint* pts, int n, int w, int h, std::vector<pixman_trapezoid_t>& out);
    // An a8 mask of exactly w x h over the coverage buffer (cleared unless `cleared` is
    // false), for a block written or rasterized alone; the caller unrefs it. Null if it
    // cannot be made.
    pixman_image_t* coverageBlock(int w, int h, bool cleared = true);

    // A colour block whose top-left w x h block is cleared (transparent), or left as it is
    // when `cleared` is false. Null if it cannot be allocated.
    pixman_image_t* colour(int w, int h, bool cleared = true);
    const uint32_t* colourData() const { return colour_.data(); }
    // For filling the block pixel by pixel.
    uint32_t* colourData() { return colour_.data(); }
    int colourStride() const { return colourStride_; }

    // A solid mask of the given alpha.
    pixman_image_t* opacity(uint8_t alpha);
    // True, with its alpha, when `mask` is that solid mask.
    bool isOpacity(const pixman_image_t* mask, uint8_t& alpha) const {
        alpha = static_cast<uint8_t>(opacityPixel_ >> 24);
        return mask && mask == opacityImage_;
    }
    // A solid component-alpha mask: per channel colour * alpha, alpha in the alpha channel.
    pixman_image_t* tint(Color3B color, uint8_t alpha);

private:
    void addTriangle(CompositePoint a, CompositePoint b, CompositePoint c, std::vector<pixman_trapezoid_t>& out);

    std::vector<uint8_t> coverage_;
    int coverageStride_ = 0, coverageW_ = 0, coverageH_ = 0;
    pixman_image_t* coverageImage_ = nullptr;

    std::vector<uint32_t> colour_;
    int colourStride_ = 0, colourW_ = 0, colourH_ = 0;
    pixman_image_t* colourImage_ = nullptr;

    uint32_t opacityPixel_ = 0xff000000u;
    uint32_t tintPixel_ = 0xffffffffu;
    pixman_image_t* opacityImage_ = nullptr;
    pixman_image_t* tintImage_ = nullptr;

    std::vector<CompositePoint> clipA_, clipB_;
    std::vector<pixman_trapezoid_t> traps_;
};

}  // namespace eng
