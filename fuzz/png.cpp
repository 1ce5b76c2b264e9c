// Any bytes through the engine's PNG loader. A picture that decodes is whole and
// premultiplied, and what it encodes to decodes to the very same pixels.
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "fuzz/FuzzInput.h"

// A refusal is a normal outcome and returns 0; only a broken promise aborts. The checks run from
// the picture's shape to its pixels to the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::beginInput();
    const std::vector<uint8_t> bytes(data, data + size);
    eng::Image image;
    std::string why;
    if (!eng::tryDecodePng(bytes, image, why)) {
        if (!image.pixels.empty() || why.empty()) fuzzinput::broken("a refused picture left pixels or no reason");
        return 0;
    }
    // Signs are tested first, since a negative side cast to size_t would become huge.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        fuzzinput::broken("a decoded picture's size does not match its pixels");
    for (uint32_t p : image.pixels) {
        const uint32_t a = p >> 24;
        // Premultiplying cannot lift a channel above its alpha: 0x80FF0000 has red 255 over alpha
        // 128 and fails.
        if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a)
            fuzzinput::broken("a decoded pixel is not premultiplied");
    }
    std::vector<uint8_t> encoded;
    if (!eng::encodePng(image, encoded)) fuzzinput::broken("a decoded picture did not encode");
    eng::Image again;
    if (!eng::tryDecodePng(encoded, again, why)) fuzzinput::broken("an encoded picture did not decode: " + why);
    // PNG stores colors unpremultiplied, so the trip divides by alpha and multiplies again; exact
    // equality catches any rounding loss.
    if (again.width != image.width || again.height != image.height || again.pixels != image.pixels)
        fuzzinput::broken("a picture changed on its way through encoding");
    return 0;
}
