#pragma once
// Small text readers every file format here needs: hex digits, base64, whole-string numbers,
// one copy, so that the formats agree on what they accept.
#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/base/FloatText.h"

namespace eng {

// 0..15, or -1 for anything that is not a hex digit (either case).
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole text as one number: an optional '+' or '-' sign, no spaces, nothing after it.
// Integers that do not fit the type are refused.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-') return false;  // one sign at most
    }
    if (b == e) return false;
    T v{};
    if constexpr (std::is_floating_point_v<T>) {
        if (!parseReal(std::string_view(b, static_cast<size_t>(e - b)), v)) return false;
    } else {
        auto r = std::from_chars(b, e, v);
        if (r.ec != std::errc() || r.ptr != e) return false;
    }
    out = v;
    return true;
}

// "WxH" with two positive whole numbers and nothing else (a window or picture size).
inline bool parseDimensions(std::string_view s, int& width, int& height) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const std::string_view ws = s.substr(0, x), hs = s.substr(x + 1);
    if (ws.empty() || hs.empty() || ws.front() == '+' || hs.front() == '+') return false;
    if (!parseNumber(ws, w) || !parseNumber(hs, h) || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

// How a base64 text went wrong, for callers that report it.
enum class Base64Error { None, BadCharacter, AfterPadding, Truncated };

// Strict base64 with optional padding; ASCII whitespace is skipped. On failure `out` is empty
// and `badChar` holds the offending character for BadCharacter.
Base64Error decodeBase64(std::string_view text, std::vector<uint8_t>& out, char* badChar = nullptr);

}  // namespace eng
