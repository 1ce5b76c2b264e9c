/*
 * Tries out on the real file system whether a recording and a data folder can be written, and
 * compares a window size with the screen's. The checks share no state and can run in any order.
 * Both file checks open a file for real and word a failed open through the same errno helper.
 */
#include "host/StartChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pwhost::start_checks {

namespace fs = std::filesystem;

namespace {

// Callers set errno to 0 before they open, so a failure that sets none reads "not writable"
// instead of naming some earlier, unrelated error.
std::string reason() { return errno ? std::string(std::strerror(errno)) : std::string("not writable"); }

}  // namespace

std::string recordFileProblem(const std::string& file) {
    if (file.empty()) return "--record needs a file name";
    std::error_code ec;
    if (fs::is_directory(file, ec)) return "cannot record into " + file + ": it is a folder";
    // Noted before the open, because "ab" creates a missing file: afterwards a new file and an
    // empty one of the user's look alike, and only the new one may be removed.
    const bool existed = fs::exists(file, ec);
    errno = 0;
    // Appending opens for writing without touching what is there.
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) return "cannot write the recording " + file + ": " + reason();
    std::fclose(f);
    if (!existed) fs::remove(file, ec);
    return "";
}

std::string dataDirProblem(const std::string& dir) {
    if (dir.empty()) return "no data folder (set HOME or XDG_DATA_HOME, or give --data DIR)";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the data folder " + dir + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "the data folder " + dir + " is not a folder";
    const std::string probe = (fs::path(dir) / ".pemblewick-write-check").string();
    errno = 0;
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return "cannot write in the data folder " + dir + ": " + reason();
    const bool written = std::fputc('x', f) != EOF;
    // fputc may only fill a buffer, so a full disk can first show when fclose flushes it.
    const bool closed = std::fclose(f) == 0;
    fs::remove(probe, ec);
    if (!written || !closed) return "cannot write in the data folder " + dir + ": " + reason();
    return "";
}

std::string windowSizeProblem(eng::Size window, int screenWidth, int screenHeight) {
    // Fractions are cut off: a width of 0.9 becomes 0 and is refused.
    const int w = static_cast<int>(window.width), h = static_cast<int>(window.height);
    if (w <= 0 || h <= 0) return "a window of " + std::to_string(w) + "x" + std::to_string(h) + " shows nothing";
    // An unknown screen (0 x 0) leaves the size to the window system.
    if (screenWidth <= 0 || screenHeight <= 0) return "";
    if (w > screenWidth || h > screenHeight)
        return "a window of " + std::to_string(w) + "x" + std::to_string(h) + " does not fit the " +
               std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " screen";
    return "";
}

}  // namespace pwhost::start_checks
