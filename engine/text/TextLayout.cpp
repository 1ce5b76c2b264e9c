#include "engine/text/TextLayout.h"

#include <algorithm>

namespace eng {

void TextLayout::build(const std::vector<LayoutItem>& items, float maxWidth) {
    lines_.clear();
    glyphs_.clear();
    const bool wrap = maxWidth > 0;
    // Advances are whole pixels from hinting, but kerning is fractional; a hair of slack keeps
    // text that exactly fills the width on one line.
    const float limit = maxWidth + 1e-3f;
    const size_t n = items.size();
    size_t i = 0;

    for (;;) {
        LayoutLine line;
        line.first = static_cast<uint32_t>(glyphs_.size());
        float pen = 0;
        float inkEnd = 0;        // pen after the last non-space glyph
        bool hasInk = false;
        bool breakable = false;  // a space follows some ink on this line
        size_t breakItem = 0;    // first space of the latest run of spaces after ink
        size_t breakGlyph = 0;   // glyphs_ size at that space
        float breakWidth = 0;    // the line's width if broken there
        bool ended = false;      // by '\n' or by a wrap, so another line follows

        while (i < n) {
            const LayoutItem& it = items[i];
            if (it.cp == U'\n') {
                ++i;
                ended = true;
                break;
            }
            const bool space = it.cp == U' ';
            const float x = pen + (glyphs_.size() > line.first ? it.kernBefore : 0.f);
            const float end = x + it.advance;
            if (wrap && !space && hasInk && end > limit) {
                if (breakable) {
                    glyphs_.resize(breakGlyph);
                    inkEnd = breakWidth;
                    i = breakItem;
                    while (i < n && items[i].cp == U' ') ++i;
                } else {
                    // The line is one long word: it breaks before this character.
                }
                ended = true;
                break;
            }
            if (space && hasInk && (i == 0 || items[i - 1].cp != U' ')) {
                breakable = true;
                breakItem = i;
                breakGlyph = glyphs_.size();
                breakWidth = inkEnd;
            }
            glyphs_.push_back({static_cast<uint32_t>(i), x});
            pen = end;
            if (!space) {
                hasInk = true;
                inkEnd = end;
            }
            ++i;
        }

        line.last = static_cast<uint32_t>(glyphs_.size());
        line.width = wrap ? inkEnd : pen;
        if (wrap) {
            // Trailing spaces of a wrapped line are not part of it.
            while (line.last > line.first && items[glyphs_[line.last - 1].item].cp == U' ') --line.last;
            glyphs_.resize(line.last);
        }
        lines_.push_back(line);
        if (!ended) break;
    }
}

float TextLayout::widestLine() const {
    float w = 0;
    for (const LayoutLine& l : lines_) w = std::max(w, l.width);
    return w;
}

}  // namespace eng
