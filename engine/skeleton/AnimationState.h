#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace eng {

class Skeleton;

// Plays named animations of one SkeletonData on numbered tracks. Each track has a current
// entry and a queue behind it; tracks are applied in increasing order, so a higher track
// overrides what it keys. There is no mixing between entries: a new one takes over whole.
//
// Queue timing: addAnimation with delay <= 0 starts the entry when the entry before it has
// played its duration once, counted from that entry's start; a positive delay counts that
// many seconds from the previous entry's start instead. Either way, if the previous entry
// is already playing and has run at least that long (a long-looping idle), the new one
// starts at once.
//
// Entry pointers returned here stay valid until the entry is replaced, cleared or passed.
class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(RefPtr<SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // Replaces the track's current entry and drops its queue. Unknown names (or tracks
    // outside 0..kMaxTracks-1) log a line, change nothing and return null.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

    // Advances every track by dt x timeScale, starting queued entries as they fall due.
    void update(float dt);
    // Poses the skeleton from the current entries, track 0 first. The skeleton must be
    // built on this state's data. World transforms are left to the caller.
    void apply(Skeleton& skeleton) const;

    const TrackEntry* current(int track) const;
    // Empty when the track is empty; a view of the animation's own name, valid while the data lives.
    std::string_view currentName(int track) const;
    size_t queuedCount(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };
    bool validTrack(int track, const char* what) const;
    Track& trackAt(int track);
    const Animation* animationNamed(const std::string& name, const char* what) const;

    RefPtr<SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
};

}  // namespace eng
