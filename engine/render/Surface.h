#pragma once
#include <cstdint>
#include <pixman.h>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace eng {

// A drawing target: premultiplied ARGB32 pixels, rows top to bottom, wrapped for pixman.
// Either owns its pixels (the window's frame) or draws into an Image owned elsewhere (a
// render texture's picture, so drawn pixels need no copy to be shown). A borrowed image must
// outlive the surface and must not be resized while it is wrapped.
class Surface {
public:
    Surface(int width, int height);
    explicit Surface(Image& borrowed);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return image_->width; }
    int height() const { return image_->height; }
    bool empty() const { return pixman_ == nullptr; }

    // `color` is straight alpha; it is stored premultiplied.
    void clear(Color4B color);

    // Premultiplied ARGB; 0 outside the surface.
    uint32_t pixel(int x, int y) const;
    const Image& image() const { return *image_; }
    // For writing pixels directly; the size must stay as it is.
    Image& image() { return *image_; }
    pixman_image_t* pixmanImage() const { return pixman_; }

    static uint32_t premultiply(Color4B c);

private:
    void wrap();

    Image owned_;
    Image* image_ = &owned_;
    pixman_image_t* pixman_ = nullptr;
};

}  // namespace eng
