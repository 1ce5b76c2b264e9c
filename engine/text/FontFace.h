#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include "engine/text/Glyph.h"

namespace eng {

// One opened font file. Owns its FT_Face; the FT_Library it came from must outlive it.
// A face has one current size in FreeType, so callers set the size before asking for glyphs,
// metrics or kerning; setting the size it already has costs nothing.
class FontFace {
public:
    FontFace(uint32_t id, std::string path, FT_Face face);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    uint32_t id() const { return id_; }
    const std::string& path() const { return path_; }

    bool setSize(uint32_t size64);
    uint32_t size64() const { return size64_; }

    uint32_t glyphIndex(char32_t cp) const;
    bool hasKerning() const;
    float kerning(uint32_t left, uint32_t right) const;

    // Vertical metrics at the current size, in pixels; descender is negative.
    float ascender() const;
    float descender() const;
    float lineHeight() const;

    // Rasterises a glyph at the current size. With an outline width (1/64 pixel) the result is
    // the glyph grown outward by that radius with round joins: the shape an outline paints
    // before the fill covers its middle. Null if FreeType cannot load or render the glyph.
    std::shared_ptr<Glyph> rasterize(uint32_t glyph, uint32_t outline64, FT_Stroker stroker);

private:
    uint32_t id_;
    std::string path_;
    FT_Face face_;
    uint32_t size64_ = 0;
};

}  // namespace eng
