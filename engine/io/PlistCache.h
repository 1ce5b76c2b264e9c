#pragma once
// Property lists read once and kept while their file stays the same. A file is taken to have
// changed when its size, modification time or identity (device and inode: a replace-by-rename)
// differ from when it was read; then it is read again.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/io/PlistValue.h"

namespace eng {

class FileUtils;

class PlistCache {
public:
    // As Plist::parseAsset (missing or malformed gives an empty dictionary, logged), but the
    // same unchanged file is parsed only once. The reference stays valid until the next call.
    const PlistValue& asset(const FileUtils& files, const std::string& name);

    // How many times a file was actually parsed, for the tests that check the cache holds.
    uint64_t parses() const { return parses_; }
    void clear() { entries_.clear(); }

private:
    struct Stamp {
        int64_t size = -1;
        int64_t mtimeNs = 0;
        uint64_t device = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        PlistValue value;
    };
    std::unordered_map<std::string, Entry> entries_;  // by full path
    PlistValue missing_;
    uint64_t parses_ = 0;
};

}  // namespace eng
