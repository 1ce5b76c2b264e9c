#pragma once
#include <cstdint>
#include <string>

namespace eng {

// What the game asks of sound. Effect ids are never reused, so stopping an old id can never
// cut a newer sound; id 0 is never handed out.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // The volume stays as set across later playMusic calls.
    virtual void setMusicVolume(float v) = 0;
    virtual float musicVolume() const = 0;

    // An empty or unknown file plays nothing but still returns a fresh id.
    virtual uint32_t playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float effectsVolume() const = 0;

    // The frame loop tells the engine how much time passed (the recorder stamps events with it).
    virtual void advance(double now) { (void)now; }
};

}  // namespace eng
