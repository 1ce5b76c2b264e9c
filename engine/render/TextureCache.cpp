#include "engine/render/TextureCache.h"

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"

namespace eng {
namespace {

TextureCache::FileStamp stampOf(const std::string& path) {
    TextureCache::FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.valid = true;
    return s;
}

}  // namespace

RefPtr<Texture> TextureCache::load(const std::string& name) {
    if (name.empty()) {
        log::once(LogLevel::Warn, "TextureCache: asked for a picture with an empty name");
        return nullptr;
    }
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.texture;

    std::string path = files_.fullPathForName(name);
    if (path.empty()) {
        log::missingAsset(name, "picture");
        return nullptr;
    }
    // Taken before reading: should the file change in between, the stamp is the older one
    // and the next comparison reads it again, never the other way round.
    const FileStamp stamp = stampOf(path);
    if (auto k = keptByName_.find(name); k != keptByName_.end()) {
        Entry kept = std::move(k->second->entry);
        keptBytes_ -= bytesOf(*kept.texture);
        kept_.erase(k->second);
        keptByName_.erase(k);
        if (stamp.valid && kept.path == path && kept.stamp == stamp) {
            RefPtr<Texture> texture = kept.texture;
            textures_.emplace(name, std::move(kept));
            return texture;
        }
    }
    std::vector<uint8_t> bytes;
    Image image;
    std::string why = "cannot read the file";
    if (!FileUtils::readWholeFile(path, bytes) || !tryDecodePng(bytes, image, why)) {
        // The same broken file gives the same text, so it is reported once, not on every load.
        log::missingAsset(name, "unreadable picture: " + why);
        return nullptr;
    }
    ++decodes_;
    auto texture = make<Texture>(name, std::move(image));
    textures_.emplace(name, Entry{texture, std::move(path), stamp});
    return texture;
}

void TextureCache::add(const std::string& name, RefPtr<Texture> texture) {
    if (name.empty() || !texture) {
        log::warn("TextureCache: add() needs a name and a texture ('" + name + "')");
        return;
    }
    // A picture made at run time under this name outranks one kept from a file.
    if (auto k = keptByName_.find(name); k != keptByName_.end()) {
        keptBytes_ -= bytesOf(*k->second->entry.texture);
        kept_.erase(k->second);
        keptByName_.erase(k);
    }
    textures_[name] = Entry{std::move(texture), {}, {}};
}

RefPtr<Texture> TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void TextureCache::remove(const std::string& name) { textures_.erase(name); }

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->refCount() == 1) {
            keep(it->first, std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    trimKept();
}

void TextureCache::removeAll() {
    for (auto& [name, entry] : textures_) keep(name, std::move(entry));
    textures_.clear();
    trimKept();
}

void TextureCache::setKeptBudget(size_t bytes) {
    keptBudget_ = bytes;
    trimKept();
}

size_t TextureCache::bytesOf(const Texture& t) { return t.image().pixels.size() * sizeof(uint32_t); }

void TextureCache::keep(const std::string& name, Entry entry) {
    // Only a file can tell whether a kept picture is still right; a texture whose pixels may
    // have been changed in place (its version moved) is not what the file holds any more.
    if (entry.path.empty() || !entry.stamp.valid || entry.texture->version() != 0) return;
    if (auto k = keptByName_.find(name); k != keptByName_.end()) {
        keptBytes_ -= bytesOf(*k->second->entry.texture);
        kept_.erase(k->second);
        keptByName_.erase(k);
    }
    keptBytes_ += bytesOf(*entry.texture);
    kept_.push_front(Kept{name, std::move(entry)});
    keptByName_[name] = kept_.begin();
}

void TextureCache::trimKept() {
    while (keptBytes_ > keptBudget_ && !kept_.empty()) {
        keptBytes_ -= bytesOf(*kept_.back().entry.texture);
        keptByName_.erase(kept_.back().name);
        kept_.pop_back();
    }
}

size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [name, entry] : textures_)
        if (entry.texture) bytes += bytesOf(*entry.texture);
    return bytes;
}

}  // namespace eng
