#include "host/web/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

// Storage may be refused (a private window, storage turned off, the quota full): then the game
// plays on without keeping anything, which is said once in the console.
EM_JS(char*, pw_storage_get, (const char* key), {
    try {
        const v = localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : allocateUTF8(v);
    } catch (e) {
        return 0;
    }
});
EM_JS(int, pw_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace pwhost {

WebStorage::WebStorage(std::string dataDir, std::vector<std::string> names)
    : dir_(std::move(dataDir)), names_(std::move(names)) {}

namespace {

// Size and modification time in milliseconds (the store replaces its file by a rename, so each
// write shows as a new time), or nothing when the file is not there.
bool look(const std::string& path, long long& size, long long& mtimeMs) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<long long>(st.st_size);
    mtimeMs = static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

bool readAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

void WebStorage::restore() {
    for (const std::string& name : names_) {
        char* text = pw_storage_get(storageKey(name).c_str());
        if (!text) continue;
        std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
        out << text;
        std::free(text);
        if (!out.flush()) eng::log::error("storage: could not write " + pathOf(name));
        else eng::log::info("storage: " + name + " restored from the browser's storage");
    }
    // What is there now counts as kept.
    for (const std::string& name : names_) {
        Seen& seen = seen_[name];
        if (look(pathOf(name), seen.size, seen.mtime)) readAll(pathOf(name), seen.text);
    }
}

void WebStorage::keep() {
    for (const std::string& name : names_) {
        Seen now;
        if (!look(pathOf(name), now.size, now.mtime)) continue;
        Seen& before = seen_[name];
        if (now.size == before.size && now.mtime == before.mtime) continue;
        before.size = now.size;
        before.mtime = now.mtime;
        if (!readAll(pathOf(name), now.text) || now.text == before.text) continue;
        before.text = now.text;
        if (!pw_storage_set(storageKey(name).c_str(), before.text.c_str()))
            eng::log::once(eng::LogLevel::Warn, "storage: the browser refused to keep " + name + "; progress is not saved");
    }
}

}  // namespace pwhost
