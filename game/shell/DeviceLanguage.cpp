/*
 * Turns a language code into its position in a fixed table, and checks whether a number is such a
 * position.
 */
#include "game/shell/DeviceLanguage.h"

#include <array>
#include <string_view>

namespace device_language {

namespace {
// Position in the table is the language index.
constexpr std::array<std::string_view, kCount> kCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",
};
}  // namespace

// "fr" gives 19, while "FR" matches nothing and gives 13. Launch reads a stored index back, so
// reordering the table would change the language it means.
int32_t indexOf(const std::string& code) {
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == code) return static_cast<int32_t>(i);
    return kEnglish;
}

// The last valid index is 54; 55, the table's size, is already refused.
bool isValidIndex(int32_t index) { return index >= 0 && index < kCount; }

}  // namespace device_language
