/*
 * Checks PNG encoding and decoding of premultiplied ARGB pixels, with plain libpng as an
 * independent second party. writeRaw builds PNG bytes in a chosen colour type for decodePng to
 * read, and readRawRgba reads back what encodePng wrote, so a mistake shared by encoder and
 * decoder cannot cancel out. Round trips through savePng and loadPng cover the file side. Captured
 * log lines show that failures are reported and that good pictures pass in silence.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Packs the channels as 0xAARRGGBB. Each one has to lie in 0 to 255, as a larger value would spill
// into its neighbour.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// The expected premultiplied pixel for a straight-alpha colour.
uint32_t premul(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    // Adding 127 before the division rounds to the nearest value: colour 10 at alpha 200 is 2000 /
    // 255 = 7.84 and gives 8, where plain integer division would give 7.
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return argb(a, m(r), m(g), m(b));
}

// A PNG written by plain libpng, independent of the code under test, in any colour type.
struct RawPng {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;  // packed exactly as the PNG stores them
    std::vector<png_color> palette;
    // One alpha for each palette entry, in palette order; when empty, no transparency is written
    // for the palette.
    std::vector<uint8_t> paletteAlpha;
    // Selects the other form of transparency, where pixels equal to trnsColor count as fully
    // transparent.
    bool hasTrnsColor = false;
    png_color_16 trnsColor{};
};

// Write callback for libpng. The io pointer is the output vector handed to png_set_write_fn, and
// the data arrives in many small pieces, so each call appends.
void appendBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

bool writeRawInto(const RawPng* desc, png_structp png, png_infop info, std::vector<png_bytep>* rows) {
    // libpng reports an error by jumping back to this point, which then returns false. The frame
    // holds no object with a destructor that the jump could skip; the vectors live in the caller,
    // writeRaw, and come in by pointer.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, desc->width, desc->height, desc->bitDepth, desc->colorType,
                 desc->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!desc->palette.empty())
        png_set_PLTE(png, info, desc->palette.data(), static_cast<int>(desc->palette.size()));
    if (!desc->paletteAlpha.empty())
        png_set_tRNS(png, info, desc->paletteAlpha.data(), static_cast<int>(desc->paletteAlpha.size()), nullptr);
    if (desc->hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &desc->trnsColor);
    png_set_rows(png, info, rows->data());
    // Writes header, rows and end in one call. The identity transform takes the rows as already
    // packed for the bit depth.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

std::vector<uint8_t> writeRaw(const RawPng& desc) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // These pointers lead into desc.rows, so desc has to stay unchanged until the write is done.
    // The cast is needed because libpng's row type is not const.
    for (const auto& r : desc.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    png_set_write_fn(png, &out, appendBytes, nullptr);
    bool ok = writeRawInto(&desc, png, info, &rows);
    // Freed before the result is checked, so a failed write releases its structures too.
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(ok);
    return out;
}

// Straight RGBA rows as plain libpng reads them back, to check our encoder independently.
std::vector<uint8_t> readRawRgba(const std::vector<uint8_t>& bytes, int& w, int& h) {
    png_image img{};
    // The simplified libpng API needs a zeroed struct with its version set before the first call.
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgba;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return rgba;
    // Asks for 8-bit RGBA with straight alpha whatever the file holds. The format must be set
    // before PNG_IMAGE_SIZE, which works out the buffer size from it.
    img.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) rgba.clear();
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    png_image_free(&img);
    return rgba;
}

// Rewrites the header's width and fixes its checksum, so only the size itself is wrong.
void setHeaderWidth(std::vector<uint8_t>& png, uint32_t width) {
    // The width starts at byte 16, after the 8-byte signature and the header chunk's 4-byte length
    // and 4-byte type. It is stored high byte first, so 1 << 20 becomes 00 10 00 00.
    for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    // The checksum covers the 4 type bytes and 13 data bytes from byte 12 on, so it is stored at
    // 12 + 17 = 29.
    const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));  // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

// The pixel count is not compared with w * h, which lets a test build a mismatched picture on
// purpose.
Image makeImage(int w, int h, std::vector<uint32_t> px) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(px.begin(), px.end());
    return img;
}

class ImageIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        root = tmp_.path();
    }
    testsupport::TempDir tmp_{"pw-png"};
    fs::path root;
    testsupport::LogCapture capture_;
    // A reference into capture_, which must therefore stay declared before it.
    std::vector<std::string>& lines = capture_.lines;
};

TEST(PngRounding, UnpremultiplyThenPremultiplyGivesEveryValidPixelBack) {
    // In a valid premultiplied pixel no colour exceeds its alpha, so p runs from 0 to a and the
    // loops cover all 32896 valid pairs.
    for (uint32_t a = 0; a <= 255; ++a)
        for (uint32_t p = 0; p <= a; ++p)
            ASSERT_EQ(premultiplyChannel(unpremultiplyChannel(p, a), a), p) << "a=" << a << " p=" << p;
    EXPECT_EQ(unpremultiplyChannel(200, 100), 255u) << "invalid input (colour above alpha) clamps";
    // At alpha 0 there is no colour to recover, and the result is 0 instead of a division by zero.
    EXPECT_EQ(unpremultiplyChannel(7, 0), 0u);
}

TEST_F(ImageIOTest, SaveAndLoadKeepEveryPixelIncludingSemiTransparentOnes) {
    // Each pixel differs, so a flip, a channel swap or a premultiply slip all show.
    const int w = 37, h = 23;
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Column 0 is opaque, column 1 is clear and columns 2 to 11 are opaque; the rest take
            // mixed alphas, such as 140 + 39 = 179 at x = 20, y = 3.
            uint32_t a = static_cast<uint32_t>((x * 7 + y * 13) % 256);
            if (x == 0) a = 255;
            if (x == 1) a = 0;
            if (x >= 2 && x < 12) a = 255;  // opaque runs take the writer's fast path
            px.push_back(premul(a, (x * 29) & 255, (y * 53) & 255, (x * y) & 255));
        }
    Image src = makeImage(w, h, px);
    std::string path = (root / "Image_Save.png").string();
    ASSERT_TRUE(savePng(src, path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    Image back;
    ASSERT_TRUE(loadPng(path, back));
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    // Exact equality is a fair demand although the file stores straight colours: the pixels are
    // valid premultiplied ones, and PngRounding shows that those survive the conversion both ways.
    // Clear pixels are 0 on both sides, since premul gives 0 for each channel at alpha 0.
    EXPECT_EQ(back.pixels, src.pixels);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ImageIOTest, SavedFileIsStraightRgbaTopRowFirst) {
    // Rows top to bottom: two opaque pixels (the fast path), opaque red beside half-transparent
    // green, then transparent beside quarter-opaque blue.
    Image src = makeImage(2, 3, {argb(255, 10, 20, 30), argb(255, 200, 100, 50), premul(255, 255, 0, 0),
                                 premul(128, 0, 255, 0), 0, premul(64, 0, 0, 255)});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(src, bytes));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = readRawRgba(bytes, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    // The file must hold straight colours: green is 128 in the premultiplied source and 255 here,
    // and blue goes from 64 back to 255.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 50, 255,  //
                                          255, 0, 0, 255, 0, 255, 0, 128,       //
                                          0, 0, 0, 0, 0, 0, 255, 64}));
}

TEST_F(ImageIOTest, DecodesEveryColourTypeToPremultipliedArgb) {
    struct Case {
        const char* what;
        RawPng png;
        std::vector<uint32_t> expected;  // 2 x 2, top row first
    };
    // Fills in a description two pixels wide, with the height taken from the number of rows. The
    // rows must already be packed for the given type and depth.
    auto desc = [](int type, int depth, std::vector<std::vector<uint8_t>> rows) {
        RawPng p;
        p.width = 2;
        p.height = static_cast<int>(rows.size());
        p.colorType = type;
        p.bitDepth = depth;
        p.rows = std::move(rows);
        return p;
    };
    std::vector<Case> cases;

    RawPng pal = desc(PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {2, 0}});
    pal.palette = {{255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
    // Entry 2 is fully transparent, so its colour 10, 20, 30 vanishes and the pixel is expected as
    // plain 0.
    pal.paletteAlpha = {255, 128, 0};
    cases.push_back({"palette with transparency", pal,
                     {premul(255, 255, 0, 0), premul(128, 0, 255, 0), 0, premul(255, 255, 0, 0)}});

    // The high four bits are the left pixel: 0x01 means entry 0 then entry 1, and 0x10 the
    // reverse.
    RawPng pal4 = desc(PNG_COLOR_TYPE_PALETTE, 4, {{0x01}, {0x10}});  // two 4-bit indices per byte
    pal4.palette = {{1, 2, 3}, {200, 100, 50}};
    cases.push_back({"4-bit palette", pal4, {argb(255, 1, 2, 3), argb(255, 200, 100, 50), argb(255, 200, 100, 50),
                                              argb(255, 1, 2, 3)}});

    cases.push_back({"grey 8", desc(PNG_COLOR_TYPE_GRAY, 8, {{0, 255}, {77, 128}}),
                     {argb(255, 0, 0, 0), argb(255, 255, 255, 255), argb(255, 77, 77, 77), argb(255, 128, 128, 128)}});
    // One bit for each pixel, starting from the top bit: 0x80 is white then black, 0x40 black then
    // white. The single grey bit has to be widened to 0 or 255.
    cases.push_back({"grey 1", desc(PNG_COLOR_TYPE_GRAY, 1, {{0x80}, {0x40}}),
                     {argb(255, 255, 255, 255), argb(255, 0, 0, 0), argb(255, 0, 0, 0), argb(255, 255, 255, 255)}});

    RawPng greyKey = desc(PNG_COLOR_TYPE_GRAY, 8, {{9, 50}, {50, 9}});
    greyKey.hasTrnsColor = true;
    // Grey 9 is the key, so the pixels with that value become 0 while the 50s stay opaque.
    greyKey.trnsColor.gray = 9;
    cases.push_back({"grey with a transparent key", greyKey, {0, argb(255, 50, 50, 50), argb(255, 50, 50, 50), 0}});

    // The last pixel is white at alpha 1, where each colour comes to (255 + 127) / 255 = 1 and
    // must not drop to 0.
    cases.push_back({"grey + alpha", desc(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 255, 200, 100}, {10, 0, 255, 1}}),
                     {argb(255, 200, 200, 200), premul(100, 200, 200, 200), 0, premul(1, 255, 255, 255)}});
    cases.push_back({"rgb 8", desc(PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}, {250, 251, 252, 0, 0, 0}}),
                     {argb(255, 1, 2, 3), argb(255, 4, 5, 6), argb(255, 250, 251, 252), argb(255, 0, 0, 0)}});
    cases.push_back({"rgba 8", desc(PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 128, 0, 128, 9, 9, 9, 255}, {1, 2, 3, 0, 255, 255, 255, 255}}),
                     {premul(128, 255, 128, 0), argb(255, 9, 9, 9), 0, argb(255, 255, 255, 255)}});
    // Each sample takes two bytes, high byte first, and is brought down to 8 bits: 0x8080 gives
    // 128 and 0x1234 gives 18.
    cases.push_back({"rgb 16", desc(PNG_COLOR_TYPE_RGB, 16, {{0xff, 0xff, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0},
                                                             {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}}),
                     {argb(255, 255, 0, 128), argb(255, 0, 0, 0), argb(255, 18, 18, 18), argb(255, 255, 255, 255)}});
    cases.push_back({"rgba 16", desc(PNG_COLOR_TYPE_RGB_ALPHA, 16,
                                     {{0xff, 0xff, 0, 0, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}}),
                     {premul(128, 255, 0, 0), 0, argb(255, 0, 0, 255), argb(255, 255, 255, 255)}});

    RawPng laced = desc(PNG_COLOR_TYPE_RGB, 8, {{10, 0, 0, 20, 0, 0}, {30, 0, 0, 40, 0, 0}});
    // The rows are still given whole, and libpng splits them into passes. In a picture this small,
    // the top left pixel, the top right pixel and the bottom row arrive in different passes, so
    // the decoder has to put them together.
    laced.interlaced = true;
    cases.push_back({"interlaced", laced, {argb(255, 10, 0, 0), argb(255, 20, 0, 0), argb(255, 30, 0, 0), argb(255, 40, 0, 0)}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img;
        ASSERT_TRUE(decodePng(writeRaw(c.png), img));
        ASSERT_EQ(img.width, 2);
        ASSERT_EQ(img.height, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(img.pixels[i], c.expected[i]) << "pixel " << i << std::hex << " got 0x" << img.pixels[i]
                                                    << " want 0x" << c.expected[i];
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(ImageIOTest, TruncatedOrCorruptDataFailsCleanly) {
    Image src = makeImage(64, 64, std::vector<uint32_t>(64 * 64, premul(200, 10, 20, 30)));
    // Changing every third pixel gives the compressed data some bulk, so the middle of the file
    // falls inside it. The halved and flipped cases below depend on that.
    for (int i = 0; i < 64 * 64; i += 3) src.pixels[i] = argb(255, i & 255, (i >> 4) & 255, 7);
    std::vector<uint8_t> good;
    ASSERT_TRUE(encodePng(src, good));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cuts follow the layout of a PNG: 8 bytes of signature, then a header chunk of 4 + 4 + 13
    // + 4 = 25 bytes that ends at 33. The last 12 bytes are the end chunk, which has a length, a
    // type and a checksum but no data.
    std::vector<Case> cases = {
        {"nothing", {}},
        {"half a signature", {good.begin(), good.begin() + 4}},
        {"signature only", {good.begin(), good.begin() + 8}},
        {"header only", {good.begin(), good.begin() + 33}},
        {"half the data", {good.begin(), good.begin() + good.size() / 2}},
        {"no end chunk", {good.begin(), good.end() - 12}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
    };
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x5a;  // inside the compressed data: a CRC mismatch
    cases.push_back({"flipped byte", flipped});
    std::vector<uint8_t> badCrc = good;
    // Byte 20 is the highest byte of the height, so the value read there would be 64 + 16777216.
    badCrc[20] ^= 1;  // the header's height, checksum left stale
    cases.push_back({"header checksum", badCrc});
    std::vector<uint8_t> huge = good;
    setHeaderWidth(huge, 1u << 20);  // refused before anything that size is allocated
    cases.push_back({"absurd width", huge});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        // Starts with a pixel in it, so the checks below can tell that a failed decode empties its
        // output.
        Image out = makeImage(1, 1, {1});
        EXPECT_FALSE(decodePng(c.bytes, out, "Broken.png"));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(out.pixels.empty());
        // One line for each failure, naming the picture; the log is cleared at the top of the loop
        // to keep the count per case.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Broken.png"), std::string::npos) << lines[0];
    }
    Image again;
    EXPECT_TRUE(decodePng(good, again)) << "a failure leaves nothing behind that breaks the next decode";
    EXPECT_EQ(again.pixels, src.pixels);
}

TEST_F(ImageIOTest, BadSaveAndLoadCallsAreRefused) {
    Image img;
    std::string path = (root / "out.png").string();
    EXPECT_FALSE(savePng(img, path)) << "empty picture";
    // Three pixels for a size that needs sixteen.
    Image mismatched = makeImage(4, 4, std::vector<uint32_t>(3));
    EXPECT_FALSE(savePng(mismatched, path)) << "pixel count does not match the size";
    // Both refusals must come before anything is created at the target path.
    EXPECT_FALSE(fs::exists(path));
    Image ok = makeImage(1, 1, {argb(255, 1, 2, 3)});
    // The picture itself is good here; the save fails because the folders are missing and savePng
    // does not create them.
    EXPECT_FALSE(savePng(ok, (root / "no/such/dir/out.png").string()));
    EXPECT_FALSE(loadPng((root / "missing.png").string(), img));
    EXPECT_EQ(lines.size(), 6u) << "each failure says so (a refused save logs why and that it did not save)";

    // Saving over an existing picture replaces it.
    ASSERT_TRUE(savePng(ok, path));
    ASSERT_TRUE(savePng(makeImage(1, 1, {argb(255, 9, 9, 9)}), path));
    ASSERT_TRUE(loadPng(path, img));
    EXPECT_EQ(img.pixels.at(0), argb(255, 9, 9, 9));
}

}  // namespace
