/*
 * Holds typed key/value pairs in memory, each as text with a type tag, and moves them to and from
 * one XML file. Construction takes the advisory lock before loading, because stale temporaries are
 * cleared only by the lock's holder. The typed setters share one function that raises the dirty
 * flag on a real change, and the getters convert the stored text at each read. Loading parses into
 * a separate map, installs it if the document was readable, and sets damaged bytes aside first. A
 * flush serializes the whole map for replaceFile and lowers the dirty flag only when that
 * succeeds.
 */
#include "engine/base/FloatText.h"
#include "engine/base/TextParse.h"
#include "engine/io/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/io/FileReplace.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

constexpr const char* kRoot = "settings";
constexpr const char* kEntry = "value";
constexpr size_t kNamedDrops = 10;

// These names go into the file and are what typeFromName matches, so renaming one would make a
// load drop the entries already saved under the old name.
const char* typeName(SettingsStore::Type t) {
    switch (t) {
        case SettingsStore::Type::Bool: return "bool";
        case SettingsStore::Type::Int: return "int";
        case SettingsStore::Type::Float: return "float";
        case SettingsStore::Type::String: return "string";
    }
    return "string";
}

// Inverts typeName by comparing against its results, so the two cannot disagree. The match is
// exact and case-sensitive, and `out` is left alone on failure. A new type must be added to this
// list too, or its entries would be written but dropped on load.
bool typeFromName(const char* name, SettingsStore::Type& out) {
    for (auto t : {SettingsStore::Type::Bool, SettingsStore::Type::Int, SettingsStore::Type::Float,
                   SettingsStore::Type::String}) {
        if (std::strcmp(name, typeName(t)) == 0) {
            out = t;
            return true;
        }
    }
    return false;
}

// Keys and strings are arbitrary bytes, but XML cannot carry every byte (NUL, most control
// characters, broken UTF-8). Escaping everything outside printable ASCII keeps them exact.
std::string escapeBytes(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // The byte must be unsigned: as a negative char, anything from 0x80 up would give a negative
    // index into the digit table.
    for (unsigned char c : s) {
        // The escape sign is escaped as well, which keeps decoding unambiguous: "5%" becomes
        // "5%25", and a newline becomes "%0A".
        if (c < 0x20 || c >= 0x7f || c == '%') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses escapeBytes: "%41" gives 4 * 16 + 1 = 65, the letter A. On a broken escape it returns
// false with the part decoded so far still in `out`, so callers must not use the result then.
bool unescapeBytes(const char* s, std::string& out) {
    out.clear();
    for (; *s; ++s) {
        if (*s != '%') {
            out += *s;
            continue;
        }
        // Each digit is read only after the one before it proved to be a digit, so a text ending
        // in "%" or "%4" fails here without a read past its terminator.
        int hi = s[1] ? hexDigit(s[1]) : -1;
        int lo = hi >= 0 && s[2] ? hexDigit(s[2]) : -1;
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        s += 2;
    }
    return true;
}

bool parseInt(const std::string& s, long long& out) { return parseNumber(s, out); }

bool parseFloat(const std::string& s, float& out) { return parseNumber(s, out); }

std::string formatFloat(float v) { return formatReal(v); }

// Why the text is no value of the type ("" when it is one).
std::string valueFault(SettingsStore::Type type, const std::string& text) {
    long long i;
    float f;
    switch (type) {
        case SettingsStore::Type::Bool: return text == "true" || text == "false" ? "" : "is not true or false";
        case SettingsStore::Type::Int:
            if (!parseInt(text, i)) return "is not a whole number";
            // Parsing into a long long first lets 2147483648 be reported as too large instead of
            // as no number.
            return i >= INT_MIN && i <= INT_MAX ? "" : "does not fit a 32-bit integer";
        case SettingsStore::Type::Float: return parseFloat(text, f) ? "" : "is not a number";
        case SettingsStore::Type::String: return "";
    }
    return "is of no known type";
}

// A process that can be sent no signal because there is none by that number.
bool processGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Converting a double outside the int range is undefined behaviour, so the limits are tested
// before the cast. 3e9 gives INT_MAX, NaN gives 0, and -2.7 is cut towards zero to -2.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}


// lstat does not follow links, so a symbolic link whose target is gone still counts as present,
// and load goes on to try reading it.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A bare file name has an empty parent, which the directory calls could not use: "data/s.xml"
// gives "data", while "s.xml" gives ".".
std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    takeLock();
    load();
}

// The flush runs before the descriptor is closed, so the last write still happens under the lock,
// if it was obtained; closing is what releases it.
SettingsStore::~SettingsStore() {
    // Nothing written through the store is lost just because nobody flushed it.
    if (dirty_) flush();
    // The lock file itself stays: removing it could let two games lock two different files.
    if (lockFd_ >= 0) ::close(lockFd_);
}

// Failing to get the lock is never fatal: each failing path logs a warning and leaves lockFd_ at
// -1, which holdsLock and clearOwnLeftovers read as "not ours".
void SettingsStore::takeLock() {
    if (path_.empty()) return;
    std::error_code ec;
    // The lock file is opened before any settings are written, so on a first run its folder may
    // not exist yet. An error here is not examined, because the open below then fails and reports
    // it.
    std::filesystem::create_directories(folderOf(path_), ec);
    const std::string lock = lockPath();
    // A flock belongs to the open file description, which child processes inherit. Without
    // O_CLOEXEC a program started by the game could keep the lock held after this store is gone.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::warn("SettingsStore: cannot open the lock '" + lock + "': " + std::strerror(errno) +
                  "; another game on the same data folder would go unnoticed");
        return;
    }
    // LOCK_NB returns at once instead of hanging the launch until the other holder quits. A second
    // store on the same path within this process is refused too, since it has opened the file
    // separately.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return;
    }
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
        log::warn("SettingsStore: another game is already using the data folder '" + folderOf(path_) +
                  "'; playing on, and whichever writes last keeps its settings");
    } else {
        log::warn("SettingsStore: cannot lock '" + lock + "': " + std::strerror(err));
    }
}

