/*
 * Ties one sound effect to the running time of an action: startWithTarget() plays it and keeps its
 * id, and stop() cuts that id. The playing flag makes a repeated stop(), or one before the start,
 * leave the audio alone.
 */
#include "game/toolkit/SoundAction.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"

eng::RefPtr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
    eng::RefPtr<SoundAction> action = eng::make<SoundAction>();
    action->init(fileName, duration);
    return action;
}

bool SoundAction::init(const std::string& fileName, float duration) {
    fileName_ = fileName;
    // A negative or NaN duration fails the comparison and becomes 0.
    setDuration(duration > 0 ? duration : 0);
    return true;
}

void SoundAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    id_ = eng::Director::get().audio().playEffect(fileName_, false);
    playing_ = true;
}

void SoundAction::stop() {
    // Only the id this action started: ids are never reused, so a newer sound is never cut.
    if (playing_) {
        playing_ = false;
        eng::Director::get().audio().stopEffect(id_);
    }
    eng::ActionInterval::stop();
}

// Sound is not played backwards; the result is a fresh, unstarted action, just as from clone().
eng::RefPtr<eng::Action> SoundAction::reverse() const { return create(fileName_, float(getDuration())); }

eng::RefPtr<eng::Action> SoundAction::clone() const { return create(fileName_, float(getDuration())); }
