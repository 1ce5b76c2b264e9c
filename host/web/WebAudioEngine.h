#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {
class FileUtils;
}

namespace pwhost {

// Sound through the page's Web Audio graph (web/page/pemblewick.js, `pwAudio`): music on one
// looping source, effects on a source each, under a gain for each of the two volumes. A sound
// is read from the pack once and handed to the page, which decodes it; a sound asked for while
// it decodes starts once it is ready, unless it was stopped meanwhile. Ids are made here, so
// they behave as everywhere else (never reused, never 0) whether or not the page can play.
class WebAudioEngine : public eng::AudioEngine {
public:
    // `files` resolves sound names and must outlive the engine (the director owns both).
    explicit WebAudioEngine(const eng::FileUtils& files);
    ~WebAudioEngine() override;
    WebAudioEngine(const WebAudioEngine&) = delete;
    WebAudioEngine& operator=(const WebAudioEngine&) = delete;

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

private:
    // Hands the sound's bytes to the page the first time; false when there is nothing to play.
    bool load(const std::string& file, const char* kind);

    const eng::FileUtils& files_;
    uint32_t nextId_ = 0;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::set<std::string> loaded_, unreadable_;
};

}  // namespace pwhost
