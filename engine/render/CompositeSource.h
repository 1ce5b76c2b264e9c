#pragma once
#include <cstdint>
#include <memory>
#include <pixman.h>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/CompositePicture.h"
#include "engine/render/Texture.h"

namespace eng {

// What the compositor keeps on a texture (through Texture::setBackend): pixman views of its
// pixels and a few tinted copies. Living on the texture, the copies die with it, so a texture
// freed and another allocated at the same address can never pick up stale pixels.
class CompositeSource : public Texture::Backend {
public:
    // The texture's source, created or refreshed on demand (pixels moved, size changed).
    static CompositeSource* of(const Texture& texture);

    CompositePicture& plain() { return plain_; }

    // The texture multiplied by `color`, cached by colour and texture version; a small LRU per
    // texture. `tintMask` is a solid component-alpha
    // mask of `color` at full alpha (CompositeScratch::tint).
    // Null if the copy cannot be made.
    CompositePicture* tinted(const Texture& texture, Color3B color, pixman_image_t* tintMask);

private:
    struct Tint {
        Color3B color;
        uint64_t version = 0;
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
        std::unique_ptr<CompositePicture> picture;
    };

    explicit CompositeSource(const Texture& texture);

    CompositePicture plain_;
    std::vector<Tint> tints_;
    uint64_t clock_ = 0;
};

}  // namespace eng
