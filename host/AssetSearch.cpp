/*
 * Finds the folder that holds the game's asset pack. binaryDirectory gives the running program's
 * folder, candidates turns that and the configured install folder into an ordered list, firstPack
 * takes the first entry its test accepts, and notFoundMessage words the failure from such a list.
 * An unknown folder travels as an empty string and adds no candidate.
 */
#include "host/AssetSearch.h"

#include <filesystem>

namespace pwhost::asset_search {

namespace fs = std::filesystem;

std::vector<std::string> candidates(const std::string& binaryDir, const std::string& installedDir) {
    std::vector<std::string> out;
    auto add = [&out](const fs::path& p) {
        // Normalising first lets two spellings of one place compare equal: from /usr/bin the
        // second candidate becomes /usr/share/pemblewick/assets, and an install folder of that
        // same path is then dropped.
        const std::string s = p.lexically_normal().string();
        for (const std::string& d : out)
            if (d == s) return;
        out.push_back(s);
    };
    if (!binaryDir.empty()) {
        add(fs::path(binaryDir) / "assets");
        add(fs::path(binaryDir) / ".." / "share" / "pemblewick" / "assets");
    }
    if (!installedDir.empty()) add(fs::path(installedDir));
    return out;
}

bool isPack(const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "manifest.txt", ec);
}

std::string firstPack(const std::vector<std::string>& dirs, const std::function<bool(const std::string&)>& isPack) {
    for (const std::string& d : dirs)
        if (isPack(d)) return d;
    return "";
}

std::string notFoundMessage(const std::vector<std::string>& dirs) {
    std::string looked;
    for (const std::string& d : dirs) looked += (looked.empty() ? "" : ", ") + d;
    if (looked.empty()) looked = "nowhere (the binary's folder is unknown)";
    return "pemblewick: no asset pack found (looked in " + looked + "); --assets DIR names another pack";
}

std::string binaryDirectory(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        // A bare command name was found through PATH and says nothing about its folder, so only a
        // name with a slash is used.
        if (!argv0 || !*argv0 || std::string(argv0).find('/') == std::string::npos) return "";
        exe = fs::absolute(argv0, ec);
        if (ec) return "";
    }
    return exe.parent_path().string();
}

}  // namespace pwhost::asset_search
