#pragma once
#include <cstddef>
#include <cstdint>
#include <pixman.h>
#include <vector>

namespace eng {

// pixman views over one block of premultiplied pixels that someone else owns (a texture's
// image or a tinted copy). A view per sub-rectangle lets an atlas region be sampled with
// REPEAT_NONE, so rotated or scaled drawing fades out at the region's own edge instead of
// pulling in its neighbours. Views are cached: the per-frame path creates no pixman images.
class CompositePicture {
public:
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
        pixman_image_t* plain = nullptr;   // never transformed: the identity fast path
        pixman_image_t* mapped = nullptr;  // transform and filter set per draw
        // Whether every pixel of the region is opaque, found at pixel version `opaqueAt`
        // (-1: not looked at yet). Kept per region: an atlas page is rarely opaque as a whole.
        mutable int8_t opaque = -1;
        mutable uint64_t opaqueAt = 0;
    };

    CompositePicture() = default;
    CompositePicture(const uint32_t* pixels, int width, int height);
    ~CompositePicture();
    CompositePicture(const CompositePicture&) = delete;
    CompositePicture& operator=(const CompositePicture&) = delete;

    bool wraps(const uint32_t* pixels, int width, int height) const {
        return pixels_ == pixels && width_ == width && height_ == height;
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // The view of [x, x+w) x [y, y+h), which must lie inside the picture. Null if pixman fails.
    const Region* region(int x, int y, int w, int h);
    // Every pixel of `r` opaque, at pixel version `version` (looked at once per version).
    bool opaque(const Region& r, uint64_t version) const;

private:
    void release();

    const uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<Region> regions_;
    size_t nextEvict_ = 0;
};

}  // namespace eng
