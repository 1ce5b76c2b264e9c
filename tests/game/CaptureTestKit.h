#pragma once
// Fixture pictures and pixel checks for the tests that read back a captured picture (the
// settings panel's share picture, the camera overlay's photos): a two-colour scene, blue
// above the middle and green below, so that a squeezed or cut capture shows.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"

namespace capturetest {

// Premultiplied ARGB, as the engine stores pixels.
constexpr uint32_t kUpper = 0xFF2060E0u;
constexpr uint32_t kLower = 0xFF20C040u;

// Each channel within 2 of the other: a blend at opacity 254 rounds a shade away.
inline bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        if (ca - cb > 2 || cb - ca > 2) return false;
    }
    return true;
}

// The colour at design point (x, y) of a picture whose rows run top to bottom.
inline uint32_t pixelAt(const eng::Image& img, int x, int y) { return img.at(x, img.height - 1 - y); }

// 1024 x 768: kUpper above the middle, kLower below. (One-colour pictures: shelltest::writePicture.)
inline void writeTwoColourPicture(const std::filesystem::path& dir, const std::string& name) {
    eng::Image img;
    img.width = 1024;
    img.height = 768;
    img.pixels.resize(size_t(1024) * 768);
    // Rows run top to bottom: the upper half of the picture comes first.
    for (int row = 0; row < 768; ++row)
        for (int x = 0; x < 1024; ++x) img.pixels[size_t(row) * 1024 + x] = row < 384 ? kUpper : kLower;
    eng::savePng(img, (dir / name).string());
}

}  // namespace capturetest
