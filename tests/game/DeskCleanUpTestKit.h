#pragma once
// The desk clean-up scene on the harness: builds it over the title screen and plays its tasks
// the way a child does (the desk tapped, the gloves dragged onto the hands, the items carried
// to their bins, the bees and pens and bubbles tapped, the right tools chosen).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/ShellTestKit.h"

namespace desktest {

using View = Desk_CleanUp_View;

// Where the finger goes so that the grab spot (120 above it) lies on a point.
inline eng::Vec2 fingerUnder(eng::Vec2 p) { return {p.x, p.y - View::kGrabAbove}; }
inline eng::Vec2 centre(const eng::Rect& r) { return {r.midX(), r.midY()}; }

struct DeskFixture : ::testing::Test {
    eng::Harness h{shelltest::options()};
    View* v = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        eng::RefPtr<eng::Scene> scene = View::scene();
        ASSERT_TRUE(scene) << "the desk clean-up did not build (assets missing?)";
        eng::Director::get().runWithScene(scene.get());
        h.frame();
        v = dynamic_cast<View*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
        h.audio()->clear();
    }

    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    bool looping(const std::string& file) const {
        const auto loops = h.audio()->activeLoops();
        return std::find(loops.begin(), loops.end(), file) != loops.end();
    }

    void tapNode(eng::Node* n) { h.tap(centre(n->getBoundingBox())); }

    // The desk tapped, the store room open and the left glove ready (its voice over).
    void openStoreRoom() {
        h.tap(View::kDeskTop);
        h.advance(2.7);
        ASSERT_EQ(v->taskState(), View::Gloves);
    }
    void dragTo(eng::Node* from, eng::Vec2 to) {
        h.down(centre(from->getBoundingBox()));
        h.frame();
        h.move(to);
        h.frame();
        h.up(to);
        h.frame();
    }
    // Both gloves on; the bins and the hand in place.
    void gloves() {
        openStoreRoom();
        dragTo(v->leftGlove(), {400, 150});
        h.advance(0.8);
        dragTo(v->rightGlove(), {740, 200});
        h.advance(1.6);
        ASSERT_EQ(v->taskState(), View::Sorting);
    }

    // The hand taken, the item grabbed, carried over the mouth of bin `j`; the finger stays down.
    void grab(int i) {
        h.down(centre(v->glovedHand()->getBoundingBox()));
        h.frame();
        h.move(fingerUnder(v->itemHome(i)));
        h.frame();
    }
    void overMouth(int j) {
        h.move(fingerUnder(v->binMouth(j)->getPosition()));
        h.frame();
    }
    void lift() {
        h.up({500, 300});
        h.frame();
        h.advance(0.4);
    }
    void carry(int i, int j) {
        grab(i);
        overMouth(j);
        lift();
    }
    static int binOf(int i) { return (i + 1) / 2; }
    void sortAll() {
        gloves();
        for (int i = 1; i <= 6; ++i) carry(i, binOf(i));
        ASSERT_EQ(v->taskState(), View::SortingDone);
        h.advance(1);
        ASSERT_EQ(v->taskState(), View::Bees);
    }

    // Each bee tapped where it flies now.
    void tapBee(int i) {
        SkeletonNode* b = v->bee(i);
        tapNode(b);
    }
    void killBees() {
        for (int i = 1; i <= 6; ++i) tapBee(i);
        ASSERT_EQ(v->taskState(), View::ChooseShovel);
    }

    // The right tool of a store-room visit tapped once the room stands open.
    void choose(int tool) {
        h.advance(1);
        tapNode(v->storeTool(tool));
        h.advance(1.5);
    }
};

}  // namespace desktest
