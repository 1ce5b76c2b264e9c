#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// A picture carried inside a data file (a particle definition's textureImageData): base64
// text, or bytes already decoded by the property-list reader, holding a PNG that is either
// plain or gzip/zlib-packed. Whitespace in the base64 text is ignored.
//
// False with the reason in `why` when any layer is broken; `out` is then empty.
bool decodeEmbeddedImage(const std::string& base64, Image& out, std::string& why);
bool decodeEmbeddedImage(const std::vector<uint8_t>& bytes, Image& out, std::string& why);

}  // namespace eng
