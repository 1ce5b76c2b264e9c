/*
 * Scans a small fixed table of language ids and picture names, returning the English picture when
 * no row matches.
 */
#include "game/menus/MainScreenTitle.h"

#include <array>
#include <utility>

namespace mainscreen {

std::string titlePicture(int32_t languageId) {
    static constexpr std::array<std::pair<int32_t, const char*>, 12> kTitles{{
        {2, "Arabic.png"},
        {10, "German.png"},
        {13, kEnglishTitle},
        {15, "Spanish.png"},
        {19, "French.png"},
        {21, "Hindi.png"},
        {24, "Indonesian.png"},
        {26, "Japanese.png"},
        {29, "Korean.png"},
        {34, "Dutch.png"},
        {41, "Russian.png"},
        {54, "Chinese(Simplified).png"},
    }};
    // Index 13 finds kEnglishTitle in its own row; 14 has no row and falls through to it.
    for (const auto& [id, picture] : kTitles)
        if (id == languageId) return picture;
    return kEnglishTitle;
}

}  // namespace mainscreen
