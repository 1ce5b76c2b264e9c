#pragma once
#include <optional>
#include <string>

// A program-wide global by its name, as text: "true"/"false", integers, reals in their
// shortest form ("100", "0.9"), sizes as "WxH", points as "X,Y" (StickerPos[N]), overlays
// as the class name or "none". nullopt for a name that is not a global.
std::optional<std::string> globalAsText(const std::string& name);
