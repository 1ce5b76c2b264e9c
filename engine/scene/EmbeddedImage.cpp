/*
 * Unpacks an embedded picture layer by layer: base64 text to bytes, an optional inflate, then the
 * PNG decoder. The text overload ends in the byte overload.
 */
#include "engine/scene/EmbeddedImage.h"

#include "engine/base/TextParse.h"
#include "engine/io/Inflate.h"
#include "engine/render/ImageIO.h"

namespace eng {
bool decodeEmbeddedImage(const std::vector<uint8_t>& bytes, Image& out, std::string& why) {
    // Cleared first, so an early return cannot leave an older picture in `out`.
    out = Image{};
    if (bytes.empty()) {
        why = "no image data";
        return false;
    }
    if (!looksDeflateWrapped(bytes.data(), bytes.size())) return tryDecodePng(bytes, out, why);
    std::vector<uint8_t> png;
    if (!inflateWrapped(bytes, png, why)) {
        // The prefix tells a failed unpacking from a bad PNG.
        why = "packed image data: " + why;
        return false;
    }
    return tryDecodePng(png, out, why);
}

bool decodeEmbeddedImage(const std::string& base64, Image& out, std::string& why) {
    std::vector<uint8_t> bytes;
    if (decodeBase64(base64, bytes) != Base64Error::None) {
        out = Image{};
        why = "image data is not base64";
        return false;
    }
    return decodeEmbeddedImage(bytes, out, why);
}

}  // namespace eng
