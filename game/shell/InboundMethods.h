#pragma once
#include <optional>
#include <string>

// The native methods the host calls, on the engine's main thread.
namespace inbound {

// Squeezes the running scene for the host's banner: n from the text, ScalePixels = n + 1.
// A text holding no number is ignored, and n is kept to 0..99, so the scene is never squeezed
// below 1 % of its height nor turned upside down.
void ScaleMyView(const std::string& text);
void saveShareCallback();
void isAdColonyAdAvailable();
void AdColonyVideoShown();

// The integer at the start of the text (blanks, an optional sign, decimal digits), saturated
// to the int range; nullopt when there are no digits.
std::optional<long long> leadingInteger(const std::string& text);

}  // namespace inbound
