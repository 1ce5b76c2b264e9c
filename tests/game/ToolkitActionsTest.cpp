/*
 * Runs the toolkit's timed actions on nodes of a bare scene and checks what they leave behind. The
 * fixture prepares the scene, a test hands an action to a node with runAction, and the harness
 * clock, moved by advance, carries it forward. Sound is judged by the play and stop events in the
 * harness's audio record, pictures and draw order by the sprite's own state. Time checks therefore
 * sit just before and just after the moment an action is due. The audio record is shared by
 * everything on the harness, so it is emptied before the part under test begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/MySprite.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/ZorderChange.h"
#include "tests/game/ShellTestKit.h"

using Kind = eng::RecordingAudioEngine::Event::Kind;

namespace {

// The game launched past its splash, then a bare scene of our own with two fixture pictures
// of different sizes in the writable directory.
struct ToolkitActions : ::testing::Test {
    // Declared before layer, so it is destroyed after it: the layer's reference is released while
    // the engine is still up.
    eng::Harness h{shelltest::options()};
    eng::RefPtr<eng::Layer> layer;

    // The order matters: the pictures must exist and their directory be on the search path before
    // a test creates a sprite by bare file name. The audio record is cleared last, so that sounds
    // from the launch do not shift the event indexes.
    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        // Both pictures have the same colour; the sizes, 4 x 4 and 8 x 6, are what tells them
        // apart after a swap.
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_before.png", 4, 4, 0xFF3366CCu));
        ASSERT_TRUE(shelltest::writePicture(h.dataDir(), "tk_after.png", 8, 6, 0xFF3366CCu));
        eng::Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
        h.frame();
        h.audio()->clear();
    }
    // Keeps only effect plays and stops, in recorded order, so other audio events cannot upset the
    // counts. The result is a copy: call it again after advancing the clock.
    std::vector<eng::RecordingAudioEngine::Event> effectEvents() const {
        std::vector<eng::RecordingAudioEngine::Event> out;
        for (const auto& e : h.audio()->events())
            if (e.kind == Kind::PlayEffect || e.kind == Kind::StopEffect) out.push_back(e);
        return out;
    }
};

}  // namespace

// Two voice lines in a row: each plays when reached and is cut when its time is up, the first
// before the second starts.
TEST_F(ToolkitActions, SoundActionsInASequenceCutEachVoiceAtItsDuration) {
    eng::RefPtr<SoundAction> a = SoundAction::create("voice A.mp3", 1.0f);
    eng::RefPtr<SoundAction> b = SoundAction::create("voice B.mp3", 1.2f);
    EXPECT_EQ(a->getID(), 0u);
    // Event times are on the harness clock, which is already running, so they are compared
    // relative to this moment.
    double start = h.time();
    layer->runAction(eng::Sequence::create({a.get(), b.get()}).get());
    h.advance(3.0);

    auto events = effectEvents();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::PlayEffect);
    EXPECT_EQ(events[0].file, "voice A.mp3");
    EXPECT_FALSE(events[0].loop);
    EXPECT_EQ(events[1].kind, Kind::StopEffect);
    EXPECT_EQ(events[1].id, events[0].id);
    EXPECT_EQ(events[2].kind, Kind::PlayEffect);
    EXPECT_EQ(events[2].file, "voice B.mp3");
    EXPECT_EQ(events[3].kind, Kind::StopEffect);
    EXPECT_EQ(events[3].id, events[2].id);
    EXPECT_NE(events[0].id, events[2].id);
    EXPECT_EQ(a->getID(), events[0].id);
    EXPECT_EQ(b->getID(), events[2].id);

    const double frame = eng::Harness::kFrame;
    // Time moves in frames, so a stop may land slightly late; two frames are allowed. The second
    // voice must start at the very time of the first stop, and its own stop is due at 1.0 + 1.2 =
    // 2.2.
    EXPECT_NEAR(events[1].time - start, 1.0, 2 * frame);
    EXPECT_NEAR(events[2].time, events[1].time, 1e-9);
    EXPECT_NEAR(events[3].time - start, 2.2, 2 * frame);
}

// Removed with its node's actions, or with its scene, a voice stops at once.
TEST_F(ToolkitActions, SoundActionStopsItsVoiceWhenRemovedEarlyOrWithItsScene) {
    struct Case {
        const char* how;
        bool replaceScene;
    };
    for (Case c : {Case{"stopAllActions", false}, Case{"scene replaced", true}}) {
        SCOPED_TRACE(c.how);
        h.audio()->clear();
        // The local references keep the sprite and the action alive through the removal, so the
        // stop has to come from the action being stopped, not from its destruction.
        eng::RefPtr<eng::Sprite> holder = eng::Sprite::create("tk_before.png");
        layer->addChild(holder.get());
        eng::RefPtr<SoundAction> voice = SoundAction::create("long voice.mp3", 5.0f);
        holder->runAction(voice.get());
        h.advance(0.5);
        uint32_t id = voice->getID();
        // An id of 0 means no voice has started, which would make the rest of the case
        // meaningless.
        ASSERT_NE(id, 0u);
        if (c.replaceScene) layer = h.runPlainScene();
        else holder->stopAllActions();
        h.advance(0.2);
        auto events = effectEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].kind, Kind::StopEffect);
        EXPECT_EQ(events[1].id, id);
        // Nothing is stopped a second time later on.
        h.advance(6.0);
        // By now 6.7 seconds have passed since the start, beyond the voice's 5.0, so a leftover
        // timed stop would have shown up.
        EXPECT_EQ(effectEvents().size(), 2u);
    }
}

// Run on its own, not in a sequence, a voice is cut when the action's time is up.
TEST_F(ToolkitActions, SoundActionAloneCutsItsVoiceWhenItsTimeIsUp) {
    eng::RefPtr<SoundAction> voice = SoundAction::create("LET'S CUT THE CAKE .mp3", 1.2f);
    double start = h.time();
    layer->runAction(voice.get());
    h.advance(1.0);
    // At 1.0 of 1.2 seconds the voice has started but is not yet cut.
    ASSERT_EQ(effectEvents().size(), 1u);
    h.advance(1.0);
    auto events = effectEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::PlayEffect);
    EXPECT_EQ(events[1].kind, Kind::StopEffect);
    EXPECT_EQ(events[1].id, events[0].id);
    EXPECT_NEAR(events[1].time - start, 1.2, 2 * eng::Harness::kFrame);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolkitActions, SoundActionCloneAndReverseKeepFileAndDuration) {
    eng::RefPtr<SoundAction> voice = SoundAction::create("LET'S CUT THE CAKE .mp3", 1.2f);
    // A reversed voice is simply another copy, with the same file and length. Copies start with id
    // 0, having played nothing.
    for (eng::RefPtr<eng::Action> copy : {voice->clone(), voice->reverse()}) {
        auto* s = dynamic_cast<SoundAction*>(copy.get());
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s, voice.get());
        EXPECT_EQ(s->getFileName(), "LET'S CUT THE CAKE .mp3");
        EXPECT_NEAR(s->getDuration(), 1.2, 1e-6);
        EXPECT_EQ(s->getID(), 0u);
    }
}

// The picture changes when the ImageChange ends, and a later sequence does not bring back
// the old one.
TEST_F(ToolkitActions, ImageChangeSwapsThePictureAfterItsDurationAndKeepsIt) {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("tk_before.png");
    layer->addChild(s.get());
    eng::RefPtr<ImageChange> change = ImageChange::create("tk_after.png", 0.5f);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->getFileName(), "tk_after.png");
    s->runAction(change.get());
    h.frame();
    // The change and its separate swap both run on the sprite.
    EXPECT_EQ(s->getNumberOfRunningActions(), 2u);
    // Still short of the 0.5 seconds; the next 0.15 carries the clock past it.
    h.advance(0.4);
    EXPECT_EQ(s->getFileName(), "tk_before.png");
    h.advance(0.15);
    EXPECT_EQ(s->getFileName(), "tk_after.png");
    EXPECT_EQ(s->getContentSize().width, 8);
    EXPECT_EQ(s->getContentSize().height, 6);

    s->runAction(eng::Sequence::create({eng::MoveBy::create(0.2f, {10, 0}).get(),
                                        eng::ScaleTo::create(0.2f, 2.0f).get()})
                     .get());
    h.advance(1.0);
    EXPECT_EQ(s->getFileName(), "tk_after.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

// Inside a sequence: wait, swap, continue; stopping the sprite's actions before the swap
// cancels it.
TEST_F(ToolkitActions, ImageChangeInASequenceAndCancelledByStopAllActions) {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("tk_before.png");
    layer->addChild(s.get());
    // Filled by the callback at 0.3 + 0.2 = 0.5 seconds; it would stay empty if the sequence never
    // got that far.
    std::string seenAtCallback;
    s->runAction(eng::Sequence::create({ImageChange::create("tk_after.png", 0.3f).get(), eng::DelayTime::create(0.2f).get(),
                                        eng::CallFunc::create([&] { seenAtCallback = s->getFileName(); }).get()})
                     .get());
    h.advance(1.0);
    EXPECT_EQ(seenAtCallback, "tk_after.png");

    eng::RefPtr<eng::Sprite> t = eng::Sprite::create("tk_before.png");
    layer->addChild(t.get());
    t->runAction(ImageChange::create("tk_after.png", 0.5f).get());
    h.advance(0.2);
    // Stopped at 0.2 of 0.5 seconds. The separate swap must go as well as the change, or the
    // picture would still switch during the next second.
    t->stopAllActions();
    h.advance(1.0);
    EXPECT_EQ(t->getFileName(), "tk_before.png");
}

TEST_F(ToolkitActions, ImageChangeWithoutAPictureNameIsNotMade) {
    // Must exist before the create call to catch what that logs. A refused create gives a null
    // pointer.
    shelltest::LogCapture log;
    EXPECT_FALSE(ImageChange::create("", 0.5f));
    EXPECT_TRUE(log.hasPart("ImageChange"));
}

TEST_F(ToolkitActions, ZorderChangeReordersItsTargetWhenReached) {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("tk_before.png");
    layer->addChild(s.get(), 3);
    eng::RefPtr<ZorderChange> z = ZorderChange::create(40);
    // Despite its name, this getter returns the z order to be set.
    EXPECT_EQ(z->getFileName(), 40u);
    EXPECT_EQ(z->getDuration(), 0);
    s->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f).get(), z.get()}).get());
    // The change takes no time itself, so it falls due when the 0.3 second delay ends: not yet at
    // 0.2, done by 0.4.
    h.advance(0.2);
    EXPECT_EQ(s->getLocalZOrder(), 3);
    h.advance(0.2);
    EXPECT_EQ(s->getLocalZOrder(), 40);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolkitActions, MySpriteCarriesOneIntegerAndNeedsItsPicture) {
    eng::RefPtr<MySprite> s = MySprite::create("tk_before.png");
    ASSERT_TRUE(s);
    // -1 is the value before anything has been set.
    EXPECT_EQ(s->getIntUserData(), -1);
    s->setIntUserData(7);
    EXPECT_EQ(s->getIntUserData(), 7);
    EXPECT_EQ(s->getFileName(), "tk_before.png");

    shelltest::LogCapture log;
    EXPECT_FALSE(MySprite::create("no such picture.png"));
    EXPECT_TRUE(log.hasPart("no such picture.png"));
}
