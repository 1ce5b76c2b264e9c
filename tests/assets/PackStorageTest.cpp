// The pack's pictures are stored the way that loads fastest: every row unfiltered, so that
// decoding only inflates (undoing SUB or adaptive filters doubled to quintupled the pack's
// decode time).
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Stored {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    std::vector<uint8_t> rows;  // inflated IDAT: a filter byte before each row
    bool ok = false;
};

Stored inflatePng(const std::vector<uint8_t>& png) {
    Stored s;
    std::vector<uint8_t> packed;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = be32(&png[at]);
        if (at + 12 + len > png.size()) return s;
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const uint8_t* data = &png[at + 8];
        if (type == "IHDR" && len == 13) {
            s.width = be32(data);
            s.height = be32(data + 4);
            s.depth = data[8];
            s.colorType = data[9];
            s.interlace = data[12];
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + len);
        }
        at += 12 + len;
    }
    s.rows.resize(size_t(s.height) * (1 + size_t(s.width) * 4));
    uLongf size = s.rows.size();
    s.ok = ::uncompress(s.rows.data(), &size, packed.data(), packed.size()) == Z_OK && size == s.rows.size();
    return s;
}

TEST(PackStorage, EveryPictureIsStoredUnfiltered) {
    size_t pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(PW_ASSETS)) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::vector<uint8_t> png;
        ASSERT_TRUE(eng::FileUtils::readWholeFile(e.path().string(), png));
        const Stored s = inflatePng(png);
        // The generator writes 8-bit RGBA without interlacing; the row layout below relies on it.
        ASSERT_EQ(s.depth, 8);
        ASSERT_EQ(s.colorType, 6);
        ASSERT_EQ(s.interlace, 0);
        ASSERT_TRUE(s.ok) << "the picture data inflates to whole rows";
        const size_t stride = 1 + size_t(s.width) * 4;
        size_t filtered = 0;
        for (uint32_t y = 0; y < s.height; ++y) filtered += s.rows[y * stride] != 0;
        EXPECT_EQ(filtered, 0u) << "rows stored with a filter, of " << s.height;
        ++pictures;
    }
    EXPECT_GT(pictures, 100u) << "the pack is built";
}

}  // namespace
