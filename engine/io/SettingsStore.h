#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The game's persistent key/value store, kept in one XML file.
//
// Values keep the type they were written with; a read of another type converts where the
// meaning is plain (bool <-> number, int <-> float, numbers from their text) and otherwise
// gives the default. A missing key reads as the default: false, 0, 0.0f, "".
//
// flush() replaces the file atomically (a temporary of its own beside it, fsync, rename), so a
// crash at any moment, or a second game process writing the same file, leaves one complete
// file, never a mixture. Loading never touches another writer's temporary; it clears only
// leftovers of writes whose process is gone (or of this one), and only while it holds the lock.
//
// The store holds an advisory lock ("<file>.lock") while it lives; a store that finds it
// taken (another game on the same data folder) warns once and works on: the last to write wins.
//
// A damaged file loses only what is damaged: an entry that cannot be read (unknown type, a
// value that is not of its type, an integer past 32 bits, broken escapes) is logged and
// dropped, the good ones are kept; a file that is no settings file at all gives an empty
// store. Either way the damaged bytes are first kept in a copy of their own
// ("<file>.corrupt-N", the first free N), and the store writes a sound file at its next flush.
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
    std::string lockPath() const { return path_ + ".lock"; }
    // Where the n-th kept copy of a damaged file goes (n from 1).
    std::string corruptPath(int n) const { return path_ + ".corrupt-" + std::to_string(n); }
    // A file damaged at every launch must not fill the folder: past this many copies the
    // damage is only logged.
    static constexpr int kMaxCorruptCopies = 20;
    // False when another store (another game process) held the lock when this one opened.
    bool holdsLock() const { return lockFd_ >= 0; }

    // Test seam: called with the temporary's name after it is written and synced, just before
    // the rename. Returning false abandons the flush there, as a crash at that moment would.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    void setBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

    enum class Type { Bool, Int, Float, String };

private:
    struct Value {
        Type type = Type::String;
        std::string text;  // canonical text of the value, as written to the file
    };
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Type type, std::string text);
    // False when the bytes are no settings file at all (`why` says so); otherwise every entry
    // that could not be read is named in `dropped` and the rest are in `out`.
    bool parse(const std::string& bytes, std::map<std::string, Value>& out, std::string& why,
               std::vector<std::string>& dropped) const;
    std::string serialize() const;
    // Keeps the damaged bytes under the first free corruptPath(n); "" when none is kept.
    std::string keepCopy(const std::string& bytes, std::string& why) const;
    void takeLock();
    void clearOwnLeftovers();

    std::string path_;
    int lockFd_ = -1;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    BeforeRenameHook beforeRename_;
};

}  // namespace eng
