// The sandwich scene: the seven steps in order, the exchanges of the leaves and cheese, the
// landings, the pepper, the sauce painted over the canvas with its markers and sound, and the
// hand-over to the lunch box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/render/Texture.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/SoundGate.h"
#include "tests/game/KitchenSandwichTestKit.h"

namespace {

using K = Kitchen_breadView;
using Fixture = kitchentest::SandwichFixture;

// Base of the scene's tests and of the two later fixtures that start further along. `at` reads
// where a piece stands now, so a test can compare it with a rest point, a parking point or a
// landing.
struct KitchenSandwichTest : Fixture {
    eng::Vec2 at(K::Step s, int i) const { return v->piece(s, i)->getPosition(); }
};

// Tomatoes land exactly on the kit's four spot markers. Onions are dropped on the same markers but
// come to rest elsewhere: onion 0, carried to (106, 260), ends at (156, 239). The two tables must
// therefore stay separate.
constexpr eng::Vec2 kTomatoLanding[4] = {{106, 260}, {232, 239}, {364, 320}, {511, 297}};
constexpr eng::Vec2 kOnionLanding[4] = {{156, 239}, {206, 260}, {405, 297}, {458, 320}};

TEST_F(KitchenSandwichTest, OnlyTheLettuceIsOnTheTableAtFirst) {
    // The two rest points lie 16 across and 48 down from each other, so the leaves overlap. The
    // kit's fingers touch 54 above leaf 1 and 58 below leaf 2 to pick one without the other.
    EXPECT_EQ(at(K::Lettuce, 0), eng::Vec2(844, 386));
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(860, 338));
    for (K::Step s : {K::Tomato, K::Onion})
        for (int i = 0; i < 4; ++i) EXPECT_EQ(at(s, i), eng::Vec2(1400, 350));
    for (K::Step s : {K::Cheese, K::TopSlice})
        for (int i = 0; i < 2; ++i) EXPECT_EQ(at(s, i), eng::Vec2(1869, 385));
    // The shaker is parked 1000 to the right of its rest point (739, 120), as the cheese is of
    // (869, 385). A step's pieces come in from there when their turn arrives.
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(1739, 120));
    EXPECT_EQ(v->bottle()->getPosition(), eng::Vec2(1805, 181));
    EXPECT_EQ(Dressup_View, 0);
    // A touch where the shaker will rest picks nothing yet.
    h.down({739, 120});
    h.frame();
    // Every step is asked, not just the pepper, so the touch must not start a drag of another kind
    // either.
    for (int s = 0; s < K::kSteps; ++s) EXPECT_FALSE(v->dragging(static_cast<K::Step>(s)));
}

TEST_F(KitchenSandwichTest, APickedLeafFollowsTheFingerAndPointsAtTheFreeSlices) {
    h.down(kLeafFinger[1]);
    h.frame();
    EXPECT_TRUE(v->dragging(K::Lettuce));
    // Tags tell a piece's state. A held leaf carries its number counted from 1, so index 1 shows
    // 2; kAtRestTag and kPlacedTag stand for the other two states.
    EXPECT_EQ(v->piece(K::Lettuce, 1)->getTag(), 2);
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
    // Both slices are still empty, so each arrow stands near its slice marker, at x 187 and 449.
    EXPECT_EQ(v->arrow(0)->arrow()->getPosition().x, 183);
    EXPECT_EQ(v->arrow(1)->arrow()->getPosition().x, 442);
    h.move({600, 600});
    h.frame();
    // The leaf rides 50 above the finger. This is why the carries onto a slice or spot aim 50
    // below the marker: a finger at (187, 198) puts the leaf on (187, 248).
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(600, 650));
    // Let go away from a slice: back to its own rest point, at rest again.
    h.up({600, 600});
    h.frame();
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(860, 338));
    EXPECT_EQ(v->piece(K::Lettuce, 1)->getTag(), K::kAtRestTag);
    EXPECT_FALSE(v->dragging(K::Lettuce));
}

