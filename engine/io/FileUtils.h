#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Where files live: an ordered list of asset directories, searched by bare name, and one
// writable directory for the settings and saved pictures.
//
// Asset names are the pack's own and are kept byte for byte (spaces, quotes, trailing blanks
// before the extension all matter). They may contain subfolders ("fonts/cars.ttf").
// Only names meant for the writable directory are checked for climbing out of it, because
// that is where a stray name could overwrite something.
class FileUtils {
public:
    // Later directories are searched after earlier ones; a duplicate is ignored.
    void addSearchPath(std::string dir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // Creates the directory (and its parents) if missing. Returns false, with a log line,
    // when it cannot be created; the path is kept anyway so later writes report their own error.
    bool setWritablePath(std::string dir);
    const std::string& writablePath() const { return writablePath_; }

    // The first search-path hit for an asset name, or "" when none exists. An absolute path of
    // an existing regular file is returned unchanged. Missing names are not logged here:
    // callers report a missing asset once, by its name.
    std::string fullPathForName(const std::string& name) const;

    // The path of `name` inside the writable directory; the file need not exist. "" (and a log
    // line) when no writable directory is set or the name is absolute or climbs out with "..".
    std::string writableFullPath(const std::string& name) const;

    // Reads a whole file, by absolute path or by asset name. False when missing (silently, as
    // above) or unreadable (logged); `out` is then empty.
    bool readFile(const std::string& pathOrName, std::vector<uint8_t>& out) const;
    bool readText(const std::string& pathOrName, std::string& out) const;

    // Reads a file by its exact path, without the search path. Shared by the readers above and
    // by code that already holds a full path.
    static bool readWholeFile(const std::string& path, std::string& out);
    static bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
