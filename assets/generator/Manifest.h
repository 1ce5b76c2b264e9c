#pragma once
#include <map>
#include <string>
#include <vector>

namespace pw::assets {

// What the asset pack holds, read from the plain-text manifest files.
//
// One asset (or one numbered family of assets) per line:
//     KIND "NAME" key=value key="value with spaces" ...
// The name is always quoted so that spaces and trailing blanks stay visible; `\"` and `\\`
// escape inside quotes. '#' starts a comment outside quotes. A name with %d placeholders is
// expanded with `range=A..B` (one range per placeholder, comma separated, in order).
enum class Kind { Picture, Voice, Effect, Music, Particle, Skeleton, Font, Strings };

const char* kindName(Kind kind);

struct Entry {
    Kind kind = Kind::Picture;
    std::string name;  // expanded: no placeholders left
    // Repeated keys keep every value in order (`key="Hospital" key="Kitchen"`).
    std::multimap<std::string, std::string> params;
    std::string origin;  // "file:line", for messages
    std::string recipe;  // the source line as written, for the freshness stamp

    // The last value given for `key`, or `fallback`.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    std::vector<std::string> all(const std::string& key) const;
    bool has(const std::string& key) const { return params.count(key) > 0; }
    // The files this entry puts into the pack, relative to the pack's root.
    std::vector<std::string> files() const;
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> errors;  // one readable line each; bad lines are skipped

    // Appends the entries of `text`; `sourceName` labels messages.
    void parse(const std::string& text, const std::string& sourceName);
};

// A pack-relative name that stays inside the pack: not empty, not absolute, no "." or ".."
// components, no NUL.
bool isSafeRelativeName(const std::string& name);

}  // namespace pw::assets