TEST_F(KitchenSandwichTest, LeafTwoDroppedOnSliceOneIsExchangedWithLeafOne) {
    // Pieces of this step belong to slices by index. Carrying leaf 2 to slice 1 fills slot 0 with
    // leaf 1, and the leaf under the finger takes over leaf 1's rest point.
    carry(kLeafFinger[1], kSliceMarker[0] - eng::Vec2{0, 50});
    EXPECT_TRUE(v->filled(K::Lettuce, 0));
    EXPECT_FALSE(v->filled(K::Lettuce, 1));
    // Leaf 1 lands on slice 1 (with its hop under way), leaf 2 waits where leaf 1 was.
    EXPECT_EQ(v->piece(K::Lettuce, 0)->getPositionX(), 184);
    EXPECT_EQ(v->piece(K::Lettuce, 0)->getTag(), K::kPlacedTag);
    EXPECT_EQ(v->piece(K::Lettuce, 0)->getOpacity(), K::kPlaced);
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(844, 386));
    EXPECT_EQ(v->piece(K::Lettuce, 1)->getTag(), K::kAtRestTag);
    EXPECT_EQ(v->piece(K::Lettuce, 1)->getOpacity(), K::kFree);
    // Each landing adds one progress call, whichever leaf was carried. The later totals build on
    // this count.
    EXPECT_EQ(v->fillProgressCalls(), 1);
    EXPECT_FALSE(v->dragging(K::Lettuce));
    settle(0.6);
    EXPECT_EQ(at(K::Lettuce, 0), eng::Vec2(184, 254));

    // Over the filled slice the leaf is passed over: it keeps following the finger.
    settle(0.5);
    // The two settles add up to 1.1 s, just over the second for which a landing keeps touches off.
    // An earlier touch would be lost.
    h.down({844, 386});
    h.frame();
    h.move(kSliceMarker[0] - eng::Vec2{0, 50});
    h.frame();
    EXPECT_EQ(at(K::Lettuce, 1), kSliceMarker[0]);
    EXPECT_TRUE(v->dragging(K::Lettuce));
    h.up(kSliceMarker[0]);
    h.frame();
    // The leaf was picked at (844, 386), where the exchange had left it, but a failed drop sends
    // it to its own rest point. The next carry has to start from (860, 338).
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(860, 338));
    // Then onto slice 2, where it lands itself.
    carry({860, 338}, kSliceMarker[1] - eng::Vec2{0, 50});
    // Just x is compared, because the hop is still changing y at this moment.
    EXPECT_EQ(v->piece(K::Lettuce, 1)->getPositionX(), 448);
    EXPECT_TRUE(v->finished(K::Lettuce));
    EXPECT_EQ(v->fillProgressCalls(), 2);
}

TEST_F(KitchenSandwichTest, ALandingHopsBurstsAndKeepsTouchesOffForASecond) {
    // The landing happens on the carry's move frame, so the waits below count from about there:
    // 0.25 s is near the top of the hop, 0.95 s is still inside the touch pause and 1.05 s is past
    // it.
    carry(kLeafFinger[0], kSliceMarker[0] - eng::Vec2{0, 50});
    eng::Sprite* leaf = v->piece(K::Lettuce, 0);
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(0.25);
    EXPECT_GT(leaf->getPositionY(), 254 + 40);  // mid-hop, 50 high at its top
    h.advance(0.7);
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(0.1);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(leaf->getPosition(), eng::Vec2(184, 254));
}

TEST_F(KitchenSandwichTest, EachStepsPiecesComeOnlyWhenTheStepBeforeEnds) {
    lettuce();
    EXPECT_EQ(at(K::Tomato, 0), eng::Vec2(783, 384));
    EXPECT_EQ(at(K::Tomato, 1), eng::Vec2(785, 353));
    EXPECT_EQ(at(K::Tomato, 2), eng::Vec2(860, 388));
    EXPECT_EQ(at(K::Tomato, 3), eng::Vec2(861, 360));
    EXPECT_EQ(at(K::Onion, 0), eng::Vec2(1400, 350));
    spots(K::Tomato);
    // Onions rest where the tomatoes did, which lets the kit pick both kinds with the same
    // fingers.
    EXPECT_EQ(at(K::Onion, 3), eng::Vec2(861, 360));
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(1739, 120));
    spots(K::Onion);
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(739, 120));
    // The cheese stays parked here: the pepper and the sauce come before it.
    EXPECT_EQ(at(K::Cheese, 0), eng::Vec2(1869, 385));
}

