/*
 * Checks how TextLayout splits measured items into lines and places their glyphs. Items get fixed
 * advances instead of a font's, so expected widths can be added up by hand. A width of 0 turns
 * wrapping off and leaves newlines as the only breaks. Lines refer to ranges of glyphs, and glyphs
 * refer back to items by index, so results must be read with the same item list that was given to
 * build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

using namespace eng;

namespace {

// Letters advance 10, spaces 5: easy widths to reason about.
std::vector<LayoutItem> items(const std::u32string& text, float kern = 0) {
    std::vector<LayoutItem> out;
    // The kerning belongs to the gap before a letter, so the first item gets none.
    for (char32_t c : text) out.push_back({c, static_cast<uint32_t>(c), c == U' ' ? 5.f : 10.f, out.empty() ? 0 : kern});
    return out;
}

// The text of every line, rebuilt from the placed glyphs.
std::vector<std::u32string> lineTexts(const TextLayout& l, const std::vector<LayoutItem>& it) {
    std::vector<std::u32string> out;
    for (const LayoutLine& line : l.lines()) {
        std::u32string s;
        // Each line covers glyphs from first up to but not including last. Newlines and dropped
        // spaces do not appear in the rebuilt text.
        for (uint32_t g = line.first; g < line.last; ++g) s += it[l.glyphs()[g].item].cp;
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::u32string>;

}  // namespace

TEST(TextLayout, BreaksOnNewlinesOnlyWhenNotWrapping) {
    struct Case {
        std::u32string text;
        Lines want;
    };
    // There is always one line more than there are newlines, so empty text still gives one empty
    // line.
    const Case cases[] = {
        {U"", {U""}},
        {U"abc def", {U"abc def"}},
        {U"ab\ncd", {U"ab", U"cd"}},
        {U"ab\n", {U"ab", U""}},
        {U"\n\n", {U"", U"", U""}},
    };
    // One layout serves all cases, so each build must discard the lines of the one before.
    TextLayout layout;
    for (const Case& c : cases) {
        auto it = items(c.text);
        layout.build(it, 0);
        EXPECT_EQ(lineTexts(layout, it), c.want);
    }
    auto it = items(U"abc def");
    layout.build(it, 0);
    // Six letters and one space: 6 * 10 + 5.
    EXPECT_FLOAT_EQ(layout.widestLine(), 65);
}

TEST(TextLayout, WrapsAtSpacesAndDropsTheSpacesItBrokeAt) {
    struct Case {
        const char* what;
        std::u32string text;
        float width;
        Lines want;
        std::vector<float> widths;
    };
    // In the greedy case "aa bb" takes 20 + 5 + 20 = 45 of 50 and " cc" would bring it to 70, so
    // cc moves down. Trailing spaces would take "aa" to 35 of 30, but they are dropped and neither
    // open a new line nor count in the width.
    const Case cases[] = {
        {"greedy", U"aa bb cc", 50, {U"aa bb", U"cc"}, {45, 20}},
        {"exact fit stays", U"aa bb", 45, {U"aa bb"}, {45}},
        {"run of spaces", U"aa    bb", 30, {U"aa", U"bb"}, {20, 20}},
        {"trailing spaces", U"aa   ", 30, {U"aa"}, {20}},
        {"newline inside", U"aa\nbb cc", 50, {U"aa", U"bb cc"}, {20, 45}},
        {"one word per line", U"aaa bbb ccc", 35, {U"aaa", U"bbb", U"ccc"}, {30, 30, 30}},
    };
    TextLayout layout;
    for (const Case& c : cases) {
        auto it = items(c.text);
        layout.build(it, c.width);
        EXPECT_EQ(lineTexts(layout, it), c.want) << c.what;
        // Stops here on a mismatch, since the loop below indexes the lines by the expected count.
        ASSERT_EQ(layout.lines().size(), c.widths.size()) << c.what;
        for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_FLOAT_EQ(layout.lines()[i].width, c.widths[i]) << c.what;
    }
}

TEST(TextLayout, BreaksAWordLongerThanTheWidthBetweenCharacters) {
    TextLayout layout;
    auto it = items(U"aaaaaaa bb");
    layout.build(it, 25);
    // Two letters take 20 of 25 and a third would need 30. The last "a" stays alone because "a bb"
    // would need 35, and bb is not split as it fits on a line of its own.
    EXPECT_EQ(lineTexts(layout, it), (Lines{U"aa", U"aa", U"aa", U"a", U"bb"}));

    // Narrower than one character: each line still takes one, so layout always progresses.
    it = items(U"abc");
    layout.build(it, 3);
    EXPECT_EQ(lineTexts(layout, it), (Lines{U"a", U"b", U"c"}));
}

TEST(TextLayout, KerningAppliesWithinALineButNotAtItsStart) {
    TextLayout layout;
    auto it = items(U"abc", -2);
    layout.build(it, 0);
    ASSERT_EQ(layout.glyphs().size(), 3u);
    EXPECT_FLOAT_EQ(layout.glyphs()[1].x, 8);
    EXPECT_FLOAT_EQ(layout.widestLine(), 26);

    it = items(U"ab cd", -2);
    layout.build(it, 20);
    ASSERT_EQ(layout.lines().size(), 2u);
    const PlacedGlyph& firstOfSecondLine = layout.glyphs()[layout.lines()[1].first];
    EXPECT_EQ(it[firstOfSecondLine.item].cp, U'c');
    EXPECT_FLOAT_EQ(firstOfSecondLine.x, 0);
    // The kerning before c is ignored at the line start, while the one before d still counts: 10 +
    // 10 - 2 = 18.
    EXPECT_FLOAT_EQ(layout.lines()[1].width, 18);
}
