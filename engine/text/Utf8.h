#pragma once
#include <string_view>
#include <vector>

namespace eng {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes UTF-8 into code points, appending to `out`. Every byte that cannot start or continue
// a valid sequence (stray continuation bytes, truncated or overlong forms, surrogates, values
// past U+10FFFF) becomes one U+FFFD, so text from any source is safe to lay out.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace eng
