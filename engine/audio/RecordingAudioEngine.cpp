/*
 * Answers the audio interface by updating a little state and appending an event for each request.
 * Every event goes through record(), which stamps it with the time last given to advance(), so
 * that must be called first for times to mean anything. Queries read either the event list or the
 * current state, and clearing the events leaves the state and the id counter alone.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

namespace eng {

using K = RecordingAudioEngine::Event::Kind;

void RecordingAudioEngine::record(Event e) {
    // Replaces the 0 that callers put in the last field.
    e.time = now_;
    events_.push_back(std::move(e));
}

void RecordingAudioEngine::playMusic(const std::string& file, bool loop) {
    music_ = file;
    // An empty name counts as silence but is still recorded as a request.
    musicPlaying_ = !file.empty();
    record({K::PlayMusic, file, 0, loop, 0, 0});
}
void RecordingAudioEngine::stopMusic() { musicPlaying_ = false; record({K::StopMusic, "", 0, false, 0, 0}); }
void RecordingAudioEngine::pauseMusic() { record({K::PauseMusic, "", 0, false, 0, 0}); }
void RecordingAudioEngine::resumeMusic() { record({K::ResumeMusic, "", 0, false, 0, 0}); }
void RecordingAudioEngine::setMusicVolume(float v) { musicVolume_ = v; record({K::MusicVolume, "", 0, false, v, 0}); }

uint32_t RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
    // Incrementing first makes the first id 1.
    uint32_t id = ++nextId_;
    record({K::PlayEffect, file, id, loop, 0, 0});
    // One-shot effects stay out of live_, since no signal arrives here when they would end.
    if (!file.empty() && loop) live_.push_back({id, file, loop});
    return id;
}

void RecordingAudioEngine::stopEffect(uint32_t id) {
    // Recorded even if the id is unknown or already stopped.
    record({K::StopEffect, "", id, false, 0, 0});
    live_.erase(std::remove_if(live_.begin(), live_.end(), [&](const Live& l) { return l.id == id; }), live_.end());
}

void RecordingAudioEngine::stopAllEffects() { live_.clear(); record({K::StopAll, "", 0, false, 0, 0}); }
void RecordingAudioEngine::pauseAllEffects() { record({K::PauseAll, "", 0, false, 0, 0}); }
void RecordingAudioEngine::resumeAllEffects() { record({K::ResumeAll, "", 0, false, 0, 0}); }
void RecordingAudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = v;
    record({K::EffectsVolume, "", 0, false, v, 0});
}

std::vector<std::string> RecordingAudioEngine::activeLoops() const {
    std::vector<std::string> v;
    for (auto& l : live_) v.push_back(l.file);
    return v;
}

std::vector<std::string> RecordingAudioEngine::played() const {
    std::vector<std::string> v;
    for (auto& e : events_)
        if ((e.kind == K::PlayEffect || e.kind == K::PlayMusic) && !e.file.empty()) v.push_back(e.file);
    return v;
}

}  // namespace eng