TEST_F(KitchenSandwichTest, TomatoesLandOnTheirSpotsWithTheirVoices) {
    lettuce();
    // The lettuce step's sounds are dropped, so the voices counted below come from the tomatoes.
    h.audio()->clear();
    spots(K::Tomato);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(K::Tomato, i), kTomatoLanding[i]);
        EXPECT_EQ(v->piece(K::Tomato, i)->getTag(), K::kPlacedTag);
    }
    EXPECT_GE(timesPlayed("YUMMY .mp3"), 1u);
    EXPECT_GE(timesPlayed("DELICIOUS .mp3"), 1u);
    // Two leaves and four tomatoes make six.
    EXPECT_EQ(v->fillProgressCalls(), 6);
}

TEST_F(KitchenSandwichTest, ATomatoOverATakenSpotFollowsTheFingerAndGoesBackWhenLetGo) {
    lettuce();
    carry(kTomatoFinger[0], kSpot[0] - eng::Vec2{0, 50});
    settle();
    h.down(kTomatoFinger[1]);
    h.frame();
    h.move(kSpot[0] - eng::Vec2{0, 50});
    h.frame();
    EXPECT_EQ(at(K::Tomato, 1), kSpot[0]);
    EXPECT_TRUE(v->dragging(K::Tomato));
    // A landing turns touches off at once, so touches still being on shows that none took place
    // over the taken spot.
    EXPECT_TRUE(v->isTouchEnabled());
    h.up(kSpot[0]);
    h.frame();
    EXPECT_EQ(at(K::Tomato, 1), eng::Vec2(785, 353));
    EXPECT_EQ(at(K::Tomato, 0), kTomatoLanding[0]);
    EXPECT_FALSE(v->filled(K::Tomato, 1));
}

TEST_F(KitchenSandwichTest, PlacedPiecesNeverMoveAgainWhenTheLiftsAreLost) {
    // Every lift below comes while the landing has touches off, so no touch end arrives.
    lettuce();
    EXPECT_FALSE(v->dragging(K::Lettuce));
    spots(K::Tomato);
    EXPECT_FALSE(v->dragging(K::Tomato));
    // Later drags must not run the finished steps again.
    h.down(kTomatoFinger[0]);
    h.frame();
    for (int i = 0; i < 5; ++i) {
        h.move({600.0f + i * 10, 600});
        h.frame();
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(K::Tomato, i), kTomatoLanding[i]) << "tomato " << i + 1;
    EXPECT_EQ(at(K::Lettuce, 0), eng::Vec2(184, 254));
    EXPECT_EQ(at(K::Lettuce, 1), eng::Vec2(448, 317));
    // The lift sends the onion back to rest, so the onion step below can pick all four from their
    // usual places.
    h.up({640, 600});
    h.frame();
    spots(K::Onion);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(K::Tomato, i), kTomatoLanding[i]);
        EXPECT_EQ(at(K::Onion, i), kOnionLanding[i]);
    }
    // Two leaves, four tomatoes and four onions.
    EXPECT_EQ(v->fillProgressCalls(), 10);
}

