#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Unpacks deflate data wrapped as gzip or zlib (told apart by their first bytes), as particle
// definitions embed their pictures. The output is capped, so a corrupt or hostile stream gives
// false with the reason in `why` and leaves `out` empty.
bool inflateWrapped(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& why,
                    size_t maxOutput = size_t(64) << 20);

inline bool inflateWrapped(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& why) {
    return inflateWrapped(in.data(), in.size(), out, why);
}

// True when the bytes start like a gzip or zlib stream.
bool looksDeflateWrapped(const uint8_t* data, size_t size);

}  // namespace eng
