#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// An allocator whose resize() leaves new elements unset instead of zeroing them: a decoded
// picture or a scaled frame is written whole right after, and zeroing megabytes first would
// cost as much again as a fast decode. assign() and the filling constructors still fill.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<uint32_t, UninitAllocator<uint32_t>>;

// Pixels of a picture: premultiplied ARGB32 in native byte order (pixman's a8r8g8b8),
// rows top to bottom, stride = width. resize() leaves new pixels unset (see UninitAllocator).
struct Image {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture loaded once and shared by every sprite that shows it. Size in points = pixels.
class Texture : public Ref {
public:
    Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Size size() const { return {static_cast<float>(image_.width), static_cast<float>(image_.height)}; }
    const Image& image() const { return image_; }
    Image& mutableImage() { ++version_; return image_; }
    // Bumped whenever the pixels change (render textures), so derived caches can refresh.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }
    // Set by whoever just made every pixel transparent (a cleared canvas), so that drawing it
    // can be skipped; any later change of the pixels (a new version) ends it.
    void markTransparent() {
        transparentAt_ = version_;
        transparentKnown_ = true;
    }
    bool knownTransparent() const { return transparentKnown_ && transparentAt_ == version_; }

    // Slot for the compositor's own per-texture data (a wrapped pixman image, tinted copies).
    // The compositor owns what it puts here.
    struct Backend {
        virtual ~Backend() = default;
    };
    Backend* backend() const { return backend_.get(); }
    void setBackend(std::unique_ptr<Backend> b) const { backend_ = std::move(b); }

private:
    std::string name_;
    Image image_;
    uint64_t version_ = 0;
    uint64_t transparentAt_ = 0;
    bool transparentKnown_ = false;
    mutable std::unique_ptr<Backend> backend_;
};

}  // namespace eng
