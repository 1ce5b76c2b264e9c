#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"

namespace eng {

RefPtr<Texture> TextureCache::load(const std::string& name) {
    if (name.empty()) {
        log::once(LogLevel::Warn, "TextureCache: asked for a picture with an empty name");
        return nullptr;
    }
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;

    std::string path = files_.fullPathForName(name);
    if (path.empty()) {
        log::missingAsset(name, "picture");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    Image image;
    std::string why = "cannot read the file";
    if (!FileUtils::readWholeFile(path, bytes) || !tryDecodePng(bytes, image, why)) {
        // The same broken file gives the same text, so it is reported once, not on every load.
        log::missingAsset(name, "unreadable picture: " + why);
        return nullptr;
    }
    auto texture = make<Texture>(name, std::move(image));
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::add(const std::string& name, RefPtr<Texture> texture) {
    if (name.empty() || !texture) {
        log::warn("TextureCache: add() needs a name and a texture ('" + name + "')");
        return;
    }
    textures_[name] = std::move(texture);
}

RefPtr<Texture> TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& name) { textures_.erase(name); }

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->refCount() == 1; });
}

void TextureCache::removeAll() { textures_.clear(); }

size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [name, texture] : textures_)
        if (texture) bytes += texture->image().pixels.size() * sizeof(uint32_t);
    return bytes;
}

}  // namespace eng
