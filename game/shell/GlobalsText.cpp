/*
 * Turns a program-wide global into text when asked for it by name. globalAsText looks first in a
 * table from names to small reader functions, and each reader hands its global to the text
 * overload for its type. Names missing from the table get a second chance as an indexed StickerPos
 * element, and anything else gives nullopt. Nothing here changes a global.
 */
#include "game/shell/GlobalsText.h"

#include <charconv>
#include <functional>
#include <map>

#include "engine/base/FloatText.h"
#include "engine/base/TextParse.h"
#include "engine/scene/Layer.h"
#include "game/shell/Globals.h"

namespace {

std::string text(bool b) { return b ? "true" : "false"; }
std::string text(int32_t i) { return std::to_string(i); }
std::string text(float f) { return eng::formatReal(f); }
// The link is tested before it is followed, because the overlay may already be gone; a null link
// reads "none".
std::string text(const eng::WeakPtr<eng::Layer>& l) { return l ? l->className() : "none"; }

using Reader = std::function<std::string()>;

// The table is built on the first call and kept, but it holds functions rather than values, so
// each lookup reads the global as it is at that moment.
const std::map<std::string, Reader>& readers() {
    static const std::map<std::string, Reader> table = {
        {"My_ScreenSize", [] { return text(My_ScreenSize.width) + "x" + text(My_ScreenSize.height); }},
        {"isIphone", [] { return text(isIphone); }},
        {"isIphone5", [] { return text(isIphone5); }},
        {"isIphone6", [] { return text(isIphone6); }},
        {"I5_Width", [] { return text(I5_Width); }},
        {"I5_Height", [] { return text(I5_Height); }},
        {"Running_View", [] { return text(Running_View); }},
        {"percentage", [] { return text(percentage); }},
        {"StickerNumber", [] { return text(StickerNumber); }},
        {"isSticker_viewon", [] { return text(isSticker_viewon); }},
        {"Reward_On", [] { return text(Reward_On); }},
        {"Share_On", [] { return text(Share_On); }},
        {"Dressup_View", [] { return text(Dressup_View); }},
        {"isCameraOpen", [] { return text(isCameraOpen); }},
        {"photo_clecked", [] { return text(photo_clecked); }},
        {"count_photo", [] { return text(count_photo); }},
        {"teaPourLoad", [] { return text(teaPourLoad); }},
        {"isMainScreen", [] { return text(isMainScreen); }},
        {"isMultiLanguagePopupOpen", [] { return text(isMultiLanguagePopupOpen); }},
        {"LanguageID", [] { return text(LanguageID); }},
        {"effects", [] { return text(effects); }},
        {"music", [] { return text(music); }},
        {"ScalePixels", [] { return text(ScalePixels); }},
        {"language1", [] { return text(language1); }},
        {"language", [] { return text(language); }},
        {"setpanel", [] { return text(setpanel); }},
    };
    return table;
}

}  // namespace

std::optional<std::string> globalAsText(const std::string& name) {
    auto it = readers().find(name);
    if (it != readers().end()) return it->second();
    // StickerPos[N], N in 0..19.
    const std::string prefix = "StickerPos[";
    // The size test demands at least one character between the brackets: the prefix has 11, so
    // "StickerPos[7]" with 13 passes and "StickerPos[]" with 12 does not.
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() + 1 && name.back() == ']') {
        int index = -1;
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - 1);
        // Signs are refused up front, so "-0" and "+3" are not names. "StickerPos[19]" reads the
        // last element, while 20 fails the bound and falls through to nullopt.
        if (!digits.empty() && digits.front() != '+' && digits.front() != '-' && eng::parseNumber(digits, index) && index >= 0 && index < static_cast<int>(StickerPos.size())) {
            const eng::Vec2 p = StickerPos[static_cast<size_t>(index)];
            return text(p.x) + "," + text(p.y);
        }
    }
    return std::nullopt;
}
