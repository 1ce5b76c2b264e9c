/*
 * Handles what the host reports to the game: a new scene scale, a finished share and the state of
 * the video ad. The scale arrives as text, is parsed and clamped here, and goes through
 * ScalePixels to demoClass, which does the squeeze. The ad calls show a message and store a flag.
 */
#include "game/shell/InboundMethods.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBox.h"
#include "game/shell/SettingsKeys.h"
#include "game/shell/SettingsWrite.h"
#include "game/shell/demoClass.h"

namespace inbound {

std::optional<long long> leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    long long n = 0;
    // Capping after every digit keeps n * 10 far from overflow, however long the number. The cap
    // is INT_MAX + 1 so that -2147483648 survives negation; the final clamp brings the positive
    // side back to INT_MAX.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min<long long>(n * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    n = negative ? -n : n;
    return std::clamp<long long>(n, INT_MIN, INT_MAX);
}

void ScaleMyView(const std::string& text) {
    std::optional<long long> read = leadingInteger(text);
    if (!read) {
        eng::log::warn("ScaleMyView: " + eng::log::quoted(text) + " holds no number; the scene keeps its scale");
        return;
    }
    const long long n = std::clamp<long long>(*read, 0, 99);
    if (n != *read) eng::log::warn("ScaleMyView: " + std::to_string(*read) + " is outside 0..99; using " + std::to_string(n));
    // ScaleMyView_Global reads ScalePixels, so it must be set first. Text "89" gives 90 percent,
    // and "150" is cut to 99 and gives 100.
    ScalePixels = static_cast<float>(n + 1);
    demoClass::ScaleMyView_Global();
    eng::log::info(std::to_string(n) + " View Scale");
}

void saveShareCallback() { eng::log::info("Sharing Done"); }

void isAdColonyAdAvailable() {
    showMessageBox("AdColony ad Available", "AdColony ad Available");
    settings::writeBool(keys::isAdColonyAdAvailable, true);
}

void AdColonyVideoShown() {
    showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    settings::writeBool(keys::isAdColonyAdAvailable, false);
}

}  // namespace inbound
