#include "engine/base/FloatText.h"
#include "engine/base/TextParse.h"
#include "engine/io/SettingsStore.h"

#include <fcntl.h>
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
#include "engine/io/FileReplace.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

constexpr const char* kRoot = "settings";
constexpr const char* kEntry = "value";

const char* typeName(SettingsStore::Type t) {
    switch (t) {
        case SettingsStore::Type::Bool: return "bool";
        case SettingsStore::Type::Int: return "int";
        case SettingsStore::Type::Float: return "float";
        case SettingsStore::Type::String: return "string";
    }
    return "string";
}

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
    for (unsigned char c : s) {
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

bool unescapeBytes(const char* s, std::string& out) {
    out.clear();
    for (; *s; ++s) {
        if (*s != '%') {
            out += *s;
            continue;
        }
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

bool validValue(SettingsStore::Type type, const std::string& text) {
    long long i;
    float f;
    switch (type) {
        case SettingsStore::Type::Bool: return text == "true" || text == "false";
        case SettingsStore::Type::Int: return parseInt(text, i) && i >= INT_MIN && i <= INT_MAX;
        case SettingsStore::Type::Float: return parseFloat(text, f);
        case SettingsStore::Type::String: return true;
    }
    return false;
}

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}


bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { load(); }

SettingsStore::~SettingsStore() {
    // Nothing written through the store is lost just because nobody flushed it.
    if (dirty_) flush();
}

const SettingsStore::Value* SettingsStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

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
    if (parseInt(v->text, i)) return clampToInt(static_cast<double>(i));
    float f;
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

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->text : defaultValue;
}

void SettingsStore::set(const std::string& key, Type type, std::string text) {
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

bool SettingsStore::parse(const std::string& bytes, std::map<std::string, Value>& out,
                          std::string& why) const {
    pugi::xml_document doc;
    pugi::xml_parse_result r =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        why = std::string(r.description()) + " at byte " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) {
        why = "root element is '" + std::string(root.name()) + "', not '" + kRoot + "'";
        return false;
    }
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        if (std::strcmp(e.name(), kEntry) != 0) {
            why = "unexpected element '" + std::string(e.name()) + "'";
            return false;
        }
        pugi::xml_attribute k = e.attribute("key"), t = e.attribute("type"), v = e.attribute("value");
        Value value;
        std::string key;
        if (!k || !t || !v || !typeFromName(t.value(), value.type) || !unescapeBytes(k.value(), key) ||
            !unescapeBytes(v.value(), value.text) || !validValue(value.type, value.text)) {
            why = "bad entry at byte " + std::to_string(e.offset_debug());
            return false;
        }
        out[std::move(key)] = std::move(value);
    }
    return true;
}

void SettingsStore::moveAside(const std::string& why) {
    std::string aside = corruptPath();
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        log::error("SettingsStore: '" + path_ + "' is corrupt (" + why + "); moved to '" + aside +
                   "', starting empty");
    } else {
        log::error("SettingsStore: '" + path_ + "' is corrupt (" + why + ") and could not be moved aside: " +
                   std::strerror(errno) + "; starting empty");
    }
}

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    if (path_.empty()) {
        log::error("SettingsStore: no file path; values live in memory only");
        return;
    }
    std::string tmp = tempPath();
    if (exists(tmp)) {
        // Left by a flush that never reached its rename: the real file is still the good one.
        log::warn("SettingsStore: discarding unfinished '" + tmp + "'");
        ::unlink(tmp.c_str());
    }
    if (!exists(path_)) return;
    std::string bytes;
    if (!FileUtils::readWholeFile(path_, bytes)) {
        log::error("SettingsStore: cannot read '" + path_ + "', starting empty");
        return;
    }
    std::map<std::string, Value> parsed;
    std::string why;
    if (!parse(bytes, parsed, why)) {
        moveAside(why);
        return;
    }
    values_ = std::move(parsed);
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (path_.empty()) {
        log::once(LogLevel::Error, "SettingsStore: cannot flush without a file path");
        return false;
    }
    std::string data = serialize();
    std::string tmp = tempPath();

    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    FileReplaceOptions options;
    options.tempPath = tmp;
    options.durable = true;
    options.beforeRename = beforeRename_;
    FileReplaceResult r = replaceFile(path_, data.data(), data.size(), options);
    switch (r.stage) {
        case FileReplaceResult::Stage::Done: break;
        case FileReplaceResult::Stage::Create:
            log::error("SettingsStore: cannot create '" + tmp + "': " + std::strerror(r.error));
            return false;
        case FileReplaceResult::Stage::Write:
            log::error("SettingsStore: cannot write '" + tmp + "': " + std::strerror(r.error));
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
