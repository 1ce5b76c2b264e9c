#pragma once
// Every key the game keeps in the settings store. A missing key reads as its default
// (false, 0 or 0.0); every write is followed by a flush.
#include <string>

namespace keys {

inline constexpr char Scale_Ratio[] = "Scale_Ratio";                  // float, 0.0; 1.0 at each launch
inline constexpr char Ad_Gravity_Bottom[] = "Ad_Gravity_Bottom";      // bool, false; true at each launch
inline constexpr char IsLocalAppLanguage[] = "IsLocalAppLanguage";    // bool, false
inline constexpr char MyMultiLanguageID[] = "MyMultiLanguageID";      // integer, 0
inline constexpr char progress_fill[] = "progress_fill";              // integer, 0
inline constexpr char isAdColonyAdAvailable[] = "isAdColonyAdAvailable";  // bool, false

// Sticker d (1..8) on the book page: "objectX_%d", "objectY_%d" float 0.0, "objectZ_%d" integer 0.
inline std::string objectX(int d) { return "objectX_" + std::to_string(d); }
inline std::string objectY(int d) { return "objectY_" + std::to_string(d); }
inline std::string objectZ(int d) { return "objectZ_" + std::to_string(d); }

}  // namespace keys
