#include "engine/render/CompositeSource.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Tints in use at once on one texture are few (a shadow colour, a label colour); a fade
// through colours would otherwise grow the cache without bound.
constexpr size_t kMaxTints = 4;

const uint32_t* pixelsOf(const Texture& t) { return t.image().pixels.data(); }
}  // namespace

CompositeSource::CompositeSource(const Texture& texture)
    : plain_(pixelsOf(texture), texture.width(), texture.height()) {}

CompositeSource* CompositeSource::of(const Texture& texture) {
    const Image& img = texture.image();
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * img.height) return nullptr;
    auto* existing = dynamic_cast<CompositeSource*>(texture.backend());
    if (existing && existing->plain_.wraps(img.pixels.data(), img.width, img.height)) return existing;
    auto fresh = std::unique_ptr<CompositeSource>(new CompositeSource(texture));
    CompositeSource* raw = fresh.get();
    texture.setBackend(std::move(fresh));
    return raw;
}

CompositePicture* CompositeSource::tinted(const Texture& texture, Color3B color, pixman_image_t* tintMask) {
    ++clock_;
    const uint64_t version = texture.version();
    for (Tint& t : tints_) {
        if (t.color == color && t.version == version) {
            t.lastUse = clock_;
            return t.picture.get();
        }
    }

    const int w = texture.width(), h = texture.height();
    const CompositePicture::Region* whole = plain_.region(0, 0, w, h);
    if (!whole) return nullptr;

    Tint* slot = nullptr;
    if (tints_.size() < kMaxTints) {
        slot = &tints_.emplace_back();
    } else {
        slot = &*std::min_element(tints_.begin(), tints_.end(),
                                  [](const Tint& a, const Tint& b) { return a.lastUse < b.lastUse; });
        slot->picture.reset();
    }
    slot->color = color;
    slot->version = version;
    slot->lastUse = clock_;
    slot->pixels.assign(static_cast<size_t>(w) * h, 0);

    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, slot->pixels.data(), w * 4);
    if (!out) {
        log::once(LogLevel::Error, "compositor: no memory for a tinted copy of " + texture.name());
        tints_.erase(tints_.begin() + (slot - tints_.data()));
        return nullptr;
    }
    // SRC through a component-alpha mask multiplies each channel, alpha by 255: the tint lands
    // in the copy alone and never mixes with what is already on the target.
    pixman_image_composite32(PIXMAN_OP_SRC, whole->plain, tintMask, out, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(out);
    slot->picture = std::make_unique<CompositePicture>(slot->pixels.data(), w, h);
    return slot->picture.get();
}

}  // namespace eng
