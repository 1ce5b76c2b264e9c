#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng {

// The game's persistent key/value store, kept in one XML file.
//
// Values keep the type they were written with; a read of another type converts where the
// meaning is plain (bool <-> number, int <-> float, numbers from their text) and otherwise
// gives the default. A missing key reads as the default: false, 0, 0.0f, "".
//
// flush() replaces the file atomically (temporary file beside it, fsync, rename), so a crash
// at any moment leaves either the old or the new file, never a mixture. A file that cannot be
// read back is moved aside to "<file>.corrupt" and the store starts empty.
class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void remove(const std::string& key);
    size_t size() const { return values_.size(); }

    // Writes the file if anything changed since the last successful flush. False (logged) when
    // the file could not be replaced; the old file is then untouched and the values stay dirty.
    bool flush();
    // Drops what is in memory and reads the file again (construction does this once).
    void load();

    const std::string& path() const { return path_; }
    std::string tempPath() const { return path_ + ".tmp"; }
    std::string corruptPath() const { return path_ + ".corrupt"; }

    // Test seam: called after the temporary file is written and synced, just before the rename.
    // Returning false abandons the flush there, as a crash at that moment would.
    using BeforeRenameHook = std::function<bool()>;
    void setBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

    enum class Type { Bool, Int, Float, String };

private:
    struct Value {
        Type type = Type::String;
        std::string text;  // canonical text of the value, as written to the file
    };
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Type type, std::string text);
    bool parse(const std::string& bytes, std::map<std::string, Value>& out, std::string& why) const;
    std::string serialize() const;
    void moveAside(const std::string& why);

    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    BeforeRenameHook beforeRename_;
};

}  // namespace eng
