/*
 * Reads manifest text line by line into entries, one for each asset, and collects a message for
 * each line or name it can't accept. A line is cut into tokens, checked for a kind and a quoted
 * name, and its remaining tokens become parameters. Names with placeholders are then multiplied
 * out over their ranges, and each resulting file name is checked for form and for duplicates
 * before its entry is added. An error ends work on that line or name only, so one run reports as
 * many problems as it can.
 */
#include "assets/generator/Manifest.h"

#include <set>
#include <sstream>

namespace pw::assets {

namespace {

// One piece of a line. `quoted` lets the parser tell the name "music" from the bare kind word
// music, which have the same value.
struct Token {
    std::string key;    // empty for a bare word or a bare quoted string
    std::string value;
    bool quoted = false;
};

// Splits one line into tokens; false with `why` on an unterminated quote.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& why) {
    out.clear();
    size_t i = 0;
    const size_t n = line.size();
    // Expects i on the opening quote and leaves it just past the closing one. A backslash is
    // dropped only before a quote or another backslash, so `\n` stays as two characters. False
    // means the line ended inside the quotes.
    auto readQuoted = [&](std::string& into) {
        ++i;  // opening quote
        while (i < n && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
            into += line[i++];
        }
        if (i >= n) return false;
        ++i;  // closing quote
        return true;
    };
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            if (!readQuoted(t.value)) { why = "unterminated quote"; return false; }
        } else {
            std::string word;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '=') {
                // A quote or '#' ends a bare word without being consumed; the next round of the
                // outer loop then starts a quoted token or stops at the comment.
                if (line[i] == '"' || line[i] == '#') break;
                word += line[i++];
            }
            if (i < n && line[i] == '=') {
                ++i;
                t.key = word;
                if (i < n && line[i] == '"') {
                    t.quoted = true;
                    if (!readQuoted(t.value)) { why = "unterminated quote"; return false; }
                } else {
                    // '#' inside a value is a colour, not a comment: comments start a token.
                    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.value += line[i++];
                }
                if (t.key.empty()) { why = "'=' without a key"; return false; }
            } else {
                if (word.empty()) { why = std::string("unexpected '") + line[i] + "'"; return false; }
                t.value = word;
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool parseKind(const std::string& word, Kind& kind) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"picture", Kind::Picture}, {"voice", Kind::Voice},       {"effect", Kind::Effect},
        {"music", Kind::Music},     {"particle", Kind::Particle}, {"skeleton", Kind::Skeleton},
        {"font", Kind::Font},       {"strings", Kind::Strings},
    };
    for (const auto& [w, k] : kinds) {
        if (word == w) { kind = k; return true; }
    }
    return false;
}

// Both ends are inclusive and must be whole numbers: "1..10" splits into "1" and "10", while
// "1..3x" fails because stoi leaves the x unread. Text without a number, or a number too big for
// int, makes stoi throw and ends in false too.
bool parseRange(const std::string& text, int& from, int& to) {
    size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    try {
        size_t used = 0;
        std::string a = text.substr(0, dots), b = text.substr(dots + 2);
        from = std::stoi(a, &used);
        if (used != a.size()) return false;
        to = std::stoi(b, &used);
        if (used != b.size()) return false;
    } catch (...) {
        return false;
    }
    // Limits one range to 10000 values, so that a mistyped bound doesn't flood the manifest. A
    // reversed range such as 5..1 is refused.
    return from <= to && to - from < 10000;
}

// The count must agree with the number of ranges, and the search steps two characters at a time
// just as expand does.
size_t countPlaceholders(const std::string& name) {
    size_t count = 0;
    for (size_t p = name.find("%d"); p != std::string::npos; p = name.find("%d", p + 2)) ++count;
    return count;
}

// Every name of a family: the cartesian product of its ranges, first placeholder slowest.
void expand(const std::string& pattern, const std::vector<std::pair<int, int>>& ranges,
            size_t index, std::string done, std::vector<std::string>& out) {
    size_t p = pattern.find("%d");
    // The finished part travels in `done` and only the rest of the pattern is searched again. For
    // "a%d_%d" with 1..2 and 5..6 the order is a1_5, a1_6, a2_5, a2_6. Without ranges the pattern
    // itself is the single result.
    if (index == ranges.size() || p == std::string::npos) {
        out.push_back(done + pattern);
        return;
    }
    for (int v = ranges[index].first; v <= ranges[index].second; ++v)
        expand(pattern.substr(p + 2), ranges, index + 1, done + pattern.substr(0, p) + std::to_string(v), out);
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Picture: return "picture";
        case Kind::Voice: return "voice";
        case Kind::Effect: return "effect";
        case Kind::Music: return "music";
        case Kind::Particle: return "particle";
        case Kind::Skeleton: return "skeleton";
        case Kind::Font: return "font";
        case Kind::Strings: return "strings";
    }
    return "?";
}

