#pragma once
// Which title picture the title screen shows for a language index.
#include <cstdint>
#include <string>

namespace mainscreen {

// The languages with a title of their own get it; every other index, and anything out of
// range, shows the English title.
std::string titlePicture(int32_t languageId);

inline constexpr char kEnglishTitle[] = "MainTitle.png";

}  // namespace mainscreen
