// The sound gate: a sound that plays at most once per interval, on the gate's own timer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Layer.h"
#include "game/toolkit/SoundGate.h"
#include "tests/game/ShellTestKit.h"

using Kind = eng::RecordingAudioEngine::Event::Kind;

namespace {

struct ToolkitSoundGate : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::Layer* layer = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        h.frame();
        h.audio()->clear();
    }
    size_t played(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    std::vector<uint32_t> stopped() const {
        std::vector<uint32_t> ids;
        for (const auto& e : h.audio()->events())
            if (e.kind == Kind::StopEffect) ids.push_back(e.id);
        return ids;
    }
    // One play() a frame for `seconds`, as a child's moves come.
    void rub(SoundGate& gate, double seconds) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
            gate.play();
            h.frame();
        }
    }
};

}  // namespace

// A move every frame for a second through a 0.39 s gate: the sound starts at 0, about 0.4
// and about 0.8 s.
TEST_F(ToolkitSoundGate, RubbingPlaysOncePerInterval) {
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "drop.mp3", 0.39f);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->getParent(), static_cast<eng::Node*>(layer));
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(gate->play());
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->play());
    EXPECT_EQ(played("drop.mp3"), 1u);
    rub(*gate, 1.0);
    EXPECT_EQ(played("drop.mp3"), 3u);
    // Never cut: the drops play to their ends.
    EXPECT_TRUE(stopped().empty());
    // Left alone, the gate opens again after its interval.
    h.advance(0.5);
    EXPECT_TRUE(gate->isOpen());
}

// Cut::AtReopen plays bursts of at most the interval: each sound is stopped, by its own id,
// when the gate reopens.
TEST_F(ToolkitSoundGate, CutAtReopenStopsEachBurst) {
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "spread.mp3", 0.7f, SoundGate::Cut::AtReopen);
    ASSERT_TRUE(gate->play());
    const uint32_t first = gate->lastId();
    EXPECT_NE(first, 0u);
    h.advance(0.6);
    EXPECT_TRUE(stopped().empty());
    h.advance(0.2);
    EXPECT_EQ(stopped(), std::vector<uint32_t>{first});
    ASSERT_TRUE(gate->play());
    EXPECT_NE(gate->lastId(), first);
    h.advance(1.0);
    EXPECT_EQ(stopped(), (std::vector<uint32_t>{first, gate->lastId()}));
}

// The scene's named reopen callbacks, the end of a task and letting go of a tool.
TEST_F(ToolkitSoundGate, ReopenAndStopOpenAtOnceAndCancelTheTimer) {
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "cream.mp3", 0.31f);
    gate->play();
    gate->reopen();
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(stopped().empty());  // reopening a Cut::Never gate leaves the sound on
    EXPECT_TRUE(gate->play());
    EXPECT_EQ(played("cream.mp3"), 2u);
    gate->stop();
    EXPECT_TRUE(gate->isOpen());
    EXPECT_EQ(stopped(), std::vector<uint32_t>{gate->lastId()});
    // Stopping twice stops nothing more; a stopped gate's old timer does not fire later.
    gate->stop();
    h.advance(0.5);
    EXPECT_EQ(stopped().size(), 1u);
    EXPECT_TRUE(gate->isOpen());
}

// One gate shared by several tools plays whichever file the tool gives.
TEST_F(ToolkitSoundGate, SharedGateTakesTheFileOfEachPlay) {
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "", 0.57f, SoundGate::Cut::AtReopen);
    EXPECT_TRUE(gate->play("dust pick.mp3"));
    EXPECT_FALSE(gate->play("eraser.mp3"));
    h.advance(0.6);
    EXPECT_TRUE(gate->play("eraser.mp3"));
    EXPECT_EQ(played("dust pick.mp3"), 1u);
    EXPECT_EQ(played("eraser.mp3"), 1u);
}

// The timer lives on the gate: a gate taken out of the scene no longer reopens by itself.
TEST_F(ToolkitSoundGate, TimerLivesOnTheGate) {
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "rub.mp3", 0.2f);
    gate->play();
    gate->removeFromParent();
    h.advance(0.5);
    EXPECT_FALSE(gate->isOpen());
}

TEST_F(ToolkitSoundGate, BadArgumentsAreLoggedAndSafe) {
    shelltest::LogCapture log;
    EXPECT_FALSE(SoundGate::create(nullptr, "x.mp3", 1));
    EXPECT_TRUE(log.hasPart("no parent"));
    eng::RefPtr<SoundGate> gate = SoundGate::create(layer, "x.mp3", std::nanf(""));
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->interval(), 0.0f);
    EXPECT_TRUE(log.hasPart("taken as 0"));
    gate->play();
    h.frame();
    h.frame();
    EXPECT_TRUE(gate->isOpen());
}