TEST_F(KitchenSandwichTest, ThePepperShakesOverEachSliceAndKeepsTouchesOffForTwoPointEightSeconds) {
    lettuce();
    spots(K::Tomato);
    spots(K::Onion);
    h.audio()->clear();
    // Slice 2 is peppered first, to show that the order is free. The finger aims 100 below the
    // target here, twice the distance used for leaves and spots.
    carry(K::kShakerRest, kPepperTarget[1] - eng::Vec2{0, 100});
    EXPECT_TRUE(v->filled(K::Pepper, 1));
    EXPECT_FALSE(v->filled(K::Pepper, 0));
    // The shaker does not stay on the target (574, 406) but is set at (534, 418), and the
    // particles start 80 to its left and 60 below it.
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(534, 418));
    EXPECT_EQ(v->pepperParticles()->getPosition(), eng::Vec2(454, 358));
    EXPECT_FALSE(v->garnish(0)->isVisible());
    EXPECT_EQ(v->fillProgressCalls(), 11);
    // The times add up from the landing: grains still fall at 1.05 s, and by 1.35 s they have
    // stopped and the garnish shows. Touches are off at 2.7 s and back at 2.85 s.
    h.advance(1.05);
    EXPECT_TRUE(v->pepperParticles()->isActive());
    EXPECT_EQ(timesPlayed("bottle shake.mp3"), 1u);
    h.advance(0.3);
    EXPECT_FALSE(v->pepperParticles()->isActive());
    // The garnish index does not follow the slice index in this order: garnish 0 appears on slice
    // 2, and garnish 1 appears on slice 1 after the second shake.
    EXPECT_TRUE(v->garnish(0)->isVisible());
    EXPECT_EQ(v->garnish(0)->getPosition(), eng::Vec2(423, 304));
    h.advance(1.35);  // 2.7 s after the landing
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(0.15);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(739, 120));
    EXPECT_EQ(v->shaker()->getRotation(), 0);

    carry(K::kShakerRest, kPepperTarget[0] - eng::Vec2{0, 100});
    EXPECT_EQ(v->shaker()->getPosition(), eng::Vec2(257, 362));
    EXPECT_TRUE(v->finished(K::Pepper));
    EXPECT_FALSE(v->dragging(K::Pepper));
    // The last shake leads on by itself. Within 2.05 s the canvas is drawn and the shaker is
    // scaled away, and by 3.1 s the bottle has reached its rest point.
    h.advance(2.05);
    EXPECT_EQ(v->canvasDrawings(), 1);
    EXPECT_TRUE(v->saucePicture(0)->isVisible());
    EXPECT_TRUE(v->saucePicture(1)->isVisible());
    EXPECT_EQ(v->garnish(1)->getPosition(), eng::Vec2(160, 252));
    EXPECT_EQ(v->shaker()->getScaleX(), 0);
    h.advance(1.05);
    EXPECT_EQ(v->bottle()->getPosition(), K::kBottleRest);
}

// Starts with the bottle ready and 12 progress calls made: two leaves, four tomatoes, four onions
// and two shakes.
struct KitchenSauceTest : KitchenSandwichTest {
    void SetUp() override {
        KitchenSandwichTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the steps would run on a view that may be null.
        if (HasFatalFailure()) return;
        lettuce();
        spots(K::Tomato);
        spots(K::Onion);
        pepper();
        waitForBottle();
        h.audio()->clear();
    }
};

TEST_F(KitchenSauceTest, TheSauceStepEndsOnTheFirstMoveAfterTheLastMarkerThatCoversNone) {
    h.down(K::kBottleRest);
    h.frame();
    EXPECT_TRUE(v->dragging(K::Sauce));
    EXPECT_EQ(v->bottle()->getRotation(), -95);
    for (int i = 0; i < 21; ++i) {
        h.move(sauceFinger(kSauceMarker[i]));
        h.frame();
        // An opacity of 254 marks a counted marker. Each move has to count its own marker within
        // the same frame.
        EXPECT_EQ(v->sauceMarkers()->mark(static_cast<size_t>(i))->getOpacity(), 254) << "marker " << i;
    }
    EXPECT_TRUE(v->sauceMarkers()->allAt(254));
    // The move that counts the last marker does not close the step, although all are at 254 by
    // now.
    EXPECT_FALSE(v->sauceFinished());
    EXPECT_EQ(at(K::Cheese, 0), eng::Vec2(1869, 385));
    // A move that does not travel covers nothing new: the step ends there.
    h.move(sauceFinger(kSauceMarker[20]));
    h.frame();
    EXPECT_TRUE(v->sauceFinished());
    EXPECT_FALSE(v->dragging(K::Sauce));
    // The whole sauce step adds a single call, 12 + 1, however many markers it has.
    EXPECT_EQ(v->fillProgressCalls(), 13);
    EXPECT_EQ(timesPlayed("PUT THE CHEESE SLICE .mp3"), 1u);
    EXPECT_EQ(at(K::Cheese, 0), eng::Vec2(869, 385));
    EXPECT_EQ(at(K::Cheese, 1), eng::Vec2(877, 324));
    EXPECT_EQ(v->bottle()->getRotation(), 0);
    EXPECT_FALSE(v->isTouchEnabled());
    // More moves do not end it again.
    h.move({700, 500});
    h.frame();
    EXPECT_EQ(v->fillProgressCalls(), 13);
    // Touches stay off for about two seconds here, longer than after a leaf, and the bottle is
    // parked meanwhile. Tests that go on to the cheese must wait this out.
    h.advance(2.1);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(v->bottle()->getPosition(), K::kPark);
}

