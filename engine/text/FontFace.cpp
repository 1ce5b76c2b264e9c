/*
 * Sizes a FreeType face and turns its glyphs into 8-bit coverage masks with metrics in pixels.
 * setSize() fixes the scale that the metrics, kerning and rasterize() then read from the face.
 * rasterize() renders either the plain glyph or one grown by the stroker, and both paths end in
 * copyBitmap(), which copies the pixels out of FreeType's memory.
 */
#include "engine/text/FontFace.h"

#include <cstdlib>
#include <cstring>

#include FT_GLYPH_H

namespace eng {
namespace {

bool copyBitmap(const FT_Bitmap& bm, Glyph& out) {
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    // A glyph without pixels, such as a space, is a success: it still carries an advance.
    if (out.width == 0 || out.height == 0) return true;
    const int pitch = bm.pitch;
    // A negative pitch means the rows are stored bottom-up from the buffer's start.
    const unsigned char* row0 = pitch >= 0 ? bm.buffer : bm.buffer + static_cast<ptrdiff_t>(-pitch) * (out.height - 1);
    for (int y = 0; y < out.height; ++y) {
        // With pitch -4 and 3 rows, row0 is buffer + 8, and the next rows are read at buffer + 4
        // and buffer.
        const unsigned char* src = row0 + static_cast<ptrdiff_t>(pitch) * y;
        uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
        switch (bm.pixel_mode) {
            case FT_PIXEL_MODE_GRAY:
                if (bm.num_grays == 256) {
                    std::memcpy(dst, src, out.width);
                } else {
                    // Stretches the grey levels to 0..255: with 5 levels top is 4, and a value of
                    // 2 becomes 127.
                    const int top = bm.num_grays > 1 ? bm.num_grays - 1 : 1;
                    for (int x = 0; x < out.width; ++x) dst[x] = static_cast<uint8_t>(src[x] * 255 / top);
                }
                break;
            case FT_PIXEL_MODE_MONO:
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1 with
                // mask 0x20.
                for (int x = 0; x < out.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

FontFace::FontFace(uint32_t id, std::string path, FT_Face face) : id_(id), path_(std::move(path)), face_(face) {}

FontFace::~FontFace() { FT_Done_Face(face_); }

bool FontFace::setSize(uint32_t size64) {
    if (size64 == size64_) return true;
    // At 72 dpi a point is a pixel, so a size64 of 768 means 12 pixels. On failure size64_ keeps
    // its old value, so asking again for the new size tries again.
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(size64), 72, 72) != 0) return false;
    size64_ = size64;
    return true;
}

uint32_t FontFace::glyphIndex(char32_t cp) const { return FT_Get_Char_Index(face_, cp); }

bool FontFace::hasKerning() const { return FT_HAS_KERNING(face_); }

float FontFace::kerning(uint32_t left, uint32_t right) const {
    if (!hasKerning() || left == 0 || right == 0) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.f;
}

float FontFace::ascender() const { return face_->size ? face_->size->metrics.ascender / 64.f : 0; }
float FontFace::descender() const { return face_->size ? face_->size->metrics.descender / 64.f : 0; }
float FontFace::lineHeight() const { return face_->size ? face_->size->metrics.height / 64.f : 0; }

std::shared_ptr<Glyph> FontFace::rasterize(uint32_t glyph, uint32_t outline64, FT_Stroker stroker) {
    // Embedded bitmaps cannot be stroked, and mixing them with outlines would make the fill
    // and its outline disagree, so outlines are always used.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_BITMAP) != 0) return nullptr;
    // The slot belongs to the face and is overwritten by the next load, so whatever the result
    // needs is copied out of it.
    FT_GlyphSlot slot = face_->glyph;
    auto out = std::make_shared<Glyph>();
    out->advance = static_cast<float>(slot->advance.x) / 64.f;

    if (outline64 == 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE || !stroker) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
        out->left = slot->bitmap_left;
        out->top = slot->bitmap_top;
        if (!copyBitmap(slot->bitmap, *out)) return nullptr;
        return out;
    }

    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(slot, &g) != 0) return nullptr;
    // The radius is in 1/64 pixel: 128 grows the shape by 2 pixels on each side, while the advance
    // stays that of the plain glyph.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border alone, filled, is the glyph grown by the radius: no seam where the
    // fill's antialiased edge meets the outline.
    bool ok = FT_Glyph_StrokeBorder(&g, stroker, 0, 1) == 0 && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        out->left = bg->left;
        out->top = bg->top;
        ok = copyBitmap(bg->bitmap, *out);
    }
    // Each conversion above frees its input and replaces g only when it succeeds, so g is the one
    // object left to free on either outcome.
    FT_Done_Glyph(g);
    return ok ? out : nullptr;
}

}  // namespace eng
