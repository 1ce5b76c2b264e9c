/*
 * Walks the bytes once, front to back: the lead byte sets how many continuation bytes to expect,
 * their bits are folded in, and the result is range-checked before it is appended.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace eng {

void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest value that needs this length. C0 80 is well shaped but yields 0, below
        // 0x80, so it is refused as overlong.
        char32_t minimum = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        size_t j = 1;
        // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC. A complete sequence leaves j at
        // extra + 1, its full length.
        for (; j <= static_cast<size_t>(extra) && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j)
            cp = (cp << 6) | (s[i + j] & 0x3F);
        if (j <= static_cast<size_t>(extra)) {
            // Truncated: the lead byte is bad; resume at the byte that broke the sequence so a
            // following valid character is not swallowed.
            out.push_back(kReplacementChar);
            i += j;
            continue;
        }
        const bool valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacementChar);
        i += j;
    }
}

}  // namespace eng
