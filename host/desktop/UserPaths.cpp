/*
 * Reads environment variables through the lookup function the caller passes in and derives two
 * strings: the folder for the player's files and a language code. Both functions treat an unset
 * variable and an empty one alike, because the shared helper turns a null result into an empty
 * string.
 */
#include "host/desktop/UserPaths.h"

#include <cctype>

namespace pwhost::user_paths {

namespace {

std::string get(const Env& env, const char* name) {
    const char* v = env(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string dataDirectory(const Env& env) {
    // XDG directories must be absolute; a relative one is ignored, as other programs do.
    const std::string xdg = get(env, "XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/pemblewick";
    const std::string home = get(env, "HOME");
    if (!home.empty()) return home + "/.local/share/pemblewick";
    return "";
}

std::string language(const Env& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = get(env, name);
        if (v.empty()) continue;
        auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        // The third character must not be a letter: "de_DE" gives "de", while "POSIX" falls
        // through to "en".
        if (v.size() >= 2 && letter(v[0]) && letter(v[1]) && (v.size() == 2 || !letter(v[2]))) {
            std::string code{static_cast<char>(std::tolower(static_cast<unsigned char>(v[0]))),
                             static_cast<char>(std::tolower(static_cast<unsigned char>(v[1])))};
            return code;
        }
        // The first variable that is not empty decides, so LC_ALL=C gives "en" even when LANG is
        // de_DE.UTF-8.
        return "en";
    }
    return "en";
}

}  // namespace pwhost::user_paths