void SettingsStore::clearOwnLeftovers() {
    // Only the lock's holder clears anything: without it another game may be mid-write, and
    // a process number that looks free here could belong to it.
    if (lockFd_ < 0) return;
    // Process numbers are reused, so a crashed game may have had the number this one now runs
    // under. processGone would call that owner alive, hence the separate comparison with our own
    // number.
    const long self = static_cast<long>(::getpid());
    const std::string own = std::filesystem::path(path_).filename().string();
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(path_), ec)) {
        const std::string name = entry.path().string();
        const long owner = temporaryOwner(own, entry.path().filename().string());
        // This process writes only inside flush(), so its own temporaries seen here, like those
        // of a process that is gone, are what a crash left.
        if (owner < 0 || (owner != self && !processGone(owner))) continue;
        if (::unlink(name.c_str()) == 0) log::warn("SettingsStore: cleared '" + name + "', left by an unfinished write");
    }
}

// The pointer leads into the map: it stays good while other keys are added, but not past removal
// of this key or a reload.
const SettingsStore::Value* SettingsStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Numbers of either type are true when non-zero. A string counts if it is exactly "true" or
// "false" or parses as a number, so "0" is false and "yes" gives the default.
bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    float f;
    switch (v->type) {
        case Type::Bool: return v->text == "true";
        case Type::Int:
        case Type::Float: return parseFloat(v->text, f) ? f != 0.0f : defaultValue;
        case Type::String:
            if (v->text == "true") return true;
            if (v->text == "false") return false;
            return parseFloat(v->text, f) ? f != 0.0f : defaultValue;
    }
    return defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (v->type == Type::Bool) return v->text == "true" ? 1 : 0;
    long long i;
    // Whole numbers are tried before floats because a float has only 24 bits of precision:
    // 16777217 would come back as 16777216. A string such as "5000000000" parses here and is
    // clamped to INT_MAX.
    if (parseInt(v->text, i)) return clampToInt(static_cast<double>(i));
    float f;
    // Reached for text with a fraction, which is truncated: "2.9" reads as 2.
    if (parseFloat(v->text, f)) return clampToInt(f);
    return defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (v->type == Type::Bool) return v->text == "true" ? 1.0f : 0.0f;
    float f;
    return parseFloat(v->text, f) ? f : defaultValue;
}

