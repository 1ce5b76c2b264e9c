/*
 * Lays shots out in a grid on one dark picture, each shrunk to a fixed size with its caption
 * beneath. compose works out the grid from the number of tiles, then blends every thumbnail and
 * caption into its cell. Tiles without a shot still take up their cell.
 */
#include "host/tour/ContactSheet.h"

#include <algorithm>

#include "engine/render/FrameScale.h"
#include "engine/text/TextRenderer.h"

namespace pwhost {

namespace {

constexpr int kGap = 8;
constexpr int kCaption = 22;
constexpr uint32_t kBackground = 0xFF202020;

// Premultiplied source over the destination.
void blend(eng::Image& dst, const eng::Image& src, int left, int top) {
    for (int y = 0; y < src.height; ++y) {
        const int dy = top + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            const int dx = left + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint32_t s = src.at(x, y);
            uint32_t& d = dst.pixels[static_cast<size_t>(dy) * dst.width + dx];
            // The source colours already include their alpha, so only the destination is weighted.
            // A source channel of 128 at alpha 128 over 32 gives 128 + (32 * 127 + 127) / 255 =
            // 144.
            const uint32_t keep = 255 - (s >> 24);
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t c = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * keep + 127) / 255;
                // The limit keeps a channel from spilling into the one above it.
                out |= std::min<uint32_t>(c, 255) << shift;
            }
            d = out;
        }
    }
}

}  // namespace

ContactSheet::ContactSheet(int columns, int thumbWidth, int thumbHeight, std::string fontPath)
    : columns_(std::max(1, columns)),
      thumbW_(std::max(1, thumbWidth)),
      thumbH_(std::max(1, thumbHeight)),
      fontPath_(std::move(fontPath)) {}

eng::Image ContactSheet::compose(const std::vector<Tile>& tiles) {
    eng::Image sheet;
    // Without tiles the column count below would be 0 and the row count would divide by it.
    if (tiles.empty()) return sheet;
    const int cols = std::min<int>(columns_, static_cast<int>(tiles.size()));
    // Rounds up: five tiles in three columns give (5 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(tiles.size()) + cols - 1) / cols;
    const int cellW = thumbW_ + kGap, cellH = thumbH_ + kCaption + kGap;
    sheet.width = cols * cellW + kGap;
    sheet.height = rows * cellH + kGap;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kBackground);

    eng::TextRenderer text;
    eng::TextStyle style;
    style.fontPath = fontPath_;
    style.fontSize = 13;
    style.dimensions = eng::Size(float(thumbW_), float(kCaption));
    style.hAlign = eng::TextHAlign::Center;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int left = kGap + static_cast<int>(i % cols) * cellW;
        const int top = kGap + static_cast<int>(i / cols) * cellH;
        if (!tiles[i].shot.empty()) blend(sheet, eng::scaledFrame(tiles[i].shot, thumbW_, thumbH_), left, top);
        eng::Image caption;
        // Without a font, or when the text cannot be rendered, the strip under the thumbnail stays
        // plain background.
        if (!fontPath_.empty() && text.render(style, tiles[i].caption, caption)) blend(sheet, caption, left, top + thumbH_ + 2);
    }
    return sheet;
}

}  // namespace pwhost
