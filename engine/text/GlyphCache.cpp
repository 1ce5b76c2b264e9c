/*
 * Keeps glyphs in a list ordered by last use, with a map from key to list node; both change
 * together, and bytes_ follows the glyphs held.
 */
#include "engine/text/GlyphCache.h"

#include <algorithm>

namespace eng {

GlyphCache::GlyphCache(Limits limits) : limits_(limits) {
    limits_.maxEntries = std::max<size_t>(limits_.maxEntries, 1);
}

std::shared_ptr<const Glyph> GlyphCache::find(const GlyphKey& key) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        ++stats_.misses;
        return nullptr;
    }
    ++stats_.hits;
    // Splicing moves the node without invalidating its iterator, so the map entry stays correct.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->glyph;
}

void GlyphCache::insert(const GlyphKey& key, std::shared_ptr<const Glyph> glyph) {
    if (!glyph) return;
    const size_t cost = glyph->bytes();
    if (auto it = map_.find(key); it != map_.end()) {
        // The old glyph's cost must come off before it is replaced.
        bytes_ -= it->second->glyph->bytes();
        it->second->glyph = std::move(glyph);
        order_.splice(order_.begin(), order_, it->second);
    } else {
        order_.push_front(Entry{key, std::move(glyph)});
        map_.emplace(key, order_.begin());
    }
    bytes_ += cost;
    evictToLimits();
}

void GlyphCache::evictToLimits() {
    while (order_.size() > 1 && (order_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        Entry& victim = order_.back();
        bytes_ -= victim.glyph->bytes();
        // The key is read from the list node, so the map entry goes before the node.
        map_.erase(victim.key);
        order_.pop_back();
        ++stats_.evictions;
    }
}

// The statistics are kept; resetStats() clears those.
void GlyphCache::clear() {
    map_.clear();
    order_.clear();
    bytes_ = 0;
}

}  // namespace eng
