#pragma once
#include <string>
#include <vector>

#include "assets/generator/Manifest.h"

namespace pw::assets {

// The localisation table, kept as UTF-8 text beside the manifest:
//     keys: Hospital | Kitchen | ...
//     ad: -
//     af: Hospitaal | Kombuis | ...
// One row per language, in the order of the game's language index; "-" as a row or as a cell
// means "no translation": the English text (the key itself) is used.
struct Translations {
    std::vector<std::string> keys;
    std::vector<std::string> codes;
    std::vector<std::vector<std::string>> rows;  // rows[language][key], fallbacks filled in
};

// False, with `why` naming the line, on a malformed table.
bool parseTranslations(const std::string& text, Translations& out, std::string& why);

// From the manifest line: strings "MultiLanguage.plist" from="FILE" entries=55 english=13
//                          key="Hospital" key="Kitchen" ...
// checks the table against the line (same keys, `entries` rows, English at index `english`)
// and writes the property list: each key an array of one text per language.
bool makeLocalisation(const Entry& entry, const std::string& tableText, std::string& plist, std::string& why);

}  // namespace pw::assets
