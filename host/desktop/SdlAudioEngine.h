#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {
class FileUtils;
}

namespace pwhost {

// Sound through SDL_mixer. Effects play on mixer channels; each channel remembers the id of
// the sound it was last given, so stopping an old id finds nothing once its channel has moved
// on to a newer sound. When no audio device opens, the game runs silent: ids, volumes and
// calls still behave, nothing is heard, and that is said once.
class SdlAudioEngine : public eng::AudioEngine {
public:
    // `files` resolves sound names and must outlive the engine (the director owns both).
    explicit SdlAudioEngine(const eng::FileUtils& files, int channels = 32);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    float musicVolume() const override { return musicVolume_; }

    uint32_t playEffect(const std::string& file, bool loop) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effectsVolume_; }

    bool silent() const { return !open_; }
    // Whether the sound with this id is still on its channel (playing or paused).
    bool effectActive(uint32_t id) const;
    bool musicActive() const;
    bool musicPaused() const;
    // The mixer volume (0..128) of the channel holding `id`, -1 when none holds it.
    int effectChannelVolume(uint32_t id) const;

private:
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(uint32_t id) const;

    const eng::FileUtils& files_;
    bool open_ = false;
    uint32_t nextId_ = 0;
    float musicVolume_ = 1, effectsVolume_ = 1;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint32_t> channelIds_;
};

}  // namespace pwhost
