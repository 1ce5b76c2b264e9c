/*
 * Resamples a picture to a new size by wrapping both pixel buffers as pixman images and
 * compositing one onto the other through a scaling transform, after bad input and equal sizes have
 * been dealt with.
 */
#include "engine/render/FrameScale.h"

#include <pixman.h>

#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {
// The same bound a surface keeps.
constexpr int kMaxSide = 16384;
}  // namespace

Image scaledFrame(const Image& frame, int width, int height) {
    Image out;
    if (frame.empty() || frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) {
        log::error("frame scale: the frame is empty or inconsistent");
        return out;
    }
    // The upper bound also keeps the row stride, width * 4, within 65536 bytes.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log::error("frame scale: refusing size " + std::to_string(width) + " x " + std::to_string(height));
        return out;
    }
    if (width == frame.width && height == frame.height) return frame;
    out.width = width;
    out.height = height;
    // Left unset: the padded source covers every target pixel.
    out.pixels.resize(static_cast<size_t>(width) * height);

    // pixman takes a writable pointer, but the source is only read. Both images borrow their
    // pixels, so releasing them frees no picture data.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width, frame.height,
                                                   const_cast<uint32_t*>(frame.pixels.data()), frame.width * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, out.pixels.data(), width * 4);
    if (!src || !dst) {
        log::error("frame scale: pixman could not wrap the pictures");
        if (src) pixman_image_unref(src);
        if (dst) pixman_image_unref(dst);
        return Image{};
    }
    // Target pixel -> frame pixel; pixman samples at pixel centres, so the two grids line up
    // at their outer edges.
    pixman_transform_t m;
    // Doubling a width of 100 gives a factor of 0.5: the first target centre, 0.5, reads the frame
    // at 0.25 and the last, 199.5, at 99.75.
    pixman_transform_init_scale(&m, pixman_double_to_fixed(double(frame.width) / width),
                                pixman_double_to_fixed(double(frame.height) / height));
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // A sample at 0.25 also blends in the neighbour left of the frame; without padding that would
    // be transparent and the border would fade.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

}  // namespace eng
