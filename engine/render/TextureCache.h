#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class FileUtils;

// Shares one Texture per picture name. Entries hold a reference, so a texture lives while
// the cache or any sprite holds it.
//
// Emptying the cache (removeUnused, removeAll) forgets entries without touching live sprites.
// Pictures read from files are not thrown away at once, though: the most recently used ones,
// up to a budget of decoded bytes, are kept aside, so that going back to a scene does not
// decode its pictures again. A kept picture is used only while its file is the very same
// (device, inode, size and modification time), so a picture saved at run time always comes
// back new after removeAll.
class TextureCache {
public:
    // Decoded bytes kept aside for pictures nothing shows: the title screen's and the level
    // map's pictures with room to spare, a fraction of what a level has live.
    static constexpr size_t kDefaultKeptBytes = size_t(64) << 20;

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

    // Pictures kept aside and their decoded bytes; a budget of 0 keeps none.
    void setKeptBudget(size_t bytes);
    size_t keptCount() const { return kept_.size(); }
    size_t keptBytes() const { return keptBytes_; }
    // Pictures decoded from files since the cache was made (kept ones reused are not counted).
    uint64_t decodeCount() const { return decodes_; }

    // What identifies one version of a file; invalid when the file cannot be examined.
    struct FileStamp {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0;
        bool valid = false;
        bool operator==(const FileStamp&) const = default;
    };

private:
    struct Entry {
        RefPtr<Texture> texture;
        std::string path;  // empty for textures made at run time
        FileStamp stamp;
    };
    struct Kept {
        std::string name;
        Entry entry;
    };

    // Moves a picture read from a file into the kept ones (others are dropped).
    void keep(const std::string& name, Entry entry);
    void trimKept();
    static size_t bytesOf(const Texture& t);

    FileUtils& files_;
    std::unordered_map<std::string, Entry> textures_;
    // Most recently kept first.
    std::list<Kept> kept_;
    std::unordered_map<std::string, std::list<Kept>::iterator> keptByName_;
    size_t keptBytes_ = 0;
    size_t keptBudget_ = kDefaultKeptBytes;
    uint64_t decodes_ = 0;
};

}  // namespace eng
