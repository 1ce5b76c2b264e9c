/*
 * File access, hashing and XML text helpers for the pack tools. Failures come back as false or an
 * empty list, and writes go through a temporary file beside the target, so that callers can
 * compare, skip or retry without handling half-written output.
 */
#include "assets/generator/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/FileReplace.h"
#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;

namespace pw::assets {

// Passing an earlier result as h continues that hash, as if both pieces had been one block.
uint64_t hash64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t hash64(const std::string& text, uint64_t seed) { return hash64(text.data(), text.size(), seed); }

std::string hex64(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit and keeps leading zeros, so 255 ends in 00ff. The fixed 16
    // characters matter: readStamps rejects a line whose first tab is elsewhere.
    for (int i = 15; i >= 0; --i, v >>= 4) s[i] = digits[v & 15];
    return s;
}

bool readFile(const std::string& path, std::string& out) { return eng::FileUtils::readWholeFile(path, out); }

bool makeParentDirs(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // The return value of create_directories is false when the folder already exists, so only the
    // error code tells failure.
    return !ec;
}

bool writeFileAtomic(const std::string& path, const std::string& content) {
    std::string existing;
    if (readFile(path, existing) && existing == content) return true;
    if (!makeParentDirs(path)) return false;
    eng::FileReplaceOptions options;
    options.tempPath = path + ".tmp-write";
    return eng::replaceFile(path, content.data(), content.size(), options).ok();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // Gives false for a folder, and for a path that cannot be examined.
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> textFilesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, which generatePack treats as an error.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".txt") out.push_back(e.path().string());
    }
    // Folder order is unspecified; sorting keeps the joined manifest the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The body goes in as it is, so text inside it must already have passed through escapeXml.
std::string plistDocument(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictBody + "</dict>\n</plist>\n";
}

std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace pw::assets
