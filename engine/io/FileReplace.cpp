#include "engine/io/FileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

namespace eng {
namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure only weakens durability, so it is not an error.
void syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Opens a temporary of this process's own making: the number goes up until a name is free, so a
// leftover of an earlier run that had the same process id is never truncated.
int openUniqueTemporary(const std::string& path, std::string& tmp) {
    static std::atomic<unsigned> serial{0};
    const std::string prefix = temporaryPrefix(path);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        tmp = prefix + std::to_string(serial++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string temporaryPrefix(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid()) + "-";
}

long temporaryOwner(const std::string& path, const std::string& candidate) {
    const std::string head = path + ".tmp-";
    if (candidate.size() <= head.size() || candidate.compare(0, head.size(), head) != 0) return -1;
    const std::string rest = candidate.substr(head.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return -1;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
    return std::stol(rest.substr(0, dash));
}

FileReplaceResult replaceFile(const std::string& path, const void* data, size_t size,
                              const FileReplaceOptions& options) {
    using Stage = FileReplaceResult::Stage;
    // Without a name of its own the temporary is unique to this process and call, so two
    // writers of one file (two game processes on one store, two runs writing the same
    // screenshot) never take each other's.
    std::string tmp = options.tempPath;
    int fd = tmp.empty() ? openUniqueTemporary(path, tmp)
                         : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {Stage::Create, errno};
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && (!options.durable || ::fsync(fd) == 0);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return {Stage::Write, err};
    }
    if (options.beforeRename && !options.beforeRename(tmp)) return {Stage::Stopped, 0};
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return {Stage::Rename, err};
    }
    if (options.durable) syncDirectoryOf(path);
    return {};
}

}  // namespace eng
