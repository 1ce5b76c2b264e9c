/*
 * Finds asset files by trying the search directories in order, forms paths inside the writable
 * directory, and reads whole files into memory. readFile and readText resolve the name with
 * fullPathForName and hand the result to readInto; readWholeFile goes to readInto directly. A
 * relative name is found only through directories added beforehand, and writableFullPath gives
 * nothing until setWritablePath has stored a path. A missing file fails without a log line here,
 * while other read errors are logged.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Stops at one character so that the root "/" survives; "/data//" becomes "/data".
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// True when some '/'-separated component of the name is exactly "..".
bool climbsOut(const std::string& name) {
    // Each pass looks at one component: "a/../b" gives true at its second component, while "a..b"
    // is a single component and gives false.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// Reads into any contiguous byte container. Kept on plain POSIX calls so the errno text can
// go into the log line.
template <class Buffer>
bool readInto(const std::string& path, Buffer& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) log::warn("FileUtils: cannot open '" + path + "': " + std::strerror(errno));
        return false;
    }
    struct stat st;
    // Checked on the open descriptor, so the answer is about the very file being read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log::warn("FileUtils: '" + path + "' is not a regular file");
        ::close(fd);
        return false;
    }
    // The size is only a first guess. For a 100-byte file the first read may fill all 100 bytes;
    // the buffer then grows to 4196, the next read returns 0, and the final resize cuts it back to
    // 100. Without the growth, read would be asked for 0 bytes and its 0 would look like end of
    // file.
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (true) {
        if (got == out.size()) {
            // The file may have grown since fstat; keep reading until end of file.
            out.resize(out.size() + 4096);
        }
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            // A signal interrupted the read before it delivered data, so the same read is simply
            // repeated.
            if (errno == EINTR) continue;
            log::warn("FileUtils: cannot read '" + path + "': " + std::strerror(errno));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

}  // namespace

void FileUtils::addSearchPath(std::string dir) {
    if (dir.empty()) {
        log::warn("FileUtils: ignoring an empty search path");
        return;
    }
    // Kept absolute: paths built from a found file (an atlas's page beside it) must stay valid
    // whatever the working directory, and must read as paths, not as asset names.
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    if (!ec) dir = abs.lexically_normal().string();
    // With the path absolute, normalised and trimmed, "assets" and "./assets/" become the same
    // text, which lets the plain comparison below find duplicates.
    dir = withoutTrailingSlashes(std::move(dir));
    for (const std::string& d : searchPaths_)
        if (d == dir) return;
    searchPaths_.push_back(std::move(dir));
}

bool FileUtils::setWritablePath(std::string dir) {
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::path abs = std::filesystem::absolute(dir, ec);
        if (!ec) dir = abs.lexically_normal().string();
    }
    writablePath_ = withoutTrailingSlashes(std::move(dir));
    if (writablePath_.empty()) {
        log::warn("FileUtils: empty writable path");
        return false;
    }
    ec.clear();
    std::filesystem::create_directories(writablePath_, ec);
    // Either call may set ec. If neither did, the path exists but is something other than a
    // directory, and the fixed text is logged instead.
    if (ec || !std::filesystem::is_directory(writablePath_, ec)) {
        log::error("FileUtils: cannot create writable directory '" + writablePath_ + "': " +
                   (ec ? ec.message() : std::string("not a directory")));
        return false;
    }
    return true;
}

std::string FileUtils::fullPathForName(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        std::string candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::writableFullPath(const std::string& name) const {
    if (writablePath_.empty()) {
        log::warn("FileUtils: no writable directory set for '" + name + "'");
        return {};
    }
    if (name.empty() || name.front() == '/' || climbsOut(name)) {
        log::warn("FileUtils: refusing writable name '" + name + "'");
        return {};
    }
    return join(writablePath_, name);
}

bool FileUtils::readFile(const std::string& pathOrName, std::vector<uint8_t>& out) const {
    // Cleared here too, because readInto is not reached when the name resolves to nothing.
    out.clear();
    std::string path = fullPathForName(pathOrName);
    return !path.empty() && readInto(path, out);
}

bool FileUtils::readText(const std::string& pathOrName, std::string& out) const {
    out.clear();
    std::string path = fullPathForName(pathOrName);
    return !path.empty() && readInto(path, out);
}

bool FileUtils::readWholeFile(const std::string& path, std::string& out) { return readInto(path, out); }
bool FileUtils::readWholeFile(const std::string& path, std::vector<uint8_t>& out) { return readInto(path, out); }

}  // namespace eng
