/*
 * Hands out pixman views of rectangles in one pixel buffer and remembers them for reuse. region()
 * returns the stored entry for a rectangle or wraps the pixels anew, recycling a slot once the
 * table is full. opaque() scans a region's alpha and caches the answer per content version. The
 * views point into the caller's buffer, which must therefore outlive them.
 */
#include "engine/render/CompositePicture.h"

#include "engine/base/Log.h"

namespace eng {
namespace {
// Enough for every region of a busy atlas; beyond it the oldest view is recycled.
constexpr size_t kMaxRegions = 64;

pixman_image_t* view(const uint32_t* base, int stride, int x, int y, int w, int h) {
    // pixman never writes through a source image; the cast only satisfies its signature.
    auto* p = const_cast<uint32_t*>(base + static_cast<size_t>(y) * stride + x);
    // pixman takes its stride in bytes, while `stride` counts pixels of four bytes.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, p, stride * 4);
}
}  // namespace

CompositePicture::CompositePicture(const uint32_t* pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height) {
    regions_.reserve(kMaxRegions);  // never reallocates, so handed-out regions stay put
}

CompositePicture::~CompositePicture() { release(); }

// Pointers obtained from region() are invalid after this.
void CompositePicture::release() {
    for (Region& r : regions_) {
        if (r.plain) pixman_image_unref(r.plain);
        if (r.mapped) pixman_image_unref(r.mapped);
    }
    regions_.clear();
}

bool CompositePicture::opaque(const Region& r, uint64_t version) const {
    // A negative value means not scanned yet; a changed version forces a new scan, so callers must
    // pass a new one whenever the pixels change.
    if (r.opaque >= 0 && r.opaqueAt == version) return r.opaque == 1;
    bool all = pixels_ != nullptr;
    for (int y = 0; all && y < r.h; ++y) {
        const uint32_t* row = pixels_ + static_cast<size_t>(r.y + y) * width_ + r.x;
        uint32_t acc = 0xff000000u;
        // The AND keeps alpha at 0xff only if each pixel of the row has it; a single 0xfe clears a
        // bit for good.
        for (int x = 0; x < r.w; ++x) acc &= row[x];
        all = (acc >> 24) == 0xff;
    }
    r.opaque = all ? 1 : 0;
    r.opaqueAt = version;
    return all;
}

const CompositePicture::Region* CompositePicture::region(int x, int y, int w, int h) {
    if (!pixels_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return nullptr;
    // Only an exact match is reused; overlapping rectangles get entries of their own.
    for (const Region& r : regions_)
        if (r.x == x && r.y == y && r.w == w && r.h == h) return &r;

    // Two images over the same pixels, because pixman stores settings such as repeat in the image:
    // changing `mapped` leaves `plain` alone.
    Region fresh{x, y, w, h, view(pixels_, width_, x, y, w, h), view(pixels_, width_, x, y, w, h)};
    if (!fresh.plain || !fresh.mapped) {
        if (fresh.plain) pixman_image_unref(fresh.plain);
        if (fresh.mapped) pixman_image_unref(fresh.mapped);
        log::once(LogLevel::Error, "compositor: pixman could not wrap a texture region");
        return nullptr;
    }
    pixman_image_set_repeat(fresh.mapped, PIXMAN_REPEAT_NONE);
    if (regions_.size() < kMaxRegions) {
        regions_.push_back(fresh);
        return &regions_.back();
    }
    // Slots are recycled in turn, wrapping from 63 to 0. A pointer handed out earlier for this
    // slot will describe the new rectangle, so do not hold one across further region() calls.
    Region& slot = regions_[nextEvict_];
    nextEvict_ = (nextEvict_ + 1) % kMaxRegions;
    pixman_image_unref(slot.plain);
    pixman_image_unref(slot.mapped);
    slot = fresh;
    return &slot;
}

}  // namespace eng
