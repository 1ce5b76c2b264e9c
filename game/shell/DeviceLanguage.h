#pragma once
#include <cstdint>
#include <string>

// The language index (0..54) of a two-letter device language code, compared exactly.
// A code outside the table gives English.
namespace device_language {

inline constexpr int32_t kEnglish = 13;
inline constexpr int32_t kCount = 55;

int32_t indexOf(const std::string& code);
bool isValidIndex(int32_t index);

}  // namespace device_language
