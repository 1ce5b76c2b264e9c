#pragma once
// What the desktop and browser hosts read from the library's calls to them.
#include <string>
#include <variant>
#include <vector>

#include "engine/native/NativeBridge.h"

namespace pwhost {

// The call's first argument when it is a text, else empty.
inline std::string firstText(const std::vector<eng::NativeValue>& args) {
    if (!args.empty())
        if (const auto* s = std::get_if<std::string>(&args[0])) return *s;
    return "";
}

// The library hands over bare names of files it has just written; anything else (a folder, a
// climb out, an absolute path) could make a host's copy read or write outside the folders it owns.
inline bool bareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace pwhost
