#pragma once
// The Kitchen's scenes on the harness: each fixture builds its scene over the title screen and
// runs it, and reads the class of the scene running after a hand-over.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "tests/game/ShellTestKit.h"

namespace kitchentest {

template <class View>
struct KitchenFixture : ::testing::Test {
    eng::Harness h{shelltest::options()};
    View* v = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        eng::RefPtr<eng::Scene> scene = View::scene();
        ASSERT_TRUE(scene) << "the scene did not build (assets missing?)";
        eng::Director::get().runWithScene(scene.get());
        h.frame();
        v = dynamic_cast<View*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
        h.audio()->clear();
    }

    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.frame();
    }
    void downAt(eng::Vec2 p) {
        h.down(p);
        h.frame();
    }
    void moveTo(eng::Vec2 p) {
        h.move(p);
        h.frame();
    }
    void upAt(eng::Vec2 p) {
        h.up(p);
        h.frame();
    }
    // The class of the running scene's main layer (the fixture's view until a hand-over).
    std::string running() const { return h.sceneName(); }
};

}  // namespace kitchentest
