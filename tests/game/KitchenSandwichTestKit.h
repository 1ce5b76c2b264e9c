#pragma once
// Plays the sandwich scene's steps the way a child does: a piece is picked at its rest point,
// carried onto its target and let go; the helpers wait out the landing's pause.
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "tests/game/KitchenTestKit.h"

namespace kitchentest {

struct SandwichFixture : KitchenFixture<Kitchen_breadView> {
    using K = Kitchen_breadView;

    void SetUp() override {
        KitchenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The build holds touches off until the first frame has passed.
        h.frame();
        ASSERT_TRUE(v->isTouchEnabled());
    }

    // Fingers that pick only the piece named (the rest points overlap).
    static constexpr eng::Vec2 kLeafFinger[2] = {{844, 440}, {860, 280}};
    static constexpr eng::Vec2 kTomatoFinger[4] = {{783, 405}, {785, 330}, {860, 410}, {861, 335}};
    static constexpr eng::Vec2 kCheeseFinger[2] = {{869, 440}, {877, 280}};
    static constexpr eng::Vec2 kTopFinger[2] = {{867, 310}, {868, 490}};
    // The target markers.
    static constexpr eng::Vec2 kSliceMarker[2] = {{187, 248}, {449, 309}};
    static constexpr eng::Vec2 kSpot[4] = {{106, 260}, {232, 239}, {364, 320}, {511, 297}};
    static constexpr eng::Vec2 kPepperTarget[2] = {{242, 371}, {574, 406}};
    static constexpr eng::Vec2 kSauceMarker[21] = {
        {104, 279}, {133, 218}, {239, 228}, {221, 292}, {365, 328}, {395, 276}, {508, 288},
        {486, 345}, {112, 257}, {120, 241}, {170, 224}, {201, 228}, {236, 257}, {183, 289},
        {150, 280}, {377, 296}, {429, 277}, {472, 283}, {500, 317}, {449, 340}, {405, 333}};
    // The eraser stamps 120 left of the finger.
    static eng::Vec2 sauceFinger(eng::Vec2 marker) { return marker + eng::Vec2{120, 0}; }

    // Down, one move onto the target, up. A landing turns touches off at once, so the lift
    // after a landing never reaches the scene.
    void carry(eng::Vec2 from, eng::Vec2 to) {
        h.down(from);
        h.frame();
        h.move(to);
        h.frame();
        h.up(to);
        h.frame();
    }
    void settle(double seconds = 1.1) { h.advance(seconds); }

    void lettuce() {
        carry(kLeafFinger[0], kSliceMarker[0] - eng::Vec2{0, 50});
        settle();
        // Leaf 2 waits where leaf 1 was once slice 1 has its leaf.
        carry({844, 386}, kSliceMarker[1] - eng::Vec2{0, 50});
        settle();
        ASSERT_TRUE(v->finished(K::Lettuce));
    }
    // Spot kinds: piece i onto spot i.
    void spots(K::Step s) {
        for (int i = 0; i < 4; ++i) {
            carry(kTomatoFinger[i], kSpot[i] - eng::Vec2{0, 50});
            settle();
        }
        ASSERT_TRUE(v->finished(s));
    }
    void pepper() {
        for (int k : {1, 0}) {
            carry(K::kShakerRest, kPepperTarget[k] - eng::Vec2{0, 100});
            settle(2.9);
        }
        ASSERT_TRUE(v->finished(K::Pepper));
    }
    // The canvas is drawn 2 s after the pepper, the bottle comes 1 s later.
    void waitForBottle() {
        h.advance(3.1);
        ASSERT_EQ(v->bottle()->getPosition(), K::kBottleRest);
    }
    void squeezeAll(bool lift = true) {
        h.down(K::kBottleRest);
        h.frame();
        for (const eng::Vec2& m : kSauceMarker) {
            h.move(sauceFinger(m));
            h.frame();
        }
        h.move(sauceFinger(kSauceMarker[20]));
        h.frame();
        if (lift) {
            h.up(sauceFinger(kSauceMarker[20]));
            h.frame();
        }
    }
    void cheese() {
        carry(kCheeseFinger[0], kSliceMarker[0]);
        settle();
        carry({869, 385}, kSliceMarker[1]);
        settle();
        ASSERT_TRUE(v->finished(K::Cheese));
    }
    void untilCheese() {
        lettuce();
        spots(K::Tomato);
        spots(K::Onion);
        pepper();
        waitForBottle();
        squeezeAll();
        settle(2.1);
        ASSERT_TRUE(v->sauceFinished());
    }
};

}  // namespace kitchentest
