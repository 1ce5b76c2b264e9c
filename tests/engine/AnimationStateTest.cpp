/*
 * Checks how animation entries replace each other, queue, loop, hold and layer on numbered tracks.
 * Each test gets a skeleton and a state built from one small JSON rig, steps time with update(),
 * then compares the current entry's name and track time. Pose checks call apply() before reading
 * bone 1, the bone that the animations key. Expected values come from the durations in the JSON,
 * with steps chosen to land exactly on a boundary or pass it by a known remainder.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

namespace {
// Durations: idle 1, wave 0.5, jump 2, tilt 1, empty 0. Steps below are sums of binary
// fractions so that the timing comparisons are exact.
const char* kJson = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
  "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
  "skins": {"default": {"s": {"a": {"name": "square"}}}},
  "animations": {
    "idle": {"bones": {"b": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}},
    "wave": {"bones": {"b": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 20}]}}},
    "jump": {"bones": {"b": {"translate": [{"time": 0, "x": 0}, {"time": 2, "x": 100}]}}},
    "tilt": {"bones": {"b": {"rotate": [{"time": 0, "value": 45}, {"time": 1, "value": 45}],
                             "translate": [{"time": 0, "x": 7}]}}},
    "empty": {}
  }
})";

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = loadText(kJson, pages);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with null data.
        ASSERT_TRUE(data);
        skeleton = make<Skeleton>(data);
        // Built on the same data as the skeleton; apply() refuses a skeleton of other data.
        state = std::make_unique<AnimationState>(data);
    }
    // Current name and its time on the track.
    std::pair<std::string, float> at(int track) const {
        // An empty track has no current entry, so it reads as an empty name at time 0 instead of
        // dereferencing null.
        const TrackEntry* e = state->current(track);
        return e ? std::make_pair(e->name(), e->trackTime()) : std::make_pair(std::string(), 0.0f);
    }
    // Takes whole steps until the sum reaches the requested time, so a length that isn't a
    // multiple of the step overshoots. With the default 0.125 the sum is exact: run(3) makes 24
    // updates.
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step) state->update(step);
    }

    // Members are destroyed in reverse order, so the state and skeleton go before this fixture's
    // reference to the data, and the page server goes last.
    PageServer pages;
    RefPtr<SkeletonData> data;
    RefPtr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};
}  // namespace

TEST_F(AnimationStateTest, SetReplacesTheCurrentEntryAndDropsTheQueue) {
    ASSERT_TRUE(state->setAnimation(0, "idle", true));
    state->addAnimation(0, "wave", false, 0);
    state->addAnimation(0, "jump", false, 0);
    // The count covers waiting entries only; the playing idle isn't included.
    EXPECT_EQ(state->queuedCount(0), 2u);
    state->update(0.25f);
    TrackEntry* e = state->setAnimation(0, "tilt", false);
    ASSERT_TRUE(e);
    EXPECT_EQ(state->current(0), e);
    EXPECT_EQ(at(0), std::make_pair(std::string("tilt"), 0.0f));
    EXPECT_EQ(state->queuedCount(0), 0u);
    // Ten seconds is far beyond the combined length of the dropped entries, so a leftover one
    // would have shown up.
    run(10);
    EXPECT_EQ(state->currentName(0), "tilt");  // nothing queued came back
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackStartsAtOnce) {
    EXPECT_EQ(state->currentName(0), "");
    TrackEntry* e = state->addAnimation(0, "wave", false, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(state->current(0), e);
    EXPECT_EQ(state->queuedCount(0), 0u);
}

TEST_F(AnimationStateTest, QueuedEntryStartsAfterOneFullPassOfTheEntryBefore) {
    state->setAnimation(0, "idle", true);
    state->update(0.5f);
    // A delay of 0 means the end of the previous entry's pass, not now: wave is due at idle's 1.0,
    // half a second away.
    state->addAnimation(0, "wave", false, 0);  // idle has played half of its 1 s
    state->addAnimation(0, "jump", true, 0);   // after wave's 0.5 s, from wave's start
    state->update(0.375f);
    EXPECT_EQ(at(0), std::make_pair(std::string("idle"), 0.875f));
    state->update(0.25f);  // idle reaches 1.125: wave began 0.125 ago
    EXPECT_EQ(at(0), std::make_pair(std::string("wave"), 0.125f));
    EXPECT_EQ(state->queuedCount(0), 1u);
    state->update(0.25f);
    EXPECT_EQ(state->currentName(0), "wave");
    // Wave goes from 0.375 to 0.625, passing its 0.5 end, and jump receives the extra 0.125.
    state->update(0.25f);
    EXPECT_EQ(at(0), std::make_pair(std::string("jump"), 0.125f));
    run(20);
    EXPECT_EQ(state->currentName(0), "jump");  // looping, and nothing behind it
}

TEST_F(AnimationStateTest, AddAfterALongLoopingIdleStartsAtOnce) {
    state->setAnimation(1, "idle", true);
    run(37.5f);
    // Idle's first full pass ended at 1 s, long before 37.5, so the start is already due. The new
    // entry begins at 0 and isn't credited with the 36.5 s that have gone by.
    TrackEntry* wave = state->addAnimation(1, "wave", false, 0);
    ASSERT_TRUE(wave);
    EXPECT_EQ(state->current(1), wave);
    EXPECT_EQ(wave->trackTime(), 0);
    // The next entry waits for the new one's full pass as usual.
    state->addAnimation(1, "idle", true, 0);
    state->update(0.375f);
    EXPECT_EQ(state->currentName(1), "wave");
    // Wave reaches exactly 0.5, and the boundary counts as reached, so idle takes over at 0 in
    // this same update.
    state->update(0.125f);
    EXPECT_EQ(at(1), std::make_pair(std::string("idle"), 0.0f));
}

TEST_F(AnimationStateTest, PositiveDelayCountsFromThePreviousEntrysStart) {
    state->setAnimation(0, "jump", false);  // 2 s long
    state->update(0.25f);
    state->addAnimation(0, "wave", false, 0.75f);  // at jump's 0.75, not its end
    state->addAnimation(0, "idle", false, 0.25f);  // 0.25 after wave starts
    state->update(0.375f);
    EXPECT_EQ(state->currentName(0), "jump");
    // 0.25 + 0.375 + 0.125 is exactly 0.75, so wave starts with no remainder.
    state->update(0.125f);
    EXPECT_EQ(at(0), std::make_pair(std::string("wave"), 0.0f));
    state->update(0.125f);
    EXPECT_EQ(state->currentName(0), "wave");
    state->update(0.125f);
    EXPECT_EQ(at(0), std::make_pair(std::string("idle"), 0.0f));

    // A delay the current entry has already outlived starts at once.
    state->update(0.5f);
    // Idle is at 0.5, past the requested 0.25, so tilt skips the queue.
    TrackEntry* tilt = state->addAnimation(0, "tilt", false, 0.25f);
    EXPECT_EQ(state->current(0), tilt);
    EXPECT_EQ(state->queuedCount(0), 0u);
}

TEST_F(AnimationStateTest, DelayOnAnEmptyTrackWaitsBeforePosing) {
    state->addAnimation(2, "tilt", false, 0.5f);
    // The entry becomes current straight away even though it is delayed; the wait shows as a
    // negative track time, here counting up from -0.5.
    EXPECT_EQ(state->currentName(2), "tilt");
    state->update(0.25f);
    state->apply(*skeleton);
    // Tilt holds 45 for its whole length, so any early posing would be visible here.
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 0);  // still waiting
    EXPECT_LT(state->current(2)->trackTime(), 0);
    state->update(0.375f);
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 45);
    EXPECT_FLOAT_EQ(state->current(2)->trackTime(), 0.125f);
}

TEST_F(AnimationStateTest, ALongStepPassesShortEntriesAndCarriesTheRemainder) {
    state->setAnimation(0, "wave", false);
    for (int i = 0; i < 3; ++i) state->addAnimation(0, "wave", false, 0);
    state->addAnimation(0, "empty", false, 0);
    state->addAnimation(0, "idle", true, 0);
    // The waves start at 0, 0.5 and 1.0, which puts the third at 0.25 and leaves a wave, empty and
    // idle waiting.
    state->update(1.25f);  // two waves done, the third a quarter in
    EXPECT_EQ(at(0), std::make_pair(std::string("wave"), 0.25f));
    EXPECT_EQ(state->queuedCount(0), 3u);
    // The fourth wave and the empty animation (which lasts no time) both pass in one step.
    state->update(1.0f);
    EXPECT_EQ(at(0), std::make_pair(std::string("idle"), 0.25f));
    EXPECT_EQ(state->queuedCount(0), 0u);
}

TEST_F(AnimationStateTest, AOneShotHoldsItsLastPoseAndLoopsWrap) {
    state->setAnimation(0, "wave", false);
    run(3);
    const TrackEntry* e = state->current(0);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isComplete());
    // Track time runs on past the end, but animation time stops at wave's 0.5 duration, which
    // keeps the final key's 20 degrees.
    EXPECT_FLOAT_EQ(e->animationTime(), 0.5f);
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 20);

    state->setAnimation(0, "idle", true);
    // 2.25 wraps to 0.25 within the 1 s loop, a quarter of the way to 10 degrees. A looping entry
    // doesn't report itself complete.
    state->update(2.25f);
    EXPECT_FALSE(state->current(0)->isComplete());
    EXPECT_FLOAT_EQ(state->current(0)->animationTime(), 0.25f);
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 2.5f);
}

TEST_F(AnimationStateTest, ClearingEmptiesTracksAndLeavesThePose) {
    state->setAnimation(0, "tilt", true);
    state->addAnimation(0, "wave", false, 0);
    state->setAnimation(1, "jump", true);
    state->update(0.5f);
    state->apply(*skeleton);
    state->clearTrack(0);
    EXPECT_EQ(state->currentName(0), "");
    EXPECT_EQ(state->queuedCount(0), 0u);
    EXPECT_EQ(state->currentName(1), "jump");
    // Jump on track 1 still plays but keys only translation, so nothing writes the rotation that
    // tilt left behind.
    state->update(0.5f);
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 45);  // last posed by tilt, not reset
    state->clearTracks();
    EXPECT_EQ(state->currentName(1), "");
    state->clearTrack(9);  // never used: harmless
    state->clearTrack(-1);
    // An emptied track takes an added entry at once again.
    state->addAnimation(0, "wave", false, 0);
    EXPECT_EQ(state->currentName(0), "wave");
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatTheyKey) {
    state->setAnimation(0, "tilt", true);  // rotation 45 and x 7
    state->setAnimation(1, "wave", true);  // rotation only
    state->update(0.25f);
    state->apply(*skeleton);
    // Wave is halfway to 20 degrees and wins on rotation; x still comes from tilt because wave has
    // no translation keys.
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 10);
    EXPECT_FLOAT_EQ(skeleton->bone(1).x, 7);
    state->clearTrack(1);
    // No update is needed: applying again with track 1 empty lets the lower track's rotation
    // through.
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->bone(1).rotation, 45);
}

TEST_F(AnimationStateTest, UnknownNamesAndOddCallsLogAndChangeNothing) {
    state->setAnimation(0, "idle", true);
    state->addAnimation(0, "wave", false, 0);
    LogRecorder log;
    // Names are case sensitive. Each of the four refused calls writes one log line, and kMaxTracks
    // itself is already one past the last valid index.
    EXPECT_EQ(state->setAnimation(0, "Idle", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "nope", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "idle", true), nullptr);
    EXPECT_EQ(state->addAnimation(AnimationState::kMaxTracks, "idle", true, 0), nullptr);
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_TRUE(log.contains("'Idle'"));
    EXPECT_EQ(state->currentName(0), "idle");
    // The refused calls left both the playing entry and its queue in place.
    EXPECT_EQ(state->queuedCount(0), 1u);
    EXPECT_EQ(state->current(-3), nullptr);
    EXPECT_EQ(state->currentName(99), "");

    state->update(-1);  // time never runs backwards
    EXPECT_EQ(state->current(0)->trackTime(), 0);

    // A skeleton of other data is refused rather than indexed out of range.
    PageServer otherPages;
    auto other = loadText(R"({"bones": [{"name": "root"}]})", otherPages);
    Skeleton stranger(other);
    state->apply(stranger);
    EXPECT_TRUE(log.contains("other data"));
}

TEST_F(AnimationStateTest, TimeScaleSpeedsEveryTrack) {
    state->setTimeScale(2);
    state->setAnimation(0, "idle", true);
    state->setAnimation(3, "jump", false);
    state->update(0.25f);
    EXPECT_FLOAT_EQ(state->current(0)->trackTime(), 0.5f);
    EXPECT_FLOAT_EQ(state->current(3)->trackTime(), 0.5f);
    // Only tracks 0 and 3 were used, so this is the highest used index plus one, not the number of
    // busy tracks.
    EXPECT_EQ(state->trackCount(), 4);
}

TEST_F(AnimationStateTest, AThousandQueuedEntriesPlayInTurn) {
    state->setAnimation(0, "wave", false);
    for (int i = 0; i < 1000; ++i) state->addAnimation(0, i % 2 ? "wave" : "idle", false, 0);
    EXPECT_EQ(state->queuedCount(0), 1000u);
    // 500 idles (1 s) and 500 waves (0.5 s) behind the first wave (0.5 s): the last
    // entry starts at 750 s.
    for (int frame = 0; frame < 4 * 750 - 1; ++frame) state->update(0.25f);
    EXPECT_EQ(state->queuedCount(0), 1u);
    EXPECT_EQ(at(0), std::make_pair(std::string("idle"), 0.75f));
    state->update(0.25f);
    EXPECT_EQ(state->queuedCount(0), 0u);
    EXPECT_EQ(at(0), std::make_pair(std::string("wave"), 0.0f));
}
