/*
 * Decodes base64 in one pass: each digit pushes six bits into an accumulator, and a byte leaves as
 * soon as eight are there. A failure empties the output, so no caller sees half a result.
 */
#include "engine/base/TextParse.h"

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

Base64Error decodeBase64(std::string_view text, std::vector<uint8_t>& out, char* badChar) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    auto failWith = [&](Base64Error e) {
        out.clear();
        return e;
    };
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Digit(c);
        if (v < 0) {
            if (badChar) *badChar = c;
            return failWith(Base64Error::BadCharacter);
        }
        if (padding) return failWith(Base64Error::AfterPadding);
        // For "TW", T is 19 and W is 22: acc becomes 1238 with 12 bits, 1238 >> 4 gives the byte
        // 77, and the low four bits (6) wait for the next digit.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            // Drops the bits already written, so acc never outgrows 12 bits however long the text.
            acc &= (1u << bits) - 1;
        }
    }
    // Six leftover bits cannot come from whole bytes: the text was cut short.
    if (bits >= 6) return failWith(Base64Error::Truncated);
    return Base64Error::None;
}

}  // namespace eng
