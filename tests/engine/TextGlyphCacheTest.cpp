/*
 * Checks that the glyph cache matches on the whole key, stays within its entry and byte limits by
 * dropping the least recently used glyphs, and keeps its counters true. The order of calls matters
 * in these tests, because a find updates the statistics and also makes the entry it hits the most
 * recent. Glyphs are held by shared pointers, so a caller can keep one after the cache has let go
 * of it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/text/GlyphCache.h"

using namespace eng;

namespace {
// Coverage takes one byte per pixel, so the width and height decide how much of the byte budget a
// glyph uses.
std::shared_ptr<const Glyph> glyphOf(int w, int h, float advance = 1) {
    auto g = std::make_shared<Glyph>();
    g->width = w;
    g->height = h;
    g->advance = advance;
    g->coverage.assign(static_cast<size_t>(w) * h, 255);
    return g;
}
// Fixes the first two key fields; tests that vary those build a GlyphKey directly.
GlyphKey key(uint32_t glyph, uint32_t outline = 0) { return {1, 20 * 64, outline, glyph}; }
}  // namespace

TEST(TextGlyphCache, KeysSeparateOutlineSizeAndFace) {
    GlyphCache cache;
    cache.insert(key(5), glyphOf(1, 1, 10));
    EXPECT_EQ(cache.find(key(5, 64)), nullptr);
    EXPECT_EQ(cache.find(GlyphKey{2, 20 * 64, 0, 5}), nullptr);
    EXPECT_EQ(cache.find(GlyphKey{1, 21 * 64, 0, 5}), nullptr);
    auto hit = cache.find(key(5));
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->advance, 10);
    EXPECT_EQ(cache.stats().hits, 1u);
    // A failed lookup counts as a miss: one for each of the three near-identical keys.
    EXPECT_EQ(cache.stats().misses, 3u);
}

TEST(TextGlyphCache, EvictsTheLeastRecentlyUsedEntry) {
    // Room for two entries. The byte limit is far too large to matter here, so only the count can
    // cause eviction.
    GlyphCache cache(GlyphCache::Limits{2, 1u << 20});
    cache.insert(key(1), glyphOf(1, 1));
    cache.insert(key(2), glyphOf(1, 1));
    ASSERT_NE(cache.find(key(1)), nullptr);  // 1 is now the most recent
    cache.insert(key(3), glyphOf(1, 1));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.find(key(1)), nullptr);
    EXPECT_EQ(cache.find(key(2)), nullptr);
    EXPECT_NE(cache.find(key(3)), nullptr);
    EXPECT_EQ(cache.stats().evictions, 1u);
}

TEST(TextGlyphCache, StaysWithinItsByteBudgetButKeepsTheNewestEntry) {
    // Measured from a real glyph, so the test does not assume what bytes() counts besides the
    // coverage.
    const size_t one = glyphOf(10, 10)->bytes();
    GlyphCache cache(GlyphCache::Limits{100, one * 3});
    // Ten equal glyphs compete for the room of three, although the entry limit of 100 is never
    // reached.
    for (uint32_t i = 0; i < 10; ++i) cache.insert(key(i), glyphOf(10, 10));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_LE(cache.bytes(), one * 3);

    cache.insert(key(99), glyphOf(100, 100));  // alone over budget
    // The newest entry stays even when it alone exceeds the budget; everything else is evicted to
    // make way.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(key(99)), nullptr);
    EXPECT_EQ(cache.bytes(), glyphOf(100, 100)->bytes());
}

TEST(TextGlyphCache, ReplacingAKeyKeepsTheByteCountTrueAndHeldGlyphsSurviveEviction) {
    GlyphCache cache(GlyphCache::Limits{1, 1u << 20});
    cache.insert(key(1), glyphOf(4, 4));
    cache.insert(key(1), glyphOf(2, 2));
    EXPECT_EQ(cache.size(), 1u);
    // Replacing must subtract the old glyph's bytes before adding the new one's, or the total
    // would drift upwards.
    EXPECT_EQ(cache.bytes(), glyphOf(2, 2)->bytes());

    auto held = cache.find(key(1));
    // With a limit of one entry, this insert evicts key 1 while the test still holds its glyph.
    cache.insert(key(2), glyphOf(1, 1));
    EXPECT_EQ(cache.find(key(1)), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->width, 2);
    EXPECT_EQ(held->coverage.size(), 4u);

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}
