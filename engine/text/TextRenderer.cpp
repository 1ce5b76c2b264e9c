/*
 * Makes a picture from styled text in two stages: prepare() decodes the text, fetches a coverage
 * bitmap per character, lays them out and settles the picture's size; draw() stamps the bitmaps
 * into 8-bit planes and blends those into pixels. The measuring calls stop after the first stage,
 * so they share the picture's arithmetic. The stages are joined by a Frame and by the member
 * buffers, which prepare() refills, so draw() must follow the prepare() of its own text. fills_,
 * and strokes_ when there is an outline, run parallel to items_.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace eng {
namespace {

// Far beyond any label the game shows (its largest is 120 points on a 1024 x 768 screen), and
// small enough that a bad value cannot ask for gigabytes.
constexpr float kMaxFontSize = 1024;
constexpr float kMaxOutline = 256;
constexpr int kMaxSide = 8192;
// Caps the area as well as the sides: 8192 x 2048 just passes, and takes 64 MiB at 4 bytes a
// pixel.
constexpr int64_t kMaxPixels = int64_t(4096) * 4096;

uint32_t to64(float v) { return static_cast<uint32_t>(std::lround(v * 64.f)); }

// a * b / 255, rounded, for 8-bit values.
uint32_t mul255(uint32_t a, uint32_t b) {
    // Full alpha leaves a color unchanged: 255 * 255 gives t = 65153, adding its high part 254
    // makes 65407, and the shift leaves 255.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

int side(float boxSide, float content) {
    return boxSide > 0 ? static_cast<int>(std::ceil(boxSide)) : static_cast<int>(std::ceil(content));
}

void blitMax(const Glyph& g, int px, int py, std::vector<uint8_t>& plane, int w, int h) {
    // Clips to the plane: a 10-wide glyph at px = -3 covers columns 0 to 6 and reads from its own
    // column 3.
    const int x0 = std::max(0, px), x1 = std::min(w, px + g.width);
    const int y0 = std::max(0, py), y1 = std::min(h, py + g.height);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* src = g.coverage.data() + static_cast<size_t>(y - py) * g.width + (x0 - px);
        uint8_t* dst = plane.data() + static_cast<size_t>(y) * w + x0;
        // The larger value wins, so overlapping neighbours merge; adding 200 and 100 would wrap to
        // 44.
        for (int x = x0; x < x1; ++x, ++src, ++dst) *dst = std::max(*dst, *src);
    }
}

}  // namespace

TextRenderer::TextRenderer(GlyphCache::Limits limits)
    : library_(std::make_unique<FontLibrary>()), glyphs_(limits) {}

// Faces close before the library they came from: members go in reverse order of declaration.
TextRenderer::~TextRenderer() = default;

void TextRenderer::clearCaches() {
    glyphs_.clear();
    faces_.clear();
}

FontFace* TextRenderer::face(const std::string& path) {
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.get();
    // clearCaches() does not rewind the counter, so a reopened font gets a new id and with it new
    // glyph keys. A null result is stored too.
    auto opened = library_->open(path, nextFaceId_++);
    FontFace* f = opened.get();
    faces_.emplace(path, std::move(opened));
    return f;
}

// The key uses the face's current size, so setSize() must come first. The result is never null,
// and sharing it keeps the glyph alive for the working buffers whatever the cache does with its
// own reference.
std::shared_ptr<const Glyph> TextRenderer::glyph(FontFace& f, uint32_t index, uint32_t outline64) {
    const GlyphKey key{f.id(), f.size64(), outline64, index};
    if (auto hit = glyphs_.find(key)) return hit;
    std::shared_ptr<const Glyph> made = f.rasterize(index, outline64, library_->stroker());
    if (!made) {
        log::once(LogLevel::Warn, "text: font '" + f.path() + "' cannot draw glyph " + std::to_string(index));
        // Remembered as blank, so a broken glyph is not retried every frame.
        made = std::make_shared<const Glyph>();
    }
    glyphs_.insert(key, made);
    return made;
}

bool TextRenderer::prepare(const TextStyle& style, const std::string& utf8, Frame& frame) {
    // NaN fails both range comparisons, so it has to be caught by isfinite.
    if (!std::isfinite(style.fontSize) || style.fontSize <= 0 || style.fontSize > kMaxFontSize) {
        log::once(LogLevel::Warn, "text: font size " + std::to_string(style.fontSize) + " for '" + style.fontPath +
                                      "' is out of range");
        return false;
    }
    FontFace* f = face(style.fontPath);
    if (!f) return false;
    // One face serves every size of its font, so the size is set on each call, before anything is
    // measured or drawn with it.
    if (!f->setSize(to64(style.fontSize))) {
        log::once(LogLevel::Warn, "text: font '" + style.fontPath + "' cannot be set to size " +
                                      std::to_string(style.fontSize));
        return false;
    }

    float outline = std::isfinite(style.outlineWidth) ? std::clamp(style.outlineWidth, 0.f, kMaxOutline) : 0.f;
    // Both the outline test and the padding use the rounded 64ths, to match what is rasterized:
    // 1.3 becomes 83, a pad of 1.296875, and 0.005 becomes 0, no outline.
    const uint32_t outline64 = to64(outline);
    const bool stroked = outline64 > 0;
    frame.pad = outline64 / 64.f;
    const float boxW = std::isfinite(style.dimensions.width) ? std::max(0.f, style.dimensions.width) : 0.f;
    const float boxH = std::isfinite(style.dimensions.height) ? std::max(0.f, style.dimensions.height) : 0.f;

    codepoints_.clear();
    decodeUtf8(utf8, codepoints_);
    items_.clear();
    fills_.clear();
    strokes_.clear();
    uint32_t prev = 0;
    for (char32_t cp : codepoints_) {
        if (cp == U'\t') cp = U' ';
        if (cp == U'\n') {
            items_.push_back({cp, 0, 0, 0});
            // The null keeps the indices in step with items_. Later code dereferences entries
            // untested, so it relies on the layout placing no glyph for a line break.
            fills_.push_back(nullptr);
            if (stroked) strokes_.push_back(nullptr);
            prev = 0;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) continue;  // other control characters draw nothing
        const uint32_t index = f->glyphIndex(cp);
        auto fill = glyph(*f, index, 0);
        // The advance is the fill's even with an outline, and must be read before the move below
        // empties the pointer.
        items_.push_back({cp, index, fill->advance, f->kerning(prev, index)});
        fills_.push_back(std::move(fill));
        if (stroked) strokes_.push_back(glyph(*f, index, outline64));
        prev = index;
    }

    // Zero means no wrapping, so a box narrower than its outline passes 0.001 instead. A box of
    // 100 with a pad of 2 leaves 96.
    layout_.build(items_, boxW > 0 ? std::max(boxW - 2 * frame.pad, 1e-3f) : 0.f);

    // Each line's horizontal extent: its advance plus the outline on both sides, grown to take
    // in ink that overhangs the advance, so nothing is cut off at the picture's edge.
    const auto& lines = layout_.lines();
    const auto& placed = layout_.glyphs();
    extents_.assign(lines.size(), {});
    frame.contentWidth = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LayoutLine& line = lines[li];
        if (line.first == line.last) continue;
        // With a width of 50 and a pad of 2 this starts as -2 to 52; a first glyph whose ink
        // begins at -4 widens it to -4 to 52.
        LineExtent e{-frame.pad, line.width + frame.pad};
        for (uint32_t gi = line.first; gi < line.last; ++gi) {
            const PlacedGlyph& p = placed[gi];
            const Glyph& g = stroked ? *strokes_[p.item] : *fills_[p.item];
            if (g.width == 0 || g.height == 0) continue;
            e.left = std::min(e.left, p.x + g.left);
            e.right = std::max(e.right, p.x + g.left + g.width);
        }
        extents_[li] = e;
        frame.contentWidth = std::max(frame.contentWidth, std::ceil(e.right - e.left));
    }

    frame.ascender = f->ascender();
    frame.lineHeight = f->lineHeight();
    // Without a placed glyph the content height is 0, even when line breaks made several lines.
    const bool anyGlyph = !placed.empty();
    const float contentHeight = anyGlyph ? std::ceil(lines.size() * frame.lineHeight + 2 * frame.pad) : 0.f;
    // The box side is held to 8193 before it becomes an int, since converting a float beyond int's
    // range is undefined; 8193 still fails the check below.
    frame.width = side(std::min(boxW, float(kMaxSide) + 1), frame.contentWidth);
    frame.height = side(std::min(boxH, float(kMaxSide) + 1), contentHeight);
    if (frame.width > kMaxSide || frame.height > kMaxSide || int64_t(frame.width) * frame.height > kMaxPixels) {
        log::once(LogLevel::Warn, "text: a label in '" + style.fontPath + "' would be " + std::to_string(frame.width) +
                                      " x " + std::to_string(frame.height) + " pixels; not drawn");
        return false;
    }
    switch (style.vAlign) {
        case TextVAlign::Top: frame.top = 0; break;
        // Negative when the text is taller than the box: 60 in 40 gives -10, clipping both ends
        // alike.
        case TextVAlign::Center: frame.top = (frame.height - contentHeight) * 0.5f; break;
        case TextVAlign::Bottom: frame.top = frame.height - contentHeight; break;
    }
    return true;
}

void TextRenderer::draw(const TextStyle& style, const Frame& frame, Image& out) {
    const int w = frame.width, h = frame.height;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return;

    const bool stroked = !strokes_.empty();
    fillPlane_.assign(out.pixels.size(), 0);
    if (stroked) strokePlane_.assign(out.pixels.size(), 0);

    const auto& lines = layout_.lines();
    const auto& placed = layout_.glyphs();
    for (size_t li = 0; li < lines.size(); ++li) {
        const LayoutLine& line = lines[li];
        if (line.first == line.last) continue;
        const LineExtent& e = extents_[li];
        const float lineW = e.right - e.left;
        // Puts the line's left extent, not its pen origin, at x = 0. For -2 to 52 in a width of
        // 100, ox is 2 on the left, 25 centered and 48 on the right.
        float ox = -e.left;
        if (style.hAlign == TextHAlign::Center) ox += (w - lineW) * 0.5f;
        else if (style.hAlign == TextHAlign::Right) ox += w - lineW;
        // Rounded from the exact sum for each line, so errors do not build up: a line height of
        // 14.4 gives steps of 14, 29, 43.
        const long baseline = std::lround(frame.top + frame.pad + frame.ascender + li * frame.lineHeight);
        for (uint32_t gi = line.first; gi < line.last; ++gi) {
            const PlacedGlyph& p = placed[gi];
            const long penX = std::lround(ox + p.x);
            const Glyph& fill = *fills_[p.item];
            blitMax(fill, int(penX + fill.left), int(baseline - fill.top), fillPlane_, w, h);
            if (stroked) {
                const Glyph& s = *strokes_[p.item];
                blitMax(s, int(penX + s.left), int(baseline - s.top), strokePlane_, w, h);
            }
        }
    }

    // Fill over outline, premultiplied: result = fill + outline * (1 - fill alpha).
    const uint32_t fr = style.fillColor.r, fg = style.fillColor.g, fb = style.fillColor.b;
    // Spelled orr because "or" is a reserved word in C++.
    const uint32_t orr = style.outlineColor.r, og = style.outlineColor.g, ob = style.outlineColor.b;
    const uint32_t oa = style.outlineColor.a;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint32_t f = fillPlane_[i];
        uint32_t a = f, r = mul255(fr, f), g = mul255(fg, f), b = mul255(fb, f);
        if (stroked && strokePlane_[i] != 0 && f != 255) {
            const uint32_t sa = mul255(strokePlane_[i], oa);
            const uint32_t keep = 255 - f;
            a += mul255(sa, keep);
            r += mul255(mul255(orr, sa), keep);
            g += mul255(mul255(og, sa), keep);
            b += mul255(mul255(ob, sa), keep);
        }
        // No channel exceeds a, and a is at most f + (255 - f) = 255, so nothing carries into the
        // neighbouring byte.
        out.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

bool TextRenderer::render(const TextStyle& style, const std::string& utf8, Image& out) {
    Frame frame;
    if (!prepare(style, utf8, frame)) {
        out = Image{};
        return false;
    }
    draw(style, frame, out);
    return true;
}

float TextRenderer::measureWidth(const TextStyle& style, const std::string& utf8) {
    Frame frame;
    return prepare(style, utf8, frame) ? frame.contentWidth : 0.f;
}

Size TextRenderer::measure(const TextStyle& style, const std::string& utf8) {
    Frame frame;
    if (!prepare(style, utf8, frame)) return {};
    return {float(frame.width), float(frame.height)};
}

// Empty text still goes through the checks on font size and box, so a style they refuse gives 0.
float TextRenderer::lineHeight(const TextStyle& style) {
    Frame frame;
    return prepare(style, std::string(), frame) ? frame.lineHeight : 0.f;
}

}  // namespace eng
