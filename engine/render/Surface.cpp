/*
 * Sets up a pixel buffer, owned or borrowed, and wraps it in a pixman image that drawing goes
 * through. Both constructors check the size and then call wrap(); a failure at either step leaves
 * pixman_ null, which makes empty() true and turns clear() and pixel() into no-ops.
 */
#include "engine/render/Surface.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Far above any window or canvas the game makes, and small enough that w * h * 4 fits an int.
constexpr int kMaxSide = 16384;

bool sane(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
}  // namespace

Surface::Surface(int width, int height) {
    if (!sane(width, height)) {
        log::error("surface: refusing size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    owned_.width = width;
    owned_.height = height;
    owned_.pixels.assign(static_cast<size_t>(width) * height, 0);
    wrap();
}

Surface::Surface(Image& borrowed) : image_(&borrowed) {
    if (!sane(borrowed.width, borrowed.height) ||
        borrowed.pixels.size() < static_cast<size_t>(borrowed.width) * borrowed.height) {
        log::error("surface: the image to draw into is empty or inconsistent (" + std::to_string(borrowed.width) +
                   " x " + std::to_string(borrowed.height) + ")");
        // Pointing back at the blank owned_ makes width() and height() report 0 and leaves the
        // caller's image untouched.
        image_ = &owned_;
        return;
    }
    wrap();
}

Surface::~Surface() {
    // Frees only pixman's wrapper; the pixels belong to owned_ or to the lender.
    if (pixman_) pixman_image_unref(pixman_);
}

void Surface::wrap() {
    pixman_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, image_->width, image_->height, image_->pixels.data(),
                                       image_->width * 4);
    if (!pixman_) {
        log::error("surface: pixman could not wrap the pixels");
        image_ = &owned_;
        owned_ = Image{};
    }
}

uint32_t Surface::premultiply(Color4B c) {
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
    // truncation gives 100.
    auto mul = [&](uint8_t v) { return (uint32_t(v) * c.a + 127) / 255; };
    return (uint32_t(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

void Surface::clear(Color4B color) {
    if (empty()) return;
    std::fill_n(image_->pixels.begin(), static_cast<size_t>(image_->width) * image_->height, premultiply(color));
}

uint32_t Surface::pixel(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= image_->width || y >= image_->height) return 0;
    return image_->at(x, y);
}

}  // namespace eng
