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
    std::function<bool()> beforeRename;  // false stops the write with the temporary file left
};

struct FileReplaceResult {
    enum class Stage { Done, Create, Write, Stopped, Rename } stage = Stage::Done;
    int error = 0;  // errno of the failing step
    bool ok() const { return stage == Stage::Done; }
};

// On any failure but Stopped the temporary file is removed and the old file is untouched.
FileReplaceResult replaceFile(const std::string& path, const void* data, size_t size,
                              const FileReplaceOptions& options = {});

}  // namespace eng
