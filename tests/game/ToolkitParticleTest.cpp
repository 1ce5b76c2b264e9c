/*
 * Checks when and where ParticleSetup::ResetParticle produces a burst and which sound goes with
 * it. The fixture launches the harness, puts one holder on a plain scene and clears the recorded
 * audio; the tests then ask for bursts and step time forward with the harness. Results are read
 * back in two ways: from the particle systems among the holder's children and from the effects the
 * audio engine recorded. An empty list in both means that no burst has fired yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/shell/Globals.h"
#include "game/toolkit/ParticleSetup.h"
#include "tests/game/ShellTestKit.h"

using Kind = eng::RecordingAudioEngine::Event::Kind;

namespace {

// A level-like scene holding only the particle holder, on the built asset pack.
struct ToolkitParticle : ::testing::Test {
    // Declared first so that it is destroyed last, after the layer and holder references below are
    // released.
    eng::Harness h{shelltest::options()};
    eng::RefPtr<eng::Layer> layer;
    eng::RefPtr<ParticleSetup> holder;

    // A fatal assertion in here keeps the test body from running, so the tests can use the holder
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        layer = h.runPlainScene();
        holder = ParticleSetup::create();
        ASSERT_TRUE(holder);
        layer->addChild(holder.get(), 1000);
        h.frame();
        // Drops sounds recorded during launch and scene setup, so effectsPlayed() reports only
        // what the test itself caused.
        h.audio()->clear();
    }
    // The returned pointers are borrowed from the holder's children and own nothing.
    std::vector<eng::ParticleSystem*> systems() const {
        std::vector<eng::ParticleSystem*> out;
        for (const auto& c : holder->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) out.push_back(p);
        return out;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : h.audio()->events())
            if (e.kind == Kind::PlayEffect) out.push_back(e.file);
        return out;
    }
};

}  // namespace

TEST_F(ToolkitParticle, HolderTakesTouchesAndOnlyStoresThePoint) {
    EXPECT_TRUE(holder->isTouchEnabled());
    h.tap({300, 200});
    h.frame();
    EXPECT_NEAR(holder->touchPoint().x, 300, 0.5);
    EXPECT_NEAR(holder->touchPoint().y, 200, 0.5);
    EXPECT_TRUE(systems().empty());
}

// A second call while the first burst waits replaces kind, point and delay, the delay counted
// from the second call: one phase burst at the top centre, and only its sound.
TEST_F(ToolkitParticle, SecondResetParticleReplacesThePendingBurst) {
    holder->ResetParticle(false, {200, 300}, 0.5f);
    h.advance(0.2);
    holder->ResetParticle(true, {700, 100}, 1.0f);
    h.advance(0.9);  // past the first call's 0.5 s, short of the second call's 1.0 s
    EXPECT_TRUE(systems().empty());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(holder->hasPendingBurst());
    // Now 1.1 s after the second call, just past its 1.0 s delay.
    h.advance(0.2);
    EXPECT_FALSE(holder->hasPendingBurst());
    h.advance(2.0);

    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle 2.mp3"});
    auto made = systems();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->hasDefinition());
    EXPECT_EQ(made[0]->definition().source, "PhaseCompleteParticle.plist");
    EXPECT_EQ(made[0]->getLocalZOrder(), 9990);
    // The {700, 100} given to the call is not used for a phase burst, which sits at the middle of
    // the top edge.
    EXPECT_EQ(made[0]->getPosition().x, My_ScreenSize.width / 2);
    EXPECT_EQ(made[0]->getPosition().y, My_ScreenSize.height);
    EXPECT_EQ(made[0]->getScaleX(), 1.0f);
    EXPECT_EQ(made[0]->getScaleY(), 1.0f);
}

// Each burst adds its own system; finished ones stay as children.
TEST_F(ToolkitParticle, ToolBurstsAppearAtTheirPointAndStay) {
    holder->ResetParticle(false, {200, 300}, 0.5f);
    h.advance(0.6);
    holder->ResetParticle(false, {400, 500}, 0.0f);
    h.advance(0.1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"particle 1.mp3", "particle 1.mp3"}));
    auto made = systems();
    // Fatal on a wrong count, because both entries are indexed below.
    ASSERT_EQ(made.size(), 2u);
    for (auto* p : made) {
        EXPECT_EQ(p->definition().source, "Tool_Completion_Particle.plist");
        EXPECT_EQ(p->getLocalZOrder(), 10000);
        EXPECT_EQ(p->getScaleX(), 1.0f);
        EXPECT_EQ(p->getScaleY(), 1.0f);
    }
    EXPECT_EQ(made[0]->getPosition(), eng::Vec2(200, 300));
    EXPECT_EQ(made[1]->getPosition(), eng::Vec2(400, 500));
    EXPECT_TRUE(made[1]->isActive());
    h.advance(20.0);
    EXPECT_EQ(systems().size(), 2u);
}

// The fixture's own reference keeps the holder alive after the scene change, so its children can
// still be inspected once the 0.5 s delay has passed.
TEST_F(ToolkitParticle, PendingBurstIsDroppedWithItsScene) {
    holder->ResetParticle(true, {0, 0}, 0.5f);
    h.runPlainScene();
    h.advance(1.0);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(systems().empty());
}

// A delay of -3 s acts like 0: the burst's sound is there within 0.1 s, and the log names the
// call.
TEST_F(ToolkitParticle, OddDelayIsLoggedAndTakenAsNow) {
    shelltest::LogCapture log;
    holder->ResetParticle(false, {10, 10}, -3.0f);
    EXPECT_TRUE(log.hasPart("ResetParticle"));
    h.advance(0.1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle 1.mp3"});
}
