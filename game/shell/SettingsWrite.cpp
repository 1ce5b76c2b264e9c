/*
 * Stores one bool, integer or float in the director's settings store and flushes before returning,
 * so a caller needs no flush of its own after a write.
 */
#include "game/shell/SettingsWrite.h"

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"

namespace settings {

void writeBool(const std::string& key, bool value) {
    auto& store = eng::Director::get().settings();
    store.setBool(key, value);
    store.flush();
}

void writeInt(const std::string& key, int value) {
    auto& store = eng::Director::get().settings();
    store.setInt(key, value);
    store.flush();
}

void writeFloat(const std::string& key, float value) {
    auto& store = eng::Director::get().settings();
    store.setFloat(key, value);
    store.flush();
}

}  // namespace settings
