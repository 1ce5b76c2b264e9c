/*
 * Plays one piece of music and many overlapping effects through SDL_mixer. open_ is set once the
 * device has opened; without it nothing sounds, yet volumes are still remembered and effect ids
 * still handed out. Effects are loaded once per file name and played on a fixed set of mixer
 * channels. channelIds_ notes which effect id was last started on each channel, and the methods
 * that take an id find their channel through it.
 */
#include "host/desktop/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace pwhost {

namespace {

// A volume outside 0..1 (or not a number at all) is read as the nearest sensible one.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// The mixer's scale ends at 128: 0.5 becomes 64, 2.0 is clamped to 128 and NaN becomes 0.
int mixerVolume(float v) { return static_cast<int>(std::lround(unit(v) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioEngine::SdlAudioEngine(const eng::FileUtils& files, int channels) : files_(files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log::once(eng::LogLevel::Warn, std::string("audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log::once(eng::LogLevel::Warn, std::string("audio: the audio device did not open (") + Mix_GetError() +
                                                "); the game runs silent");
        // Undoes the steps already taken, because the destructor does nothing while open_ is
        // false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    eng::log::info(std::string("audio: playing through the \"") + (driver ? driver : "?") + "\" driver");
    // The table takes the size the mixer really allocated, so a channel number can index it. 0
    // marks a channel without an effect; ids start at 1.
    channelIds_.assign(static_cast<size_t>(Mix_AllocateChannels(std::max(1, channels))), 0);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) return;
    // Playback stops before the sounds it reads from are freed, and they are freed before the
    // mixer closes. Chunks may be null, since failed loads stay in the map.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // Comes before the empty-name check, so playing "" just stops the current music.
    stopMusic();
    if (file.empty()) return;
    const std::string path = files_.fullPathForName(file);
    if (path.empty()) {
        eng::log::missingAsset(file, "music");
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        eng::log::once(eng::LogLevel::Error, "audio: cannot read music \"" + file + "\": " + Mix_GetError());
        return;
    }
    // The count is of repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        eng::log::once(eng::LogLevel::Error, "audio: cannot play music \"" + file + "\": " + Mix_GetError());
    // Set after starting: the volume the game chose stays whatever the mixer does at play.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Cleared so that a second stop, or the destructor, does not free the same music again.
    music_ = nullptr;
}

void SdlAudioEngine::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioEngine::setMusicVolume(float v) {
    // Stored even without a device, and applied again each time playMusic starts a piece.
    musicVolume_ = unit(v);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// Gives the cached sound for a name, loading it on first use; null means it could not be loaded.
// The cache keeps ownership until the destructor, so a chunk stays valid while channels play it.
Mix_Chunk* SdlAudioEngine::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = files_.fullPathForName(file);
    if (path.empty()) {
        eng::log::missingAsset(file, "sound");
    } else if (!(c = Mix_LoadWAV(path.c_str()))) {
        eng::log::once(eng::LogLevel::Error, "audio: cannot read sound \"" + file + "\": " + Mix_GetError());
    }
    // A failed load is remembered too, so a missing sound costs one lookup, not one per play.
    chunks_[file] = c;
    return c;
}

uint32_t SdlAudioEngine::playEffect(const std::string& file, bool loop) {
    // The id is taken before anything can fail, so the caller gets one even when no sound starts.
    // Such an id matches no channel, and effectActive answers false for it.
    const uint32_t id = ++nextId_;
    if (!open_ || file.empty()) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    // Channel -1 asks the mixer for a free channel; a negative result means there was none.
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || static_cast<size_t>(ch) >= channelIds_.size()) {
        eng::log::once(eng::LogLevel::Warn, "audio: every channel is busy; some effects are dropped");
        return id;
    }
    // Replaces the id of the effect that finished here earlier, so that the old id can no longer
    // stop the new sound.
    channelIds_[static_cast<size_t>(ch)] = id;
    Mix_Volume(ch, mixerVolume(effectsVolume_));
    return id;
}

// A finished effect leaves its id in the table, so a match counts only while the mixer reports the
// channel as playing. Paused channels count as playing, so a paused effect keeps its channel and
// can still be stopped.
int SdlAudioEngine::channelOf(uint32_t id) const {
    if (!open_ || id == 0) return -1;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id && Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    return -1;
}

void SdlAudioEngine::stopEffect(uint32_t id) {
    const int ch = channelOf(id);
    // The -1 must not go further: Mix_HaltChannel would take it as every channel.
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelIds_[static_cast<size_t>(ch)] = 0;
}

void SdlAudioEngine::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Clears the ids along with the sounds, so none of them is found again.
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void SdlAudioEngine::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = unit(v);
    // Volume 0 keeps the sounds running, unheard, so a later volume 1 brings loops back.
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

bool SdlAudioEngine::effectActive(uint32_t id) const { return channelOf(id) >= 0; }

// Paused music counts as playing here as well; musicPaused tells the two apart.
bool SdlAudioEngine::musicActive() const { return open_ && Mix_PlayingMusic(); }

bool SdlAudioEngine::musicPaused() const { return open_ && Mix_PausedMusic(); }

int SdlAudioEngine::effectChannelVolume(uint32_t id) const {
    const int ch = channelOf(id);
    // Passing -1 as the volume reads it without changing it, on the mixer's 0 to 128 scale. An
    // effect that is no longer active gives -1.
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

}  // namespace pwhost
