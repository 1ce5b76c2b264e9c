#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// A character ready for layout: its glyph's advance, and the kerning between it and the
// character before it in the text (applied only when both end up on the same line).
struct LayoutItem {
    char32_t cp = 0;
    uint32_t glyph = 0;
    float advance = 0;
    float kernBefore = 0;
};

struct PlacedGlyph {
    uint32_t item = 0;  // index into the items given to build()
    float x = 0;        // pen position from the start of its line
};

struct LayoutLine {
    uint32_t first = 0;  // range [first, last) in glyphs()
    uint32_t last = 0;
    float width = 0;     // the pen after the line's last glyph
};

// Breaks text into lines: at every '\n', and, given a width, greedily at spaces so that no
// line is wider than it. A word wider than the width on its own is broken between characters.
// A line always keeps at least one character, so a character wider than the width still shows.
// Wrapped lines do not count the spaces they were broken at. Buffers are kept between builds.
class TextLayout {
public:
    void build(const std::vector<LayoutItem>& items, float maxWidth);

    const std::vector<LayoutLine>& lines() const { return lines_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    float widestLine() const;

private:
    std::vector<LayoutLine> lines_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace eng
