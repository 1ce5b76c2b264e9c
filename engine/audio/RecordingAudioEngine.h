#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

// The headless audio engine: plays nothing, remembers everything, so tests can ask what was
// heard and when.
class RecordingAudioEngine : public AudioEngine {
public:
    struct Event {
        enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, StopEffect, StopAll,
                          PauseAll, ResumeAll, MusicVolume, EffectsVolume } kind;
        std::string file;
        uint32_t id = 0;
        bool loop = false;
        float value = 0;
        double time = 0;
    };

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
    void advance(double now) override { now_ = now; }

    const std::vector<Event>& events() const { return events_; }
    const std::string& currentMusic() const { return music_; }
    bool musicPlaying() const { return musicPlaying_; }
    // Effects started and not stopped (looping ones stay until stopped).
    std::vector<std::string> activeLoops() const;
    // Every effect or music file started, in order.
    std::vector<std::string> played() const;
    void clear() { events_.clear(); }

private:
    void record(Event e);
    std::vector<Event> events_;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    uint32_t nextId_ = 0;
    double now_ = 0;
    struct Live { uint32_t id; std::string file; bool loop; };
    std::vector<Live> live_;
};

}  // namespace eng
