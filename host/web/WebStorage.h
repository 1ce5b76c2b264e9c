#pragma once
#include <map>
#include <string>
#include <vector>

namespace pwhost {

// Keeps chosen files of the game's writable directory (its settings store) in the browser's
// local storage, so that progress survives a reload: they are written into the directory
// before the game launches, and put back into storage whenever they change.
class WebStorage {
public:
    WebStorage(std::string dataDir, std::vector<std::string> names);

    // Before launch: each kept file that storage holds is written into the directory.
    void restore();
    // After a frame: each file that changed since it was last kept goes to storage. Cheap
    // when nothing changed (one stat per file).
    // Text files only (the store's XML escapes every byte outside printable ASCII).
    void keep();

    static std::string storageKey(const std::string& name) { return "pemblewick/" + name; }

private:
    struct Seen {
        long long size = -1;
        long long mtime = -1;
        std::string text;  // as last kept
    };
    std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
    std::vector<std::string> names_;
    std::map<std::string, Seen> seen_;
};

}  // namespace pwhost
