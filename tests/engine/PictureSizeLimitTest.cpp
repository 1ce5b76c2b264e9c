// Pictures larger than the game can use are refused from their header: a file of a few dozen
// bytes must not make the decoder reserve a gigabyte before it finds the data missing.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/ImageIO.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/testing/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A well-formed RGBA header claiming w x h, then one IDAT holding a single packed row of the
// picture at most, then IEND: every checksum right, only the pixels are missing.
std::vector<uint8_t> bigHeaderPng(uint32_t w, uint32_t h) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    const std::vector<uint8_t> row(17, 0);  // a filter byte and four black pixels
    std::vector<uint8_t> packed(64);
    uLongf packedSize = packed.size();
    EXPECT_EQ(::compress2(packed.data(), &packedSize, row.data(), row.size(), 9), Z_OK);
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> zlibPacked(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> packed(::compressBound(bytes.size()));
    uLongf size = packed.size();
    EXPECT_EQ(::compress2(packed.data(), &size, bytes.data(), bytes.size(), 9), Z_OK);
    packed.resize(size);
    return packed;
}

constexpr const char* kRefusal = "more pixels than the game can use";

TEST(PictureSizeLimit, HeadersClaimingMoreThanTheGameCanUseAreRefusedBeforeTheirPixelsAreRead) {
    struct Case {
        uint32_t w, h;
        bool refused;
    };
    const Case cases[] = {
        {16384, 16384, true},  // a gigabyte of pixels
        {4097, 4096, true},
        {8192, 2049, true},  // each side acceptable, the pixel count not
        {4096, 4096, false},
        {16384, 1, false},  // long and thin, but few pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::vector<uint8_t> png = bigHeaderPng(c.w, c.h);
        ASSERT_LT(png.size(), 100u);
        Image out;
        std::string why;
        EXPECT_FALSE(tryDecodePng(png, out, why)) << "the pixels are missing either way";
        EXPECT_TRUE(out.pixels.empty());
        if (c.refused) {
            // The refusal names the size; a decoder that had reserved the pixels and started on
            // the data would have failed on the missing rows instead.
            EXPECT_NE(why.find(kRefusal), std::string::npos) << why;
            EXPECT_NE(why.find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos) << why;
        } else {
            EXPECT_EQ(why.find(kRefusal), std::string::npos) << "accepted from the header, then short of data: " << why;
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PictureSizeLimit, TheRefusalIsLoggedWithThePicturesName) {
    testsupport::LogCapture logs;
    Image out;
    EXPECT_FALSE(decodePng(bigHeaderPng(16384, 16384), out, "Huge.png"));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("Huge.png"), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find(kRefusal), std::string::npos) << logs.lines[0];
}

TEST(PictureSizeLimit, PicturesEmbeddedInDataFilesMeetTheSameLimit) {
    const std::vector<uint8_t> huge = bigHeaderPng(16384, 16384);
    for (const auto& [what, bytes] : {std::pair{"plain", huge}, std::pair{"zlib-packed", zlibPacked(huge)}}) {
        SCOPED_TRACE(what);
        Image out;
        std::string why;
        EXPECT_FALSE(decodeEmbeddedImage(bytes, out, why));
        EXPECT_TRUE(out.pixels.empty());
        EXPECT_NE(why.find(kRefusal), std::string::npos) << why;
    }
}

TEST(PictureSizeLimit, AParticleFileWithAHugeEmbeddedPictureGetsNoTextureAndALogLine) {
    Harness h{HarnessOptions{}};
    ASSERT_TRUE(h.launch());
    testsupport::LogCapture logs;
    ParticleDefinition d;
    d.source = "huge_embedded.plist";
    d.textureImageData = zlibPacked(bigHeaderPng(16384, 16384));
    EXPECT_FALSE(d.loadTexture());
    EXPECT_EQ(logs.count("huge_embedded.plist"), 1u);
    EXPECT_EQ(logs.count(kRefusal), 1u);
    EXPECT_FALSE(Director::get().textureCache().find("huge_embedded.plist#texture")) << "nothing half-made is cached";
}

}  // namespace
