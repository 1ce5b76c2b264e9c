/*
 * Looks up a text by key and language index in a property list that maps each key to an array of
 * strings. Every lookup first works out the language again and stores it in LanguageID, then uses
 * that as the array index. Each way the data can fall short ends in a logged error and the key
 * itself as the result.
 */
#include "game/shell/VexoMultiLanguageString.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/PlistCache.h"
#include "engine/io/SettingsStore.h"
#include "game/shell/AppController.h"
#include "game/shell/DeviceLanguage.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"

namespace {

// Picks the language the same way the launch does, so that a lookup never moves LanguageID
// somewhere the launch would not have put it.
int32_t languageInUse() {
    // The device index is the answer in two cases: when no language has been picked, and when the
    // stored pick is not a valid index.
    eng::SettingsStore& store = eng::Director::get().settings();
    const int32_t device = AppController::deviceLanguageIndex();
    if (!store.getBool(keys::IsLocalAppLanguage)) return device;
    const int chosen = store.getInt(keys::MyMultiLanguageID);
    if (device_language::isValidIndex(chosen)) return chosen;
    eng::log::once(eng::LogLevel::Warn, "localised text: stored language index " + std::to_string(chosen) +
                                            " is not a language; using the device language");
    return device;
}

void dataError(const std::string& text) {
    eng::log::once(eng::LogLevel::Error, std::string(kMultiLanguageFile) + ": " + text);
}

}  // namespace

std::string VexoMultiLanguageString(const std::string& key) {
    // This must come before the index is used, since LanguageID starts at 10 until something sets
    // it. It also means that a lookup writes a global.
    LanguageID = languageInUse();

    eng::Director& director = eng::Director::get();
    const eng::PlistValue& file = director.plists().asset(director.files(), kMultiLanguageFile);
    const eng::PlistValue* texts = file.find(key);
    if (!texts || texts->type() != eng::PlistValue::Type::Array) {
        dataError("no texts for \"" + key + "\"; showing the key");
        return key;
    }
    const eng::PlistValue::Array& entries = texts->asArray();
    // The negative test comes first because the cast would turn -1 into a huge index. With 3
    // texts, indexes 0 to 2 pass and 3 shows the key.
    if (LanguageID < 0 || static_cast<size_t>(LanguageID) >= entries.size()) {
        dataError("\"" + key + "\" has " + std::to_string(entries.size()) + " texts, none for language " +
                  std::to_string(LanguageID) + "; showing the key");
        return key;
    }
    const eng::PlistValue& text = entries[static_cast<size_t>(LanguageID)];
    if (text.type() != eng::PlistValue::Type::String) {
        dataError("text " + std::to_string(LanguageID) + " of \"" + key + "\" is not a string; showing the key");
        return key;
    }
    return text.asString();
}
