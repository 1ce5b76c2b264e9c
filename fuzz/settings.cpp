// The settings file as the game finds it on start: any bytes. Loading them never crashes, and
// whatever the store kept reads back the same after it writes the file and loads it again.
#include <stdlib.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/TextParse.h"
#include "engine/io/SettingsStore.h"
#include "fuzz/FuzzInput.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path dir = [] {
        // Memory-backed where there is one: every input writes and syncs the file.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "pw-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) fuzzinput::broken("no temporary folder");
        return fs::path(tmpl);
    }();
    return dir;
}

// The keys the input names, %XX escapes undone as the store writes them; a key that does not
// decode is asked for as it stands (the store then simply has nothing under it).
std::vector<std::string> keysIn(const std::string& bytes) {
    std::vector<std::string> keys;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return keys;
    for (pugi::xml_node v : doc.child("settings").children()) {
        std::string raw = v.attribute("key").value(), key;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size() && eng::hexDigit(raw[i + 1]) >= 0 && eng::hexDigit(raw[i + 2]) >= 0) {
                key += static_cast<char>(eng::hexDigit(raw[i + 1]) * 16 + eng::hexDigit(raw[i + 2]));
                i += 2;
            } else {
                key += raw[i];
            }
        }
        keys.push_back(key);
        if (keys.size() > 64) break;
    }
    return keys;
}

struct Reading {
    bool has, b;
    int i;
    float f;
    std::string s;
};

Reading readKey(const eng::SettingsStore& store, const std::string& key) {
    return {store.has(key), store.getBool(key, true), store.getInt(key, -7), store.getFloat(key, -7.5f),
            store.getString(key, "default")};
}

bool same(const Reading& a, const Reading& b) {
    const bool floats = (std::isnan(a.f) && std::isnan(b.f)) || std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    return a.has == b.has && a.b == b.b && a.i == b.i && floats && a.s == b.s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::beginInput();
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    const fs::path file = folder() / "settings.xml";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) fuzzinput::broken("cannot write the input file");
    }

    const std::vector<std::string> keys = keysIn(bytes);
    eng::SettingsStore first(file.string());
    std::vector<Reading> before;
    for (const std::string& k : keys) before.push_back(readKey(first, k));
    // One change so that the flush writes the file whatever was read.
    first.setString("fuzz.marker", "written");
    if (!first.flush()) fuzzinput::broken("a store in a writable folder did not flush");
    const size_t kept = first.size();

    eng::SettingsStore second(file.string());
    if (second.size() != kept)
        fuzzinput::broken("the store wrote " + std::to_string(kept) + " values and read back " +
                          std::to_string(second.size()));
    if (second.getString("fuzz.marker") != "written") fuzzinput::broken("the value written last did not read back");
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != "fuzz.marker" && !same(before[i], readKey(second, keys[i])))
            fuzzinput::broken("key '" + keys[i] + "' reads differently after a flush and a load");
    return 0;
}
