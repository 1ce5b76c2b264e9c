#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pwhost::asset_search {

// Where a pack is looked for when no --assets names one, in order: beside the binary (the
// build's `assets/`), the installed place relative to the binary (PREFIX/share/pemblewick/assets
// for PREFIX/bin/pemblewick), then the prefix the build was configured to install into.
std::vector<std::string> candidates(const std::string& binaryDir, const std::string& installedDir);

// A folder holds a pack when it has the pack's manifest.
bool isPack(const std::string& dir);

// The first candidate `isPack` accepts; empty when none does.
std::string firstPack(const std::vector<std::string>& dirs,
                      const std::function<bool(const std::string&)>& isPack = asset_search::isPack);

// The one line said when nothing was found.
std::string notFoundMessage(const std::vector<std::string>& dirs);

// The folder of the running binary (from /proc/self/exe, else argv[0]); empty when unknown.
std::string binaryDirectory(const char* argv0);

}  // namespace pwhost::asset_search
