#pragma once
// Replacing a file whole: the bytes go to a temporary file beside it, which is renamed over the
// old one only once every byte is written, so a reader sees the old file or the new one, never
// a mixture. Every writer of game files goes through here.
#include <cstddef>
#include <functional>
#include <string>

namespace eng {

struct FileReplaceOptions {
    std::string tempPath;              // default: a name beside the path unique to this write
    bool durable = false;              // fsync the file before, and its folder after, the rename
    // Called with the temporary's name once it is written (and synced when durable); false
    // stops the write with the temporary file left, as a crash at that moment would.
    std::function<bool(const std::string& tempPath)> beforeRename;
};

struct FileReplaceResult {
    enum class Stage { Done, Create, Write, Stopped, Rename } stage = Stage::Done;
    int error = 0;  // errno of the failing step
    bool ok() const { return stage == Stage::Done; }
};

// The temporaries this process makes for `path` are named "<path>.tmp-<pid>-<n>" and created
// exclusively, so no two writers, in this process or another, ever share one.
std::string temporaryPrefix(const std::string& path);
// The process id in a temporary's name made by temporaryPrefix (or -1 when `candidate` is not
// such a name): a file of a process that is gone can only be a leftover of a crashed write.
long temporaryOwner(const std::string& path, const std::string& candidate);

// On any failure but Stopped the temporary file is removed and the old file is untouched.
FileReplaceResult replaceFile(const std::string& path, const void* data, size_t size,
                              const FileReplaceOptions& options = {});

}  // namespace eng
