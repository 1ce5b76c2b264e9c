#include "engine/scene/EmbeddedImage.h"

#include "engine/io/Inflate.h"
#include "engine/render/ImageIO.h"

namespace eng {
namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Digit(c);
        if (v < 0 || padding) {
            out.clear();
            return false;
        }
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // Six leftover bits cannot come from whole bytes: the text was cut short.
    if (bits >= 6) {
        out.clear();
        return false;
    }
    return true;
}

bool decodeEmbeddedImage(const std::vector<uint8_t>& bytes, Image& out, std::string& why) {
    out = Image{};
    if (bytes.empty()) {
        why = "no image data";
        return false;
    }
    if (!looksDeflateWrapped(bytes.data(), bytes.size())) return tryDecodePng(bytes, out, why);
    std::vector<uint8_t> png;
    if (!inflateWrapped(bytes, png, why)) {
        why = "packed image data: " + why;
        return false;
    }
    return tryDecodePng(png, out, why);
}

bool decodeEmbeddedImage(const std::string& base64, Image& out, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!decodeBase64(base64, bytes)) {
        out = Image{};
        why = "image data is not base64";
        return false;
    }
    return decodeEmbeddedImage(bytes, out, why);
}

}  // namespace eng