// The canvas's alpha at a design point (its rows run top down).
int alphaAt(EraseCanvas* canvas, int x, int y) {
    const eng::Image img = canvas->newImage();
    // Design y grows upwards while rows run down, so y = 0 reads the last row, height - 1.
    const int row = img.height - 1 - y;
    // A point outside the image gives -1, which equals neither 0 nor 255 and so fails either check
    // instead of reading past the pixels. A y at or above the height shows up as a negative row.
    if (x < 0 || y < 0 || x >= img.width || row < 0) return -1;
    return static_cast<int>(img.pixels[size_t(row) * size_t(img.width) + size_t(x)] >> 24);
}

TEST_F(KitchenSauceTest, TheCanvasHoldsTheSandwichUntilTheNozzleErasesItAndIsClearedAtTheEnd) {
    ASSERT_EQ(v->canvasDrawings(), 1);
    // The sandwich is drawn over both slices, the table beside them is left clear.
    EXPECT_EQ(alphaAt(v->canvas(), 187, 180), 255);
    EXPECT_EQ(alphaAt(v->canvas(), 449, 240), 255);
    EXPECT_EQ(alphaAt(v->canvas(), 700, 650), 0);
    // The bottle must be picked first, as the moves erase while it is held.
    h.down(K::kBottleRest);
    h.frame();
    h.move(sauceFinger({150, 180}));
    h.frame();
    h.move(sauceFinger({200, 180}));
    h.frame();
    // Erased along the whole path, 120 left of the finger.
    for (int x = 150; x <= 200; x += 10) EXPECT_EQ(alphaAt(v->canvas(), x, 180), 0) << x;
    // Slice 2 lies off the path and keeps its sandwich, so the stroke did not clear the whole
    // canvas.
    EXPECT_EQ(alphaAt(v->canvas(), 449, 240), 255);
    h.up(sauceFinger({200, 180}));
    h.frame();
    // The lift above ended the drag, so this picks the bottle again from its rest point and covers
    // all the markers to finish the step.
    squeezeAll();
    ASSERT_TRUE(v->sauceFinished());
    const eng::Image cleared = v->canvas()->newImage();
    EXPECT_TRUE(std::all_of(cleared.pixels.begin(), cleared.pixels.end(), [](uint32_t p) { return (p >> 24) == 0; }));
}

TEST_F(KitchenSauceTest, AMoveThatDoesNotTravelStampsOnceAtTheFingerPlusTheOffset) {
    h.down(K::kBottleRest);
    h.frame();
    const eng::Vec2 finger = sauceFinger(kSauceMarker[0]);
    h.move(finger);
    h.frame();
    h.move(finger);
    h.frame();
    const eng::Vec2 e = v->eraser()->getPosition();
    // A still move has length zero, and dividing by that length would give NaN or infinity. The
    // position is checked to be finite before it is compared.
    ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
    EXPECT_EQ(e, finger - eng::Vec2(120, 0));
    // Marker 8 lies under the eraser too: the second, still move counts it.
    EXPECT_EQ(v->sauceMarkers()->counted(), 2);
}

TEST_F(KitchenSauceTest, OneMoveCountsAtMostOneMarker) {
    h.down(K::kBottleRest);
    h.frame();
    // Markers 8 (112, 257) and 9 (120, 241) both lie under an eraser at (116, 249).
    h.move(eng::Vec2{116, 249} + eng::Vec2{120, 0});
    h.frame();
    EXPECT_EQ(v->sauceMarkers()->counted(), 1);
    EXPECT_EQ(v->sauceMarkers()->mark(0)->getOpacity(), 254);  // marker 0 (104, 279) comes first
    // One point higher the same markers are still under the eraser. Marker 0 is already counted,
    // so the move goes on to another and the count becomes 2.
    h.move(eng::Vec2{116, 250} + eng::Vec2{120, 0});
    h.frame();
    EXPECT_EQ(v->sauceMarkers()->counted(), 2);
}

