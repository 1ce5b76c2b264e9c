#pragma once
#include <string>

// The localised text of `key` (the English text as the game writes it) in the language in use.
// It first refreshes LanguageID from the language source: the language picked in the popup
// once there is one, the device language before that. The localisation file is read once and
// again only when it changes on disk (Director::plists()). A key the file lacks, or one without a text for the language in use, gives the
// key itself (logged once as a data error), so a label shows English rather than nothing.
std::string VexoMultiLanguageString(const std::string& key);

// The localisation file's asset name.
inline constexpr char kMultiLanguageFile[] = "MultiLanguage.plist";
