#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace eng {
struct Image;
}

namespace pwhost::screenshot {

// "screenshot-YYYYMMDD-HHMMSS.png" for the local time `when`; when that name is taken,
// "-2", "-3" and so on before ".png", so that shots within one second keep each other.
std::string fileName(const std::tm& when, const std::function<bool(const std::string&)>& taken);

// Saves `picture` as a PNG into `folder` under a fresh name and logs the path in one line;
// returns the path. With no folder (`folder` empty: `whyNone` says why) or one that cannot
// be written it logs why and saves nothing, returning "".
std::string save(const eng::Image& picture, const std::string& folder, const std::string& whyNone, std::time_t now);

}  // namespace pwhost::screenshot