TEST_F(KitchenSauceTest, TheSauceSoundPlaysOverTheSlicesAtMostEveryOnePointEightFiveSecondsAndStopsAtTheLift) {
    h.down(K::kBottleRest);
    h.frame();
    h.move({900, 600});  // the eraser at (780, 600): far from both slices
    h.frame();
    EXPECT_EQ(timesPlayed("sauce spread.mp3"), 0u);
    // The test looks at where the eraser stood before the move: the move onto the slice is
    // still silent, the next one plays.
    h.move(sauceFinger({187, 228}));
    h.frame();
    EXPECT_EQ(timesPlayed("sauce spread.mp3"), 0u);
    // The eraser stood at (187, 228), over slice 1, before this move, so now the sound starts.
    h.move(sauceFinger({190, 228}));
    h.frame();
    EXPECT_EQ(timesPlayed("sauce spread.mp3"), 1u);
    // At 1.7 s the wait of 1.85 s still holds and the move is silent. The further 0.2 s makes 1.9
    // s, and the next move plays again.
    h.advance(1.7);
    h.move(sauceFinger({193, 228}));
    h.frame();
    EXPECT_EQ(timesPlayed("sauce spread.mp3"), 1u);
    h.advance(0.2);
    h.move(sauceFinger({196, 228}));
    h.frame();
    EXPECT_EQ(timesPlayed("sauce spread.mp3"), 2u);
    // The id of the second play is taken before the lift, so that the stop event found below can
    // be matched to that very sound.
    const uint32_t id = v->sauceSound()->lastId();
    h.up(sauceFinger({196, 228}));
    h.frame();
    bool stopped = false;
    for (const auto& e : h.audio()->events())
        stopped = stopped || (e.kind == eng::RecordingAudioEngine::Event::Kind::StopEffect && e.id == id);
    EXPECT_TRUE(stopped);
    // Far less than 1.85 s has passed since the last play, so it is the lift that opens the gate
    // again.
    EXPECT_TRUE(v->sauceSound()->isOpen());
    EXPECT_EQ(v->bottle()->getPosition(), K::kBottleRest);
    EXPECT_EQ(v->bottle()->getRotation(), 0);
}

// Starts with the cheese on the table, 13 progress calls made and no sounds recorded.
struct KitchenToppingTest : KitchenSandwichTest {
    void SetUp() override {
        KitchenSandwichTest::SetUp();
        if (HasFatalFailure()) return;
        untilCheese();
        h.audio()->clear();
    }
};

TEST_F(KitchenToppingTest, CheeseTwoOnSliceOneIsExchangedAndSliceTwoGetsNoVoice) {
    // Cheese is aimed at the marker itself, without the 50 below it that the leaves need. As with
    // the leaves, the piece of the slice's own index lands and the carried one waits at (869,
    // 385).
    carry(kCheeseFinger[1], kSliceMarker[0]);
    EXPECT_EQ(v->piece(K::Cheese, 0)->getPositionX(), 184);
    EXPECT_EQ(at(K::Cheese, 1), eng::Vec2(869, 385));
    settle();
    // The first landing's sounds are dropped, so the zero counts below speak for slice 2 alone.
    h.audio()->clear();
    carry({869, 385}, kSliceMarker[1]);
    EXPECT_TRUE(v->finished(K::Cheese));
    EXPECT_EQ(v->piece(K::Cheese, 1)->getPositionX(), 448);
    for (const char* cheer : {"WOW .mp3", "FANTASTIC .mp3", "SUPER .mp3", "THAT'S GREAT .mp3",
                              "YOU DOING FINE WELL DONE .mp3", "SUPER JOB .mp3", "YUMMY .mp3"})
        EXPECT_EQ(timesPlayed(cheer), 0u) << cheer;
    EXPECT_EQ(at(K::TopSlice, 0), eng::Vec2(867, 381));
    EXPECT_EQ(at(K::TopSlice, 1), eng::Vec2(868, 418));
}