// A multimap keeps equal keys in the order of insertion, so the element before the range's end is
// the last one given. The empty case must be handled first, because std::prev would then step out
// of this key's range.
std::string Entry::get(const std::string& key, const std::string& fallback) const {
    auto [b, e] = params.equal_range(key);
    if (b == e) return fallback;
    return std::prev(e)->second;
}

std::vector<std::string> Entry::all(const std::string& key) const {
    std::vector<std::string> out;
    auto [b, e] = params.equal_range(key);
    for (auto it = b; it != e; ++it) out.push_back(it->second);
    return out;
}

// parse checks these names for clashes, so a kind that writes more than one file has to list them
// all here. A skeleton named "cat" claims cat.json, cat.atlas and cat_page.png.
std::vector<std::string> Entry::files() const {
    if (kind == Kind::Skeleton) return {name + ".json", name + ".atlas", name + "_page.png"};
    return {name};
}

// Splits at '/' and refuses empty parts, which catches "a//b". A trailing slash needs the separate
// test at the end, since getline yields no empty last part for "a/".
bool isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return name.back() != '/';
}

void Manifest::parse(const std::string& text, const std::string& sourceName) {
    // Starts with the files of entries already held, so a duplicate is found across several calls
    // to parse and not just within one text.
    std::set<std::string> seen;
    for (const Entry& e : entries)
        for (const std::string& f : e.files()) seen.insert(f);

    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<Token> tokens;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string origin = sourceName + ":" + std::to_string(lineNo);
        auto error = [&](const std::string& why) { errors.push_back(origin + ": " + why); };
        std::string why;
        if (!tokenize(line, tokens, why)) { error(why); continue; }
        if (tokens.empty()) continue;

        Kind kind;
        if (!tokens[0].key.empty() || tokens[0].quoted || !parseKind(tokens[0].value, kind)) {
            error("unknown asset kind '" + tokens[0].value + "'");
            continue;
        }
        if (tokens.size() < 2 || !tokens[1].quoted || !tokens[1].key.empty()) {
            error("the asset name must follow the kind, in double quotes");
            continue;
        }
        // Everything a family shares is gathered here once and copied for each name, so its
        // members have the same recipe, origin and parameters.
        Entry proto;
        proto.kind = kind;
        proto.origin = origin;
        proto.recipe = line;
        bool ok = true;
        for (size_t t = 2; t < tokens.size(); ++t) {
            if (tokens[t].key.empty()) {
                error("expected key=value, found '" + tokens[t].value + "'");
                ok = false;
                break;
            }
            proto.params.emplace(tokens[t].key, tokens[t].value);
        }
        if (!ok) continue;

        const std::string& pattern = tokens[1].value;
        size_t holes = countPlaceholders(pattern);
        std::vector<std::pair<int, int>> ranges;
        // A range without a placeholder is checked as well: it yields one range for zero holes and
        // is reported. With a placeholder but no range the list stays empty, which is a mismatch
        // too.
        if (holes > 0 || proto.has("range")) {
            std::stringstream list(proto.get("range"));
            std::string one;
            while (std::getline(list, one, ',')) {
                int a = 0, b = 0;
                if (!parseRange(one, a, b)) { ok = false; break; }
                ranges.push_back({a, b});
            }
            if (!ok || ranges.size() != holes) {
                error("'" + pattern + "' needs range=A..B for each of its " + std::to_string(holes) +
                      " %d placeholders");
                continue;
            }
        }
        std::vector<std::string> names;
        // The counts agree by now, so each placeholder gets its own range and none is left in the
        // names.
        expand(pattern, ranges, 0, "", names);
        for (const std::string& name : names) {
            Entry e = proto;
            e.name = name;
            std::vector<std::string> files = e.files();
            bool fine = true;
            for (const std::string& f : files) {
                if (!isSafeRelativeName(f)) {
                    error("'" + f + "' is not a plain name inside the pack");
                    fine = false;
                } else if (!seen.insert(f).second) {
                    error("'" + f + "' is listed twice");
                    fine = false;
                }
            }
            // A bad name drops only its own entry; the other members of the family are still
            // added.
            if (fine) entries.push_back(std::move(e));
        }
    }
}

}  // namespace pw::assets
