#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// PNG in and out for Image (premultiplied ARGB32, rows top to bottom).
//
// Decoding accepts every PNG colour type and depth (palette, grey, grey+alpha, RGB, RGBA,
// 1 to 16 bits, transparency chunks, interlacing). Bad data gives false and a log line naming
// the source; `out` is then left empty. A picture of more than kMaxPicturePixels is refused
// from its header, before any memory is reserved for its pixels. Writing un-premultiplies to 8-bit RGBA, unfiltered, with zlib
// level 1: a quarter of libpng's default time or less, files a little larger, still lossless;
// the stand-in pack is written the same way, which also makes it the fastest to load.

// The largest picture the game can use: a 2048 x 1536 screen's frame and then some.
constexpr int kMaxPictureSide = 4096;
constexpr int64_t kMaxPicturePixels = int64_t(kMaxPictureSide) * kMaxPictureSide;

// One channel premultiplied the way decoding does it.
inline uint32_t premultiplyChannel(uint32_t c, uint32_t a) { return (c * a + 127) / 255; }
// The inverse used when writing, chosen so that premultiplyChannel(unpremultiplyChannel(p, a), a)
// gives p back for every valid p <= a: a saved picture reloads to the very same pixels.
inline uint32_t unpremultiplyChannel(uint32_t p, uint32_t a) {
    if (a == 0) return 0;
    uint32_t c = (p * 255 + a / 2) / a;
    return c > 255 ? 255 : c;
}

// `sourceName` only labels log lines.
bool decodePng(const std::vector<uint8_t>& bytes, Image& out, const std::string& sourceName = "<memory>");
bool loadPng(const std::string& path, Image& out);
// The same decode without the log line: the reason goes to `why`, for callers that report
// failures themselves (the texture cache logs each bad picture once, by name).
bool tryDecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& why);

bool encodePng(const Image& img, std::vector<uint8_t>& out);
// Writes a temporary file beside the target and renames it over, so a reader never sees half
// a picture and a failed save leaves the old one.
bool savePng(const Image& img, const std::string& path);

}  // namespace eng