TEST_F(KitchenToppingTest, TopSlicesAreNotExchangedAndTheLastOneLeadsToTheLunchBox) {
    cheese();
    // Top slice 2 onto slice 1 lands itself there.
    carry(kTopFinger[1], kSliceMarker[0]);
    // The landing x belongs to the slice, not to the piece: 191 on slice 1 and 459 on slice 2,
    // whichever top slice is carried there.
    EXPECT_EQ(v->piece(K::TopSlice, 1)->getPositionX(), 191);
    EXPECT_EQ(at(K::TopSlice, 0), eng::Vec2(867, 381));
    settle();
    carry(kTopFinger[0], kSliceMarker[1]);
    EXPECT_EQ(v->piece(K::TopSlice, 0)->getPositionX(), 459);
    EXPECT_TRUE(v->finished(K::TopSlice));
    // The 13 calls up to the sauce, two for the cheese and two for the top slices.
    EXPECT_EQ(v->fillProgressCalls(), 17);
    EXPECT_FALSE(v->isTouchEnabled());
    // After the last landing touches do not come back within a second as they do after the others.
    // They stay off until the scene changes, between 2.4 and 2.6 s.
    h.advance(2.4);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(running(), "Kitchen_breadView");
    h.advance(0.2);
    EXPECT_EQ(running(), "Kitchen_View_Decorate");
}

TEST_F(KitchenSandwichTest, TheBackKeyReturnsToTheLevelScreen) {
    // The key does nothing in the scene's first three seconds, so the press waits until just after
    // them. The 1.2 s that follow let the change of scene finish.
    h.advance(3.1);
    h.back();
    h.advance(1.2);
    EXPECT_EQ(running(), "LevelScreen");
}

}  // namespace

namespace {

TEST(KitchenSandwichTallScreen, TheLayerNarrowsAndThePanelWidensWhileLeavesStillFollowTheFinger) {
    // The harness is built here because the shared fixture opens its own with the default window.
    eng::Harness h{shelltest::options({1136, 640})};
    ASSERT_TRUE(h.launch());
    h.advance(3);
    eng::RefPtr<eng::Scene> scene = Kitchen_breadView::scene();
    ASSERT_TRUE(scene);
    eng::Director::get().runWithScene(scene.get());
    h.frame();
    // As in the sandwich fixture, a further frame passes before the first touch, since the build
    // holds touches off until then.
    h.frame();
    auto* v = dynamic_cast<Kitchen_breadView*>(h.mainLayer());
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(isIphone5);
    EXPECT_FLOAT_EQ(v->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(v->getPositionX(), static_cast<float>(I5_Width));
    ASSERT_NE(v->panel(), nullptr);
    EXPECT_FLOAT_EQ(v->panel()->getPositionX(), -64);
    EXPECT_FLOAT_EQ(v->panel()->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(v->panel()->nextButton()->getPositionX(), 34);
    // A finger on leaf 1 where it shows picks it, and the leaf rides 50 above the finger.
    eng::Sprite* leaf = v->piece(K::Lettuce, 0);
    // Fingers are given in window points, while pieces have positions in a layer that is squeezed
    // and shifted here, so each finger point is converted first. The 50 above leaf 1 keeps the
    // finger clear of leaf 2.
    const eng::Vec2 onScreen = v->convertToWorldSpace(leaf->getPosition() + eng::Vec2{0, 50});
    h.down(onScreen);
    h.frame();
    ASSERT_TRUE(v->dragging(K::Lettuce));
    const eng::Vec2 to = v->convertToWorldSpace({600, 600});
    h.move(to);
    h.frame();
    // The point goes to window space and back through a scale of 0.8, so rounding is allowed for.
    // The 50 ride is measured in the layer's own points.
    EXPECT_NEAR(leaf->getPositionX(), 600, 0.5);
    EXPECT_NEAR(leaf->getPositionY(), 650, 0.5);
}

}  // namespace
