/*
 * Plays music and effects in the browser by handing the work to the page's pwAudio object. A
 * sound's bytes are read from the game's files and passed to the page the first time it is played;
 * after that only its name is sent. Volumes are brought into 0..1 before they cross over.
 */
#include "host/web/WebAudioEngine.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// The page's audio graph; a page without it (or without Web Audio) plays nothing.
EM_JS(void, pw_audio_load, (const char* name, const uint8_t* bytes, int size), {
    if (globalThis.pwAudio) pwAudio.load(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, pw_audio_music, (const char* name, int loop), {
    if (globalThis.pwAudio) pwAudio.playMusic(UTF8ToString(name), !!loop);
});
// The id travels as a double, which holds every 32-bit unsigned value exactly; as an int, large
// ids would turn negative in JavaScript.
EM_JS(void, pw_audio_effect, (double id, const char* name, int loop), {
    if (globalThis.pwAudio) pwAudio.playEffect(id, UTF8ToString(name), !!loop);
});
// Calls the pwAudio method with the given name, so the strings used below must match the page's
// method names. Methods that need no argument are passed 0.
EM_JS(void, pw_audio_call, (const char* what, double arg), {
    if (globalThis.pwAudio) pwAudio[UTF8ToString(what)](arg);
});

namespace pwhost {

namespace {

// A volume outside 0..1 (or not a number at all) is read as the nearest sensible one.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The page's object is not owned by the engine, so it is reset at both ends of the engine's life.
WebAudioEngine::WebAudioEngine(const eng::FileUtils& files) : files_(files) {
    pw_audio_call("reset", 0);
}

WebAudioEngine::~WebAudioEngine() { pw_audio_call("reset", 0); }

// Returns whether the page has been given the file's bytes. Results are remembered under the name
// as asked for, and an empty file counts as unreadable.
bool WebAudioEngine::load(const std::string& file, const char* kind) {
    if (loaded_.count(file)) return true;
    if (unreadable_.count(file)) return false;
    const std::string path = files_.fullPathForName(file);
    std::vector<uint8_t> bytes;
    if (path.empty()) {
        eng::log::missingAsset(file, kind);
    } else if (!files_.readFile(path, bytes) || bytes.empty()) {
        eng::log::once(eng::LogLevel::Error, std::string("audio: cannot read ") + kind + " \"" + file + "\"");
    } else {
        // The page slices out its own copy, so the buffer may go when this returns.
        pw_audio_load(file.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        loaded_.insert(file);
        return true;
    }
    // A failed load is remembered too, so a missing sound costs one lookup, not one per play.
    unreadable_.insert(file);
    return false;
}

void WebAudioEngine::playMusic(const std::string& file, bool loop) {
    // Comes first, so an empty or missing file still ends the music that was playing.
    stopMusic();
    if (file.empty() || !load(file, "music")) return;
    pw_audio_music(file.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopMusic() { pw_audio_call("stopMusic", 0); }
void WebAudioEngine::pauseMusic() { pw_audio_call("pauseMusic", 0); }
void WebAudioEngine::resumeMusic() { pw_audio_call("resumeMusic", 0); }

void WebAudioEngine::setMusicVolume(float v) {
    musicVolume_ = unit(v);
    pw_audio_call("setMusicVolume", musicVolume_);
}

uint32_t WebAudioEngine::playEffect(const std::string& file, bool loop) {
    // An id is handed out even when nothing can be played, so it does not tell the caller that a
    // sound started.
    const uint32_t id = ++nextId_;
    if (file.empty() || !load(file, "sound")) return id;
    pw_audio_effect(id, file.c_str(), loop ? 1 : 0);
    return id;
}

void WebAudioEngine::stopEffect(uint32_t id) {
    // An id of 0 is taken as no effect and never reaches the page.
    if (id != 0) pw_audio_call("stopEffect", id);
}

void WebAudioEngine::stopAllEffects() { pw_audio_call("stopAllEffects", 0); }
void WebAudioEngine::pauseAllEffects() { pw_audio_call("pauseAllEffects", 0); }
void WebAudioEngine::resumeAllEffects() { pw_audio_call("resumeAllEffects", 0); }

void WebAudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = unit(v);
    pw_audio_call("setEffectsVolume", effectsVolume_);
}

}  // namespace pwhost