// Every type is held as text, so a key that exists never falls back to the default here: a stored
// bool reads as "true" or "false".
std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->text : defaultValue;
}

void SettingsStore::set(const std::string& key, Type type, std::string text) {
    // `added` matters because a fresh entry starts as an empty string value. Setting a new key to
    // "" would otherwise look like no change and never reach the file.
    auto [it, added] = values_.try_emplace(key);
    Value& v = it->second;
    // Rewriting the same value keeps a clean store clean, so flushing after every write is cheap.
    if (added || v.type != type || v.text != text) dirty_ = true;
    v.type = type;
    v.text = std::move(text);
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, Type::Bool, value ? "true" : "false"); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, Type::Int, std::to_string(value)); }
void SettingsStore::setFloat(const std::string& key, float value) { set(key, Type::Float, formatFloat(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, Type::String, value); }

void SettingsStore::remove(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

// The map iterates in key order, so equal contents give the same bytes whatever order they were
// set in.
std::string SettingsStore::serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_attribute("version") = 1;
    for (const auto& [key, value] : values_) {
        pugi::xml_node e = root.append_child(kEntry);
        e.append_attribute("key") = escapeBytes(key).c_str();
        e.append_attribute("type") = typeName(value.type);
        e.append_attribute("value") = escapeBytes(value.text).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Only malformed XML or a wrong root element fails the whole file. Trouble inside an entry adds a
// line to `dropped` and the loop goes on, so one bad entry costs no other.
bool SettingsStore::parse(const std::string& bytes, std::map<std::string, Value>& out, std::string& why,
                          std::vector<std::string>& dropped) const {
    pugi::xml_document doc;
    pugi::xml_parse_result r =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        why = std::string(r.description()) + " at byte " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) {
        why = "root element is " + log::quoted(root.name()) + ", not '" + kRoot + "'";
        return false;
    }
    for (pugi::xml_node e : root.children()) {
        // Stray text between the entries is no element, and is passed over without counting as
        // damage.
        if (e.type() != pugi::node_element) continue;
        const std::string at = " at byte " + std::to_string(e.offset_debug());
        if (std::strcmp(e.name(), kEntry) != 0) {
            dropped.push_back("unexpected element " + log::quoted(e.name()) + at);
            continue;
        }
        pugi::xml_attribute k = e.attribute("key"), t = e.attribute("type"), v = e.attribute("value");
        std::string key;
        if (!k) {
            dropped.push_back("an entry without a key" + at);
            continue;
        }
        if (!unescapeBytes(k.value(), key)) {
            dropped.push_back("the entry with the broken key " + log::quoted(k.value()) + at);
            continue;
        }
        const std::string named = "the entry " + log::quoted(key) + at;
        Value value;
        if (!t || !typeFromName(t.value(), value.type)) {
            dropped.push_back(named + (t ? " has the unknown type " + log::quoted(t.value()) : " has no type"));
            continue;
        }
        if (!v || !unescapeBytes(v.value(), value.text)) {
            dropped.push_back(named + (v ? " has a broken value" : " has no value"));
            continue;
        }
        // The numeric checks use the same parsers as the getters, so an int or float entry that
        // gets past this point can be read back later.
        const std::string fault = valueFault(value.type, value.text);
        if (!fault.empty()) {
            dropped.push_back(named + ": " + log::quoted(value.text) + " " + fault);
            continue;
        }
        // When a key occurs twice, the later valid entry replaces the earlier one, and this is not
        // counted as a drop.
        out[std::move(key)] = std::move(value);
    }
    return true;
}

std::string SettingsStore::keepCopy(const std::string& bytes, std::string& why) const {
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string copy = corruptPath(n);
        // Exclusive creation: an earlier copy, or one another game keeps at this moment, stays.
        int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a number already taken moves on to the next; any other failure ends the search with
        // its reason in `why`.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = "cannot create '" + copy + "': " + std::strerror(errno);
            return "";
        }
        size_t done = 0;
        // write may accept only part of the bytes or be interrupted by a signal, so the loop
        // continues from what was done.
        while (done < bytes.size()) {
            ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        // The result of close counts as well, since some file systems report a failed write only
        // then. It is called first, so the descriptor is released even after a short write.
        const bool ok = ::close(fd) == 0 && done == bytes.size();
        if (ok) return copy;
        why = "cannot write '" + copy + "'";
        ::unlink(copy.c_str());
        return "";
    }
    why = std::to_string(kMaxCorruptCopies) + " earlier copies are kept already";
    return "";
}

void SettingsStore::load() {
    // Emptied before anything can fail, so each early return below leaves an empty, clean store.
    values_.clear();
    dirty_ = false;
    if (path_.empty()) {
        log::error("SettingsStore: no file path; values live in memory only");
        return;
    }
    clearOwnLeftovers();
    // No file yet is the normal first launch: nothing is logged, and nothing is written until a
    // value is set.
    if (!exists(path_)) return;
    std::string bytes;
    if (!FileUtils::readWholeFile(path_, bytes)) {
        log::error("SettingsStore: cannot read '" + path_ + "', starting empty");
        return;
    }
    std::map<std::string, Value> parsed;
    std::string why;
    std::vector<std::string> dropped;
    const bool readable = parse(bytes, parsed, why, dropped);
    if (readable && dropped.empty()) {
        values_ = std::move(parsed);
        return;
    }
    std::string copyFault;
    // The copy is made before the store can become dirty. If none could be kept, the store stays
    // clean, and the damaged file remains until a value is changed and flushed.
    const std::string copy = keepCopy(bytes, copyFault);
    const std::string kept = copy.empty() ? "the damaged file is not kept (" + copyFault + ")"
                                          : "the damaged file is kept as '" + copy + "'";
    if (!readable) {
        log::error("SettingsStore: '" + path_ + "' is not a settings file (" + why + "); " + kept +
                   ", starting empty");
    } else {
        // A file of nothing but bad entries must not flood the log: the first few are named.
        for (size_t i = 0; i < dropped.size() && i < kNamedDrops; ++i)
            log::error("SettingsStore: '" + path_ + "': dropped " + dropped[i]);
        // With 13 dropped entries, ten get a line each and this one reports the other 3.
        if (dropped.size() > kNamedDrops)
            log::error("SettingsStore: '" + path_ + "': dropped " + std::to_string(dropped.size() - kNamedDrops) +
                       " more entries like those");
        log::error("SettingsStore: '" + path_ + "' kept " + std::to_string(parsed.size()) + " entries and dropped " +
                   std::to_string(dropped.size()) + "; " + kept);
        values_ = std::move(parsed);
    }
    // The next flush replaces the damaged file with a sound one, once its bytes are safe.
    dirty_ = !copy.empty();
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (path_.empty()) {
        // Logged once only, as callers may flush after every write and the destructor tries again.
        log::once(LogLevel::Error, "SettingsStore: cannot flush without a file path");
        return false;
    }
    std::string data = serialize();

    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // No name of our own for the temporary: replaceFile makes one unique to this write, so
    // another game writing the same file at the same moment keeps to its own.
    FileReplaceOptions options;
    options.durable = true;
    options.beforeRename = beforeRename_;
    FileReplaceResult r = replaceFile(path_, data.data(), data.size(), options);
    // Every stage but Done returns early with dirty_ still set, so a later flush, or the
    // destructor, tries again.
    switch (r.stage) {
        case FileReplaceResult::Stage::Done: break;
        case FileReplaceResult::Stage::Create:
            log::error("SettingsStore: cannot create a temporary beside '" + path_ + "': " + std::strerror(r.error));
            return false;
        case FileReplaceResult::Stage::Write:
            log::error("SettingsStore: cannot write the temporary for '" + path_ + "': " + std::strerror(r.error));
            return false;
        case FileReplaceResult::Stage::Stopped:
            log::warn("SettingsStore: flush of '" + path_ + "' stopped before the rename");
            return false;
        case FileReplaceResult::Stage::Rename:
            log::error("SettingsStore: cannot replace '" + path_ + "': " + std::strerror(r.error));
            return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
