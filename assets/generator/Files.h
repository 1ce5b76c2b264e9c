#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pw::assets {

// 64-bit FNV-1a: freshness stamps only, not security.
uint64_t hash64(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);
uint64_t hash64(const std::string& text, uint64_t seed = 1469598103934665603ull);
std::string hex64(uint64_t v);

// A whole file by its exact path, through the engine's reader; false when missing or unreadable.
bool readFile(const std::string& path, std::string& out);
// Writes beside the target and renames over it, creating parent folders; a reader never sees
// half a file. Leaves an identical existing file untouched (its time stays).
bool writeFileAtomic(const std::string& path, const std::string& content);
bool makeParentDirs(const std::string& path);
bool fileExists(const std::string& path);
// Every "*.txt" directly inside `dir`, sorted by name.
std::vector<std::string> textFilesIn(const std::string& dir);
// Text made safe for XML element content and attribute values.
std::string escapeXml(const std::string& s);
// An XML property list whose top dictionary holds `dictBody` (lines of <key>/value pairs).
std::string plistDocument(const std::string& dictBody);

}  // namespace pw::assets
