/*
 * Renders real strings with TextRenderer and examines the pixels, widths, log lines and cache
 * counters that come back. Pictures are judged by scanning alpha: inkBox finds the covered area
 * and inkBands counts separate rows of text, so no stored reference images are needed. Widths are
 * checked against freetypeAdvance, which adds up the same font's advances with FreeType alone. The
 * fixture gives each test its own renderer and log capture, and resets once-only logging around it
 * so that log counts do not depend on test order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Log.h"
#include "engine/text/TextRenderer.h"
#include "tests/support/LogCapture.h"

using namespace eng;

namespace {

// Absolute system paths: the DejaVu fonts must be installed here or the tests that draw text fail.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Everything except font and size keeps its default, so tests set only the property they are
// about.
TextStyle style(float size, const char* font = kSans) {
    TextStyle s;
    s.fontPath = font;
    s.fontSize = size;
    return s;
}

// Pixels are packed with alpha in the top byte, then red, green and blue.
uint32_t alphaOf(uint32_t p) { return p >> 24; }

// Starts inside out, so the first inked pixel sets all four sides, and a maxX still at -1 means no
// ink was found. The maximums are inclusive, hence the + 1 in the centres: columns 2 to 5 have
// their centre at 4.
struct Box {
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max();
    int maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
    float midX() const { return (minX + maxX + 1) * 0.5f; }
    float midY() const { return (minY + maxY + 1) * 0.5f; }
};

// Bounding box of every pixel with some coverage, in image pixels (y down).
Box inkBox(const Image& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (alphaOf(img.at(x, y)) > 0) {
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
            }
    return b;
}

// Bands of rows that hold ink, separated by fully blank rows: one per line of text as long as
// the lines' ink does not touch (true at DejaVu's line spacing for text without accents).
int inkBands(const Image& img) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < img.height; ++y) {
        bool ink = false;
        // Stops at the first inked pixel, as one is enough to mark the row.
        for (int x = 0; x < img.width && !ink; ++x) ink = alphaOf(img.at(x, y)) > 0;
        // Counts only the step from a blank row to an inked one: blank, ink, ink, blank, ink gives
        // 2.
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// The pen advance of a string measured with FreeType alone, the way a typesetter would add it
// up: hinted advances plus kerning.
float freetypeAdvance(const char* font, float size, const std::string& ascii) {
    // Returns -1 if FreeType cannot start and 0 if the font cannot be opened. Each byte is treated
    // as one character, so the text must be ASCII.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    float pen = 0;
    if (FT_Init_FreeType(&lib) != 0) return -1;
    if (FT_New_Face(lib, font, 0, &face) == 0) {
        // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel: 13 becomes
        // 832. The width of 0 means the same as the height.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
        FT_UInt prev = 0;
        for (char c : ascii) {
            // Going through unsigned char keeps a negative char from turning into a huge character
            // code.
            FT_UInt gi = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
            // Index 0 stands for no previous glyph, so the first letter is not kerned.
            if (prev && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
                pen += k.x / 64.f;
            }
            // The advance must be read straight after this call, because each load overwrites the
            // face's single glyph slot. Default hinting stays on, which makes these the hinted
            // advances.
            FT_Load_Glyph(face, gi, FT_LOAD_NO_BITMAP);
            pen += face->glyph->advance.x / 64.f;
            prev = gi;
        }
        // The face goes before the library that created it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return pen;
}

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The memory of messages already logged outlives a single test. Without this reset an
        // earlier test could silence a line that this one counts.
        log::resetOnce();
    }
    void TearDown() override {
        log::resetOnce();
    }
    int loggedMentioning(const std::string& word) const { return static_cast<int>(capture_.count(word)); }

    TextRenderer text;
    testsupport::LogCapture capture_;
    // An alias for the capture's own list, so capture_ has to be declared before it.
    std::vector<std::string>& logged = capture_.lines;
};

}  // namespace

TEST_F(TextRendererTest, WidthGrowsWithSizeAndTextAndIsTheSumOfAdvances) {
    const float w20 = text.measureWidth(style(20), "Hello");
    const float w40 = text.measureWidth(style(40), "Hello");
    EXPECT_GT(w20, 0);
    // Slightly less than double is accepted because hinting adjusts the advances at each size
    // separately.
    EXPECT_GT(w40, w20 * 1.8f);
    EXPECT_GT(text.measureWidth(style(20), "Hello world"), w20);

    // The strings mix strongly kerned pairs such as AV with digits and plain words. One pixel of
    // difference is allowed for rounding the total.
    for (const char* s : {"Hello world", "AVATAR Tea", "1234567890", "LEVEL UP"}) {
        for (float size : {13.f, 25.f, 40.f, 120.f}) {
            EXPECT_NEAR(text.measureWidth(style(size), s), freetypeAdvance(kSans, size, s), 1.0) << s << " at " << size;
        }
    }
    EXPECT_NEAR(text.measureWidth(style(40, kBold), "LEVEL UP"), freetypeAdvance(kBold, 40, "LEVEL UP"), 1.0);

    Image img;
    ASSERT_TRUE(text.render(style(25), "Hello world", img));
    // The measured width has to be exactly the width of the picture that render produces, so
    // callers can plan a layout without drawing.
    EXPECT_EQ(img.width, static_cast<int>(text.measureWidth(style(25), "Hello world")));
    EXPECT_NEAR(img.height, text.lineHeight(style(25)), 1.0);
    // Rows follow each other without padding; the pixel arithmetic in other tests relies on this.
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
}

TEST_F(TextRendererTest, KerningPullsPairsTogether) {
    // DejaVu Sans kerns "AV"; without kerning the pair would be as wide as its letters apart.
    const float pair = text.measureWidth(style(60), "AV");
    // Letters measured one at a time have no neighbour to kern with, so their sum is the unkerned
    // width.
    const float apart = text.measureWidth(style(60), "A") + text.measureWidth(style(60), "V");
    EXPECT_LT(pair, apart - 1);
}

TEST_F(TextRendererTest, OutlineWidensThePictureByTwiceItsWidth) {
    TextStyle plain = style(40, kBold);
    TextStyle outlined = plain;
    outlined.outlineWidth = 6;
    const float w0 = text.measureWidth(plain, "LEVEL UP");
    const float w6 = text.measureWidth(outlined, "LEVEL UP");
    // An outline of 6 adds 6 pixels on the left and 6 on the right. The tolerance of 2 covers
    // rounding on both sides.
    EXPECT_NEAR(w6 - w0, 12, 2);

    Image a, b;
    ASSERT_TRUE(text.render(plain, "LEVEL UP", a));
    ASSERT_TRUE(text.render(outlined, "LEVEL UP", b));
    EXPECT_NEAR(b.width - a.width, 12, 2);
    EXPECT_NEAR(b.height - a.height, 12, 2);
    const Box ia = inkBox(a), ib = inkBox(b);
    // The ink itself must grow, not just the empty margin around it.
    EXPECT_NEAR((ib.maxX - ib.minX) - (ia.maxX - ia.minX), 12, 2);
    // The outline's ink stays inside the picture.
    EXPECT_GE(ib.minX, 0);
    EXPECT_LT(ib.maxX, b.width);
}

TEST_F(TextRendererTest, FillPixelsArePremultipliedFillColour) {
    // White makes every channel equal to alpha and black makes them all zero; the other two
    // colours would show swapped channels.
    const Color3B colours[] = {{255, 195, 23}, {255, 255, 255}, {0, 0, 0}, {12, 200, 90}};
    for (Color3B c : colours) {
        TextStyle s = style(48, kBold);
        s.fillColor = c;
        Image img;
        ASSERT_TRUE(text.render(s, "Tea", img));
        int opaque = 0;
        for (uint32_t p : img.pixels) {
            const int a = alphaOf(p), r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // A premultiplied channel is the colour scaled by alpha: 195 at alpha 128 is stored as
            // about 98. One step of rounding is allowed.
            ASSERT_NEAR(r, c.r * a / 255.0, 1.0);
            ASSERT_NEAR(g, c.g * a / 255.0, 1.0);
            ASSERT_NEAR(b, c.b * a / 255.0, 1.0);
            if (a == 255) {
                ++opaque;
                // At full coverage there is nothing to round, so the colour must be exact.
                ASSERT_EQ(p, 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            }
        }
        // Makes sure the exact check above ran on a solid area and not on a few stray pixels.
        EXPECT_GT(opaque, 100);
    }
}

TEST_F(TextRendererTest, OutlineIsDrawnUnderTheFill) {
    TextStyle s = style(80, kBold);
    s.fillColor = {255, 0, 0};
    s.outlineColor = {255, 255, 255, 255};
    s.outlineWidth = 6;
    Image img;
    ASSERT_TRUE(text.render(s, "I", img));
    // Walk the middle row from the left: first the outline, opaque white, then the stem, red.
    const int y = img.height / 2;
    int x = 0;
    while (x < img.width && alphaOf(img.at(x, y)) < 255) ++x;
    // The scan stops at the picture's edge if no opaque pixel exists, so this guards the reads
    // below.
    ASSERT_LT(x, img.width);
    EXPECT_EQ(img.at(x, y), 0xFFFFFFFFu);
    // Two pixels further in is still within the outline, which is 6 wide.
    EXPECT_EQ(img.at(x + 2, y), 0xFFFFFFFFu);
    const Box ink = inkBox(img);
    // The letter is a single stem, so the middle of the ink lies inside the fill.
    EXPECT_EQ(img.at(static_cast<int>(ink.midX()), y), 0xFFFF0000u);
    for (uint32_t p : img.pixels) {
        // In premultiplied form no channel may exceed alpha; laying the fill over the outline must
        // keep that true at the soft edges.
        ASSERT_LE((p >> 16) & 0xFF, alphaOf(p));
        ASSERT_LE((p >> 8) & 0xFF, alphaOf(p));
    }

    // A half-transparent outline stays half-transparent where the fill does not reach.
    s.outlineColor = {0, 0, 255, 128};
    // Reuses the same image, so render has to replace the earlier content completely.
    ASSERT_TRUE(text.render(s, "I", img));
    x = 0;
    while (x < img.width && alphaOf(img.at(x, y)) < 128) ++x;
    ASSERT_LT(x, img.width);
    // Two pixels in, the soft edge is past and coverage is full: alpha is 128 and blue is 255 *
    // 128 / 255 = 128, or 0x80 for both.
    EXPECT_EQ(img.at(x + 2, y), 0x80000080u);
}

TEST_F(TextRendererTest, AlignsInkInsideTheBox) {
    struct Case {
        TextHAlign h;
        TextVAlign v;
    };
    // Six pairs are enough for every horizontal and every vertical setting to appear twice, each
    // time with a different partner.
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top},      {TextHAlign::Center, TextVAlign::Center},
        {TextHAlign::Right, TextVAlign::Bottom},  {TextHAlign::Center, TextVAlign::Top},
        {TextHAlign::Right, TextVAlign::Center},  {TextHAlign::Left, TextVAlign::Bottom},
    };
    for (const Case& c : cases) {
        TextStyle s = style(25);
        // With both dimensions given, the picture takes exactly this size whatever the text needs.
        s.dimensions = {200, 200};
        s.hAlign = c.h;
        s.vAlign = c.v;
        Image img;
        ASSERT_TRUE(text.render(s, "Kitchen", img));
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 200);
        const Box ink = inkBox(img);
        ASSERT_FALSE(ink.empty());
        const int inkW = ink.maxX - ink.minX + 1;
        // Confirms that the word was drawn whole on one line before its position is judged.
        EXPECT_GT(inkW, 60);
        EXPECT_LT(inkW, 120);
        switch (c.h) {
            // The small allowance at the left and right edges leaves room for the blank space that
            // belongs to a glyph.
            case TextHAlign::Left: EXPECT_LE(ink.minX, 3); break;
            case TextHAlign::Center: EXPECT_NEAR(ink.midX(), 100, 2); break;
            case TextHAlign::Right: EXPECT_GE(ink.maxX, 196); break;
        }
        const float line = text.lineHeight(s);
        switch (c.v) {
            // The ink does not fill its line, so vertical checks use the line height: top means
            // within the first line, centre within one line of row 100, bottom within the last
            // line.
            case TextVAlign::Top: EXPECT_LT(ink.maxY, line); break;
            case TextVAlign::Center:
                EXPECT_GT(ink.minY, 100 - line);
                EXPECT_LT(ink.maxY, 100 + line);
                break;
            case TextVAlign::Bottom: EXPECT_GT(ink.minY, 200 - line); break;
        }
    }
}

TEST_F(TextRendererTest, CentredLinesOfDifferentLengthShareACentre) {
    TextStyle s = style(30);
    s.hAlign = TextHAlign::Center;
    Image img;
    ASSERT_TRUE(text.render(s, "wide wide wide\nmm", img));
    const int half = img.height / 2;
    // Cuts the picture into one image per line. The top half keeps the leading rows and the bottom
    // half erases them, which works because rows are stored top first without gaps.
    Image top = img, bottom = img;
    top.height = half;
    top.pixels.resize(static_cast<size_t>(half) * img.width);
    bottom.pixels.erase(bottom.pixels.begin(), bottom.pixels.begin() + static_cast<ptrdiff_t>(half) * img.width);
    bottom.height = img.height - half;
    EXPECT_NEAR(inkBox(top).midX(), inkBox(bottom).midX(), 2);
    // Confirms that the two lines really differ in length; equal lines would share a centre under
    // any alignment.
    EXPECT_LT(inkBox(bottom).maxX - inkBox(bottom).minX, inkBox(top).maxX - inkBox(top).minX);
}

TEST_F(TextRendererTest, WrapsWithinTheBoxWidth) {
    TextStyle s = style(20);
    // A height of 0 leaves the height to the text, while the width of 120 both wraps the lines and
    // fixes the picture's width.
    s.dimensions = {120, 0};
    const std::string words = "collect your reward now or come back soon";
    Image img;
    ASSERT_TRUE(text.render(s, words, img));
    EXPECT_EQ(img.width, 120);
    const float line = text.lineHeight(s);
    // The number of lines depends on the font's metrics, so it is worked out from the height and
    // then confirmed by the ink bands.
    const int lines = static_cast<int>(std::lround(img.height / line));
    EXPECT_GE(lines, 3);
    EXPECT_NEAR(img.height, lines * line, 1);
    EXPECT_EQ(inkBands(img), lines);
    EXPECT_LE(text.measureWidth(s, words), 120);
    // For wrapped text the measured width is that of the widest line. More than half the box shows
    // that lines are being filled and not broken after every word.
    EXPECT_GT(text.measureWidth(s, words), 60);

    // A single word wider than the box is broken between letters, and nothing is cut off.
    s.dimensions = {60, 0};
    ASSERT_TRUE(text.render(s, "unbreakableword", img));
    EXPECT_EQ(img.width, 60);
    EXPECT_GE(std::lround(img.height / line), 3);
    EXPECT_LE(text.measureWidth(s, "unbreakableword"), 60);
    // The last column is 59, so no ink may have been pushed beyond the box.
    EXPECT_LT(inkBox(img).maxX, 60);
}

TEST_F(TextRendererTest, NewlinesMakeLines) {
    const float line = text.lineHeight(style(30));
    ASSERT_GT(line, 30);
    Image one, two, three;
    ASSERT_TRUE(text.render(style(30), "ace", one));
    ASSERT_TRUE(text.render(style(30), "ace\nmum", two));
    // A trailing newline opens another line: this picture is two lines high but has only one band
    // of ink.
    ASSERT_TRUE(text.render(style(30), "ace\n", three));
    EXPECT_NEAR(one.height, line, 1);
    EXPECT_NEAR(two.height, 2 * line, 1);
    EXPECT_NEAR(three.height, 2 * line, 1);
    EXPECT_EQ(inkBands(two), 2);
    EXPECT_EQ(inkBands(three), 1);
    // The width of several lines is that of the widest one, not their sum.
    EXPECT_FLOAT_EQ(text.measureWidth(style(30), "ace\nmum"),
                    std::max(text.measureWidth(style(30), "ace"), text.measureWidth(style(30), "mum")));
}

TEST_F(TextRendererTest, TextTallerThanTheBoxIsClipped) {
    TextStyle s = style(25);
    // Five lines at size 25 need far more than 30 rows, so most of the text must be cut without
    // enlarging the picture.
    s.dimensions = {200, 30};
    Image img;
    ASSERT_TRUE(text.render(s, "one\ntwo\nthree\nfour\nfive", img));
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 30);
    EXPECT_EQ(img.pixels.size(), 200u * 30u);
    EXPECT_FALSE(inkBox(img).empty());
}

TEST_F(TextRendererTest, EmptyTextGivesAnEmptyPictureOrAnEmptyBox) {
    Image img;
    // Empty text counts as success, with no picture and no log line.
    ASSERT_TRUE(text.render(style(25), "", img));
    EXPECT_TRUE(img.empty());
    EXPECT_EQ(text.measureWidth(style(25), ""), 0);

    TextStyle s = style(25);
    s.dimensions = {180, 300};
    // When a box is given, even empty text yields a picture of that size, fully transparent.
    ASSERT_TRUE(text.render(s, "", img));
    EXPECT_EQ(img.width, 180);
    EXPECT_EQ(img.height, 300);
    EXPECT_TRUE(inkBox(img).empty());
    EXPECT_TRUE(logged.empty());
}

TEST_F(TextRendererTest, MissingOrCorruptFontLogsOnceAndGivesNothing) {
    const std::string corrupt = ::testing::TempDir() + "pw_text_corrupt.ttf";
    {
        // The inner block closes the stream, so the contents are on disk before the renderer opens
        // the file.
        std::ofstream f(corrupt, std::ios::binary);
        f << "\x00\x01\x00\x00 definitely not the rest of a font" << std::string(200, '\x7f');
    }
    const std::string missing = "/no/such/dir/pw_missing_font.ttf";
    for (const std::string& path : {missing, corrupt}) {
        TextStyle s = style(25);
        s.fontPath = path;
        s.dimensions = {100, 100};
        Image img;
        // Starts with a 3 x 3 picture to show that a failed render clears old content instead of
        // leaving it to be used by mistake.
        img.width = 3, img.height = 3, img.pixels.assign(9, 1);
        EXPECT_FALSE(text.render(s, "Hello", img)) << path;
        EXPECT_TRUE(img.empty()) << path;
        EXPECT_TRUE(img.pixels.empty()) << path;
        EXPECT_EQ(text.measureWidth(s, "Hello"), 0) << path;
        EXPECT_FALSE(text.render(s, "Again", img)) << path;
        // Three calls used this path, but only the first failure is logged.
        EXPECT_EQ(loggedMentioning(path), 1) << path;
    }
    std::remove(corrupt.c_str());

    // The renderer still works for good fonts afterwards.
    EXPECT_GT(text.measureWidth(style(25), "Hello"), 0);
}

TEST_F(TextRendererTest, UnusableStylesAreRefusedWithALogLine) {
    // Zero, negative, not a number, infinite and absurdly large: a single comparison against zero
    // would not catch them all.
    const float sizes[] = {0, -5, std::nanf(""), std::numeric_limits<float>::infinity(), 1e6f};
    for (float size : sizes) {
        Image img;
        EXPECT_FALSE(text.render(style(size), "Hi", img)) << size;
        EXPECT_TRUE(img.empty());
        EXPECT_EQ(text.measureWidth(style(size), "Hi"), 0);
    }
    EXPECT_GE(loggedMentioning("font size"), 4);

    TextStyle huge = style(25);
    // This box would need about 10^18 pixels, so it has to be refused instead of attempted.
    huge.dimensions = {1e9f, 1e9f};
    Image img;
    EXPECT_FALSE(text.render(huge, "Hi", img));
    EXPECT_TRUE(img.empty());

    // Odd but harmless values are tolerated: a negative or NaN outline means none.
    TextStyle odd = style(25);
    odd.outlineWidth = -3;
    // Dimensions that are negative or not a number count as no box, so the picture is as wide as
    // the plain text.
    odd.dimensions = {std::nanf(""), -4};
    ASSERT_TRUE(text.render(odd, "Hi", img));
    EXPECT_EQ(img.width, static_cast<int>(text.measureWidth(style(25), "Hi")));
}

TEST_F(TextRendererTest, MalformedUtf8DrawsReplacementsAndNeverCrashes) {
    // The entry with an embedded zero passes its length explicitly; built from the bare literal,
    // the string would end at the zero.
    const std::string inputs[] = {
        "\xff\xfe\xfd", "abc\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
        std::string("a\0b", 3), "\x80\x80\x80", "tab\there\r\n\x01\x7f",
    };
    for (const std::string& s : inputs) {
        Image img;
        ASSERT_TRUE(text.render(style(20), s, img));
        // Every input must leave visible ink, so bad bytes are neither dropped silently nor
        // allowed to end the text early.
        EXPECT_FALSE(inkBox(img).empty());
        EXPECT_GT(text.measureWidth(style(20), s), 0);
    }
    // One replacement glyph per bad byte: as wide as the U+FFFD glyph drawn twice.
    EXPECT_FLOAT_EQ(text.measureWidth(style(20), "\xff\xfe"), text.measureWidth(style(20), "\xef\xbf\xbd\xef\xbf\xbd"));
}

TEST_F(TextRendererTest, RerenderingTheSameTextOnlyHitsTheGlyphCache) {
    TextStyle s = style(40, kBold);
    s.outlineWidth = 6;
    Image first, second;
    ASSERT_TRUE(text.render(s, "Hello", first));
    // The renderer is new in this test, so the first drawing has to miss.
    EXPECT_GT(text.glyphCache().stats().misses, 0u);

    // Clears the counters but not the glyphs; otherwise the misses of the first render would still
    // be counted below.
    text.resetGlyphStats();
    ASSERT_TRUE(text.render(s, "Hello", second));
    EXPECT_EQ(text.glyphCache().stats().misses, 0u);
    // Five letters with two lookups each. The repeated l is looked up again each time it occurs.
    EXPECT_EQ(text.glyphCache().stats().hits, 10u);  // a fill and an outline per letter
    EXPECT_EQ(first.pixels, second.pixels);

    // Letters already seen at this size are shared with other strings...
    text.resetGlyphStats();
    // All four letters occur in "Hello". Measuring uses the same cache as rendering, so this needs
    // nothing new.
    text.measureWidth(s, "Hole");
    EXPECT_EQ(text.glyphCache().stats().misses, 0u);
    // ...but another size or outline width is another glyph.
    s.fontSize = 41;
    text.measureWidth(s, "H");
    // At a new size both the fill and the outline of H are missing.
    EXPECT_EQ(text.glyphCache().stats().misses, 2u);
    s.outlineWidth = 2;
    text.measureWidth(s, "H");
    // The counters were not reset, so this is one more miss than before: the fill at size 41 is
    // reused and only the outline is new.
    EXPECT_EQ(text.glyphCache().stats().misses, 3u);
}

TEST_F(TextRendererTest, ABoundedCacheStaysBoundedAndDrawsTheSame) {
    // Eight entries cannot hold this text, which uses all 26 letters with a fill and an outline
    // each, so glyphs are evicted while the string is still being processed.
    TextRenderer small(GlyphCache::Limits{8, 1u << 20});
    TextStyle s = style(30);
    s.outlineWidth = 2;
    s.dimensions = {300, 0};
    const std::string text26 = "the quick brown fox jumps over the lazy dog";
    Image a, b;
    ASSERT_TRUE(small.render(s, text26, a));
    ASSERT_TRUE(text.render(s, text26, b));
    EXPECT_LE(small.glyphCache().size(), 8u);
    EXPECT_GT(small.glyphCache().stats().evictions, 0u);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // Eviction may cost time but must not change a pixel: a glyph dropped from the cache has to
    // stay usable until it is drawn, or be made again identically.
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST_F(TextRendererTest, ClearingCachesRetriesFontsAndRedrawsIdentically) {
    Image a, b;
    ASSERT_TRUE(text.render(style(25), "Stickers", a));
    // After this the glyph cache is empty, so the next render has to rasterise every letter again
    // and still match exactly.
    text.clearCaches();
    EXPECT_EQ(text.glyphCache().size(), 0u);
    ASSERT_TRUE(text.render(style(25), "Stickers", b));
    EXPECT_EQ(a.pixels, b.pixels);
}
