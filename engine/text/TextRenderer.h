#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace eng {

class FontFace;
class FontLibrary;

// Turns label text into pictures. Owns FreeType, the faces opened so far (by path, failures
// included, so a missing font is looked for and reported once) and the glyph cache.
//
// The picture: lines break at '\n' and, when the style's box has a width, wrap inside it.
// Without a box the picture just holds the text: as wide as the widest line (plus the outline
// on both sides) and one line height per line. With a box the picture is exactly the box
// (a zero side still fits the text), lines are aligned inside it, and whatever does not fit
// is clipped. The outline sits under the fill.
//
// Not thread-safe; one instance serves the main thread.
class TextRenderer {
public:
    TextRenderer() : TextRenderer(GlyphCache::Limits{}) {}
    explicit TextRenderer(GlyphCache::Limits limits);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Premultiplied ARGB32 into `out`. False, with `out` empty and a log line, when the font
    // cannot be loaded or the style is unusable. Empty text with no box gives an empty picture
    // and true.
    bool render(const TextStyle& style, const std::string& utf8, Image& out);
    // The width of the text itself, not of its box: the widest line, outline included, with
    // the lines wrapped as the box's width wraps them. Without a box this is the width of the
    // picture render() gives. 0 if the font cannot be loaded.
    float measureWidth(const TextStyle& style, const std::string& utf8);
    // The size of the picture render() would give, without drawing it.
    Size measure(const TextStyle& style, const std::string& utf8);

    // Line height at a style's font and size (0 if the font cannot be loaded).
    float lineHeight(const TextStyle& style);

    const GlyphCache& glyphCache() const { return glyphs_; }
    void resetGlyphStats() { glyphs_.resetStats(); }
    // Forgets every face and glyph; a font that failed to load is tried again.
    void clearCaches();

private:
    struct Frame {
        int width = 0;
        int height = 0;
        float pad = 0;
        float top = 0;  // y of the first line's top in the picture
        float ascender = 0;
        float lineHeight = 0;
        float contentWidth = 0;
    };
    struct LineExtent {
        float left = 0;   // from the line's pen origin
        float right = 0;
    };

    FontFace* face(const std::string& path);
    std::shared_ptr<const Glyph> glyph(FontFace& face, uint32_t index, uint32_t outline64);
    bool prepare(const TextStyle& style, const std::string& utf8, Frame& frame);
    void draw(const TextStyle& style, const Frame& frame, Image& out);

    std::unique_ptr<FontLibrary> library_;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces_;
    uint32_t nextFaceId_ = 1;
    GlyphCache glyphs_;

    // Working buffers kept between calls so a steady label allocates nothing but its picture.
    std::vector<char32_t> codepoints_;
    std::vector<LayoutItem> items_;
    std::vector<std::shared_ptr<const Glyph>> fills_;
    std::vector<std::shared_ptr<const Glyph>> strokes_;
    std::vector<LineExtent> extents_;
    std::vector<uint8_t> fillPlane_;
    std::vector<uint8_t> strokePlane_;
    TextLayout layout_;
};

}  // namespace eng
