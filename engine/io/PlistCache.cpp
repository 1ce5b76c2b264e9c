/*
 * Serves parsed property lists from memory, comparing the file's current stamp with the stored one
 * on each request.
 */
#include "engine/io/PlistCache.h"

#include <sys/stat.h>

#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"

namespace eng {

const PlistValue& PlistCache::asset(const FileUtils& files, const std::string& name) {
    const std::string path = files.fullPathForName(name);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        // Not cached: the file may appear later, and parseAsset logs the miss once by name.
        entries_.erase(path);
        missing_ = Plist::parseAsset(files, name);
        return missing_;
    }
    // The stamp is taken before parsing. If the file changes in between, the stored stamp is the
    // older one and the next request parses again. A malformed file's empty dictionary is cached
    // in the same way.
    Stamp stamp;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.stamp == stamp) return it->second.value;
    ++parses_;
    Entry& e = entries_[path];
    e.stamp = stamp;
    e.value = Plist::parseFile(path);
    return e.value;
}

}  // namespace eng
