#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/text/Glyph.h"

namespace eng {

// Identifies one rasterisation: which face, at which size and outline width (both in 1/64
// pixel, so fractional sizes do not collide), and which glyph of the face.
struct GlyphKey {
    uint32_t face = 0;
    uint32_t size64 = 0;
    uint32_t outline64 = 0;  // 0 = the fill glyph
    uint32_t glyph = 0;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        uint64_t h = (uint64_t(k.face) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.size64) << 32 | k.outline64);
        h ^= uint64_t(k.glyph) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<size_t>(h);
    }
};

// Least-recently-used store of rasterised glyphs, bounded by both an entry count and a byte
// budget. A label re-rendered every frame only hits: a hit moves the entry to the front of
// the list in place and allocates nothing. Glyphs are handed out shared, so an entry evicted
// while a render still uses it stays alive until that render lets go.
class GlyphCache {
public:
    struct Limits {
        size_t maxEntries = 4096;
        size_t maxBytes = 16u << 20;
    };
    struct Stats {
        uint64_t hits = 0;
        uint64_t misses = 0;
        uint64_t evictions = 0;
    };

    GlyphCache() : GlyphCache(Limits{}) {}
    explicit GlyphCache(Limits limits);

    // Counts a hit or a miss. Returns null on a miss.
    std::shared_ptr<const Glyph> find(const GlyphKey& key);
    // Stores a glyph (replacing any entry with the same key) and evicts the least recently
    // used entries until the cache is within its limits again; the newest entry always stays.
    void insert(const GlyphKey& key, std::shared_ptr<const Glyph> glyph);
    void clear();

    size_t size() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    const Limits& limits() const { return limits_; }
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    struct Entry {
        GlyphKey key;
        std::shared_ptr<const Glyph> glyph;
    };
    using List = std::list<Entry>;

    void evictToLimits();

    Limits limits_;
    List order_;  // most recently used first
    std::unordered_map<GlyphKey, List::iterator, GlyphKeyHash> map_;
    size_t bytes_ = 0;
    Stats stats_;
};

}  // namespace eng
