#pragma once
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class FileUtils;

// Shares one Texture per picture name. Entries hold a reference, so a texture lives while
// the cache or any sprite holds it.
//
// Emptying the cache (removeAll) forgets every entry without touching live sprites; the next
// load of a name reads the file again, which is how pictures saved at run time come back new.
class TextureCache {
public:
    explicit TextureCache(FileUtils& files) : files_(files) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // By asset name through the search path, or by the full path of an existing file.
    // Null when missing or undecodable, logged once per name.
    RefPtr<Texture> load(const std::string& name);
    // A texture made at run time, found by later loads of `name` (replaces an earlier entry).
    void add(const std::string& name, RefPtr<Texture> texture);
    // The cached texture or null, never touching the disk.
    RefPtr<Texture> find(const std::string& name) const;
    void remove(const std::string& name);

    // Drops the textures that nothing but the cache holds.
    void removeUnused();
    void removeAll();
    size_t size() const { return textures_.size(); }
    // The pixels the cached pictures hold, in bytes (what a memory report wants to see).
    size_t pixelBytes() const;

private:
    FileUtils& files_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace eng
