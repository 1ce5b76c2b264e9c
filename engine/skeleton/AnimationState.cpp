/*
 * Keeps numbered tracks of animation entries and poses a skeleton from them. setAnimation() and
 * addAnimation() look names up in the shared data and fill a track, update() moves the current
 * entries' time on and hands over to queued ones, and apply() writes the pose without changing any
 * track. An entry is queued only behind a current one, so a track without a current entry has an
 * empty queue.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace eng {

AnimationState::AnimationState(RefPtr<SkeletonData> data) : data_(std::move(data)) {
    if (!data_) {
        log::error("animation state built without skeleton data; it plays nothing");
        // Empty data keeps data_ non-null, so data() and the name lookups can use it without a
        // check.
        data_ = make<SkeletonData>();
    }
}

bool AnimationState::validTrack(int track, const char* what) const {
    if (track >= 0 && track < kMaxTracks) return true;
    log::warn(std::string(what) + ": track " + std::to_string(track) + " is outside 0.." +
              std::to_string(kMaxTracks - 1) + "; ignored");
    return false;
}

AnimationState::Track& AnimationState::trackAt(int track) {
    // Growing the vector moves the tracks, so a Track reference must not be kept across calls; the
    // entries sit on the heap and their pointers stay good.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    return tracks_[track];
}

const Animation* AnimationState::animationNamed(const std::string& name, const char* what) const {
    const Animation* a = data_->findAnimation(name);
    if (!a) log::warn(std::string(what) + ": skeleton '" + data_->name() + "' has no animation '" + name + "'");
    return a;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (!validTrack(track, "setAnimation")) return nullptr;
    const Animation* a = animationNamed(name, "setAnimation");
    if (!a) return nullptr;
    Track& t = trackAt(track);
    t.queue.clear();
    t.current = std::make_unique<TrackEntry>(*a, loop);
    return t.current.get();
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!validTrack(track, "addAnimation")) return nullptr;
    const Animation* a = animationNamed(name, "addAnimation");
    if (!a) return nullptr;
    Track& t = trackAt(track);
    auto entry = std::make_unique<TrackEntry>(*a, loop);
    if (!t.current) {
        // Nothing to wait for: start now, or after the delay counted from now.
        entry->trackTime_ = delay > 0 ? -delay : 0;
        t.current = std::move(entry);
        return t.current.get();
    }
    // The wait counts from the start of the last entry in line. If a looping idle of 2 seconds has
    // run for 5, a delay of 0 gives 2 and the new entry takes over now; had it run for 0.5, the
    // new one would be queued.
    const TrackEntry& previous = t.queue.empty() ? *t.current : *t.queue.back();
    float after = delay > 0 ? delay : previous.duration();
    if (t.queue.empty() && t.current->trackTime_ >= after) {
        t.current = std::move(entry);
        return t.current.get();
    }
    entry->startAfter_ = after;
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    tracks_[track].current.reset();
    tracks_[track].queue.clear();
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) {
        t.current.reset();
        t.queue.clear();
    }
}

void AnimationState::update(float dt) {
    float step = dt * timeScale_;
    if (!(step > 0)) return;  // also rejects NaN; time does not run backwards
    for (Track& t : tracks_) {
        if (!t.current) continue;
        t.current->trackTime_ += step;
        // A long step may pass several short entries; each hands on the time it overran.
        while (!t.queue.empty() && t.current->trackTime_ >= t.queue.front()->startAfter_) {
            // With the current entry at 1.4 and queued entries due after 1.0 and 0.3, the first
            // takes over at 0.4, is passed in turn, and the second starts at 0.1.
            float overrun = t.current->trackTime_ - t.queue.front()->startAfter_;
            t.current = std::move(t.queue.front());
            t.queue.pop_front();
            t.current->trackTime_ = overrun;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Timelines address bones and slots by index, so a skeleton of other data could have the wrong
    // ones posed. The test is for the same object, not for equal content.
    if (&skeleton.data() != data_.get()) {
        log::once(LogLevel::Error, "animation state of '" + data_->name() +
                                       "' applied to a skeleton of other data; ignored");
        return;
    }
    for (const Track& t : tracks_) {
        // A negative time is a start delay still running: with a delay of 0.5 the entry begins at
        // -0.5 and poses nothing until update() brings it to 0.
        if (!t.current || t.current->trackTime_ < 0) continue;
        t.current->animation().apply(skeleton, t.current->trackTime_, t.current->loop());
    }
}

const TrackEntry* AnimationState::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[track].current.get();
}

std::string_view AnimationState::currentName(int track) const {
    const TrackEntry* e = current(track);
    return e ? std::string_view(e->name()) : std::string_view();
}

size_t AnimationState::queuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[track].queue.size();
}

}  // namespace eng
