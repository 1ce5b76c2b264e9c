// The rubbing tasks of the desk clean-up, played with real moves: the canvas tasks and their
// check marks, the sponge, the shower and the towel over the foam bubbles and the drops, the
// rub sounds' bursts, and the hand-overs between the tasks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "tests/game/DeskCleanUpTestKit.h"

namespace {

using desktest::centre;
using desktest::DeskFixture;
using desktest::View;

int alphaAt(const eng::RenderTexture* canvas, eng::Vec2 p) {
    const eng::Image img = canvas->newImage();
    return static_cast<int>(img.at(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y)) >> 24);
}

struct Erasing : DeskFixture {
    // Offsets of the brush from the finger, per tool.
    static constexpr eng::Vec2 kScoop{-110, -160};
    static constexpr eng::Vec2 kErase{-80, -55};
    static constexpr eng::Vec2 kPaint{-60, 105};

    void pickUp(eng::Sprite* tool) {
        h.down(centre(tool->getBoundingBox()));
        h.frame();
        ASSERT_EQ(tool->getOpacity(), 254) << "the tool was not picked up";
    }
    // One move that puts the brush (finger + offset) at `at`.
    void brushTo(eng::Vec2 at, eng::Vec2 offset) {
        h.move({at.x - offset.x, at.y - offset.y});
        h.frame();
    }
    bool parked(int i) const { return v->checkMark(i)->getPosition() == View::kPark; }
    // Moves the brush onto the marks in use, last first, until the task state changes.
    void rubMarks(eng::Vec2 offset, int guard = 200) {
        const int32_t state = v->taskState();
        const int n = static_cast<int>(v->checkMarks()->inUse());
        for (int i = n - 1; v->taskState() == state && guard > 0; --guard) {
            if (i < 0) i = n - 1;
            if (!parked(i)) brushTo(v->checkMark(i)->getPosition(), offset);
            --i;
        }
        ASSERT_NE(v->taskState(), state) << "the task never ended";
    }
    void letGo() {
        h.up({500, 300});
        h.frame();
    }

    void toShovel() {
        sortAll();
        killBees();
        choose(View::Shovel);
        h.advance(0.3);
        ASSERT_EQ(v->taskState(), View::ShovelTable);
    }
    void toDrawerScoop() {
        toShovel();
        pickUp(v->sceneTool(View::Shovel));
        rubMarks(kScoop);
        letGo();
        h.advance(1);
        ASSERT_EQ(v->taskState(), View::ShovelDrawer);
    }
    void toSponge() {
        toShovel();
        v->ShovelTable_Done();
        v->ShovelDrawer_Done();
        choose(View::Eraser);
        v->EraserTable_Done();
        v->EraserDrawer_Done();
        h.advance(1.1);
        for (int i = 1; i <= 5; ++i) tapNode(v->pen(i));
        choose(View::SpongeTool);
        ASSERT_EQ(v->taskState(), View::Sponge);
    }
    void toShower() {
        toSponge();
        // The foam as the sponge leaves it.
        for (int i = 0; i < 29; ++i) v->foamBubble(i)->setOpacity(255);
        v->Sponge_Done();
        h.advance(0.6);
        for (int i = 1; i <= 8; ++i) tapNode(v->floatingBubble(i));
        choose(View::ShowerTool);
        ASSERT_EQ(v->taskState(), View::Shower);
    }
    void toPaintSecond() {
        toShower();
        v->Shower_Done();
        choose(View::TowelTool);
        v->Towel_Done();
        choose(View::PaintBrush);
        v->PaintFirst_Done();
        h.advance(1);
        ASSERT_EQ(v->taskState(), View::PaintSecond);
    }
};

// The first scooping counts one mark per move, only marks at full opacity, and hands over to
// the drawer at 25; the drawer then counts only the marks the table counted and ends at 17.
TEST_F(Erasing, DrawerScoopCountsOnlyTheMarksTheTableCounted) {
    toShovel();
    ASSERT_EQ(v->checkMarks()->inUse(), 27u);
    const int fills = v->fillProgressCalls();
    pickUp(v->sceneTool(View::Shovel));
    // The clay stains now live in the canvas.
    const eng::Vec2 stain{483, 587};
    EXPECT_EQ(alphaAt(v->tableCanvas(), stain), 255);
    brushTo(v->checkMark(26)->getPosition(), kScoop);
    EXPECT_EQ(v->coverage(), 1);
    // The first mark in index order under the brush is the one counted: it carries 254 and
    // is parked.
    int carried = 0;
    for (int i = 0; i < 27; ++i)
        if (v->checkMark(i)->getOpacity() == 254) {
            ++carried;
            EXPECT_TRUE(parked(i)) << i;
        }
    EXPECT_EQ(carried, 1);
    // The brush stayed at the finger plus the offset and erased there.
    const eng::Vec2 brush = v->scoopBrush()->getPosition();
    EXPECT_EQ(alphaAt(v->tableCanvas(), brush), 0);
    EXPECT_EQ(alphaAt(v->tableCanvas(), stain), 255);

    rubMarks(kScoop);
    EXPECT_EQ(v->taskState(), View::ShovelDrawer);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    EXPECT_EQ(alphaAt(v->tableCanvas(), stain), 0) << "the canvas is cleared at the end";
    letGo();
    h.advance(1);

    // Marks the table left at 255: the brush covers them, nothing is counted.
    std::vector<int> uncounted, counted;
    for (int i = 0; i < 19; ++i) (v->checkMark(i)->getOpacity() == 255 ? uncounted : counted).push_back(i);
    ASSERT_FALSE(uncounted.empty()) << "fixture: the table should leave a low mark uncounted";
    ASSERT_GE(counted.size(), 17u);
    EXPECT_EQ(v->coverage(), 0);
    pickUp(v->sceneTool(View::Shovel));
    // Straight onto an uncounted mark: whatever the brush counts there, it is never that one.
    brushTo(v->checkMark(uncounted.front())->getPosition(), kScoop);
    brushTo(v->checkMark(uncounted.front())->getPosition(), kScoop);
    EXPECT_LE(v->coverage(), 2);
    rubMarks(kScoop);
    for (int i : uncounted) {
        EXPECT_FALSE(parked(i)) << "mark " << i << " was covered but never counted";
        EXPECT_EQ(v->checkMark(i)->getOpacity(), 255) << i;
    }
    int drawerCounted = 0;
    for (int i = 0; i < 19; ++i) drawerCounted += v->checkMark(i)->getOpacity() == 253;
    EXPECT_EQ(drawerCounted, 17) << "each drawer mark counted carries 253";
    EXPECT_EQ(v->taskState(), View::ChooseEraser);
    EXPECT_EQ(v->fillProgressCalls(), fills + 2);
}

// A move that does not go anywhere still stamps once at the finger plus the offset and counts
// the mark under it; a long fast stroke over many marks counts only one.
TEST_F(Erasing, ZeroLengthMoveStampsOnceAndALongStrokeCountsOneMark) {
    toShovel();
    pickUp(v->sceneTool(View::Shovel));
    const eng::Vec2 target = v->checkMark(19)->getPosition();  // on the right-hand stain
    brushTo(target, kScoop);
    const int after = v->coverage();
    ASSERT_EQ(after, 1);
    // The same point again: one stamp where the brush already is, and the next mark under it.
    const eng::Vec2 finger{target.x - kScoop.x, target.y - kScoop.y};
    h.move(finger);
    h.frame();
    EXPECT_EQ(v->scoopBrush()->getPosition(), target);
    EXPECT_EQ(v->coverage(), 2) << "the zero-length move counted the neighbouring mark";
    EXPECT_EQ(alphaAt(v->tableCanvas(), target), 0);

    // Across the whole left stain in one move: the path is erased, one mark counted.
    brushTo({150, 450}, kScoop);
    brushTo({150, 357}, kScoop);
    const eng::Vec2 middle{240, 357};
    ASSERT_EQ(alphaAt(v->tableCanvas(), middle), 255) << "fixture: the stain is whole there";
    const int before = v->coverage();
    brushTo({300, 357}, kScoop);
    EXPECT_EQ(v->coverage(), before + 1);
    EXPECT_EQ(alphaAt(v->tableCanvas(), middle), 0) << "no gap between the stamps";
}

// The scoop sound plays in bursts while the brush is over a stain, never off it.
TEST_F(Erasing, ScoopSoundOnlyOverAStainInBursts) {
    toShovel();
    pickUp(v->sceneTool(View::Shovel));
    h.audio()->clear();
    brushTo({600, 200}, kScoop);  // bare table
    EXPECT_EQ(timesPlayed("dust pick in dustpan.mp3"), 0u);
    EXPECT_FALSE(v->rubSoundGate());
    brushTo({483, 587}, kScoop);
    EXPECT_EQ(timesPlayed("dust pick in dustpan.mp3"), 1u);
    EXPECT_TRUE(v->rubSoundGate());
    brushTo({490, 590}, kScoop);
    EXPECT_EQ(timesPlayed("dust pick in dustpan.mp3"), 1u) << "the gate holds it";
    h.advance(0.6);
    EXPECT_FALSE(v->rubSoundGate());
    brushTo({480, 580}, kScoop);
    EXPECT_EQ(timesPlayed("dust pick in dustpan.mp3"), 2u);
    letGo();
    EXPECT_FALSE(v->rubSoundGate()) << "the release stops the sound";
}

// The eraser's whole path: drawing into the table canvas with the wider brush, the table's 37
// marks, the drawer's 27, then the pens.
TEST_F(Erasing, EraserErasesBothDrawingsAndHandsOverToThePens) {
    toDrawerScoop();
    pickUp(v->sceneTool(View::Shovel));
    rubMarks(kScoop);
    letGo();
    ASSERT_EQ(v->taskState(), View::ChooseEraser);
    choose(View::Eraser);
    h.advance(0.3);
    ASSERT_EQ(v->taskState(), View::EraserTable);
    EXPECT_EQ(v->checkMarks()->inUse(), 41u);
    EXPECT_EQ(v->coverage(), 0);
    EXPECT_FALSE(v->checkMarks()->mark(0)->getPosition() == View::kPark);
    const int fills = v->fillProgressCalls();
    pickUp(v->sceneTool(View::Eraser));
    rubMarks(kErase);
    EXPECT_EQ(v->taskState(), View::EraserDrawer);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    letGo();
    h.advance(1);
    EXPECT_EQ(v->checkMarks()->inUse(), 30u);
    pickUp(v->sceneTool(View::Eraser));
    rubMarks(kErase);
    EXPECT_EQ(v->taskState(), View::Pens);
    EXPECT_EQ(v->fillProgressCalls(), fills + 2);
}

// The sponge lifts the bubbles under it by 10 a move (to 255 from 230 up); held still it
// changes nothing; the soap sound plays in bursts of 1.25 s; all 29 at 255 end the task.
TEST_F(Erasing, SpongeFoamsEveryBubbleMoveByMove) {
    toSponge();
    eng::Sprite* sponge = v->sceneTool(View::SpongeTool);
    pickUp(sponge);
    h.audio()->clear();
    const eng::Vec2 b0 = v->foamBubble(0)->getPosition();
    h.move({b0.x, b0.y - 80});
    h.frame();
    EXPECT_EQ(sponge->getPosition(), b0);
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 10);
    EXPECT_EQ(timesPlayed("soap rub.mp3"), 1u);
    h.advance(1);
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 10) << "held still, nothing changes";
    h.move({b0.x + 1, b0.y - 80});
    h.frame();
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 20);
    EXPECT_EQ(timesPlayed("soap rub.mp3"), 1u);
    h.advance(0.3);
    h.move({b0.x, b0.y - 80});
    h.frame();
    EXPECT_EQ(timesPlayed("soap rub.mp3"), 2u);

    const int fills = v->fillProgressCalls();
    for (int i = 0; i < 29 && sponge->getOpacity() == 254; ++i) {
        const eng::Vec2 b = v->foamBubble(i)->getPosition();
        for (int k = 0; k < 26 && v->foamBubble(i)->getOpacity() < 255 && sponge->getOpacity() == 254; ++k) {
            h.move({b.x + (k % 2), b.y - 80});
            h.frame();
        }
    }
    EXPECT_EQ(sponge->getOpacity(), 253);
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 254);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    h.advance(0.6);
    EXPECT_EQ(v->taskState(), View::Bubbles);
}

// Above y 470 the shower and its wet area follow sideways only; held at its highest the wet
// area still reaches the top bubble, and the whole foam washes away into drops.
TEST_F(Erasing, ShowerAboveItsLimitMovesSidewaysAndStillWashesEveryBubble) {
    toShower();
    eng::Sprite* shower = v->sceneTool(View::ShowerTool);
    pickUp(shower);
    h.move({600, 469});
    h.frame();
    ASSERT_EQ(shower->getPosition(), eng::Vec2(600, 469));
    h.move({715, 600});
    h.frame();
    EXPECT_EQ(shower->getPosition(), eng::Vec2(715, 469)) << "sideways only";
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 244) << "the top bubble (582, 507) lies under the wet area";
    EXPECT_EQ(v->waterDrop(0)->getOpacity(), 10);

    // Every bubble washed to nothing, the highest ones with the finger held above the limit.
    const int fills = v->fillProgressCalls();
    for (int i = 0; i < 29 && shower->getOpacity() == 254; ++i) {
        const eng::Vec2 b = v->foamBubble(i)->getPosition();
        const float y = b.y + 4 > 469 ? 600 : b.y + 4;
        if (y == 600) {
            h.move({b.x + 133, 469});
            h.frame();
        }
        for (int k = 0; k < 24 && v->foamBubble(i)->getOpacity() > 0 && shower->getOpacity() == 254; ++k) {
            h.move({b.x + 133 + (k % 2), y});
            h.frame();
        }
        if (shower->getOpacity() == 254) {
            EXPECT_EQ(v->foamBubble(i)->getOpacity(), 0) << "bubble " << i;
            EXPECT_EQ(v->waterDrop(i)->getOpacity(), 255) << "drop " << i;
        }
    }
    EXPECT_EQ(v->taskState(), View::ChooseTowel);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 1);
}

// The towel lowers the drops under it; let go half-way and taken again, it goes on from the
// drops that are left.
TEST_F(Erasing, TowelReleasedHalfWayGoesOnFromTheRemainingDrops) {
    toShower();
    v->Shower_Done();
    for (int i = 0; i < 29; ++i) v->waterDrop(i)->setOpacity(255);
    choose(View::TowelTool);
    ASSERT_EQ(v->taskState(), View::Towel);
    eng::Sprite* towel = v->sceneTool(View::TowelTool);
    auto wipe = [&](int i) {
        const eng::Vec2 d = v->waterDrop(i)->getPosition();
        for (int k = 0; k < 24 && v->waterDrop(i)->getOpacity() > 0 && towel->getOpacity() == 254; ++k) {
            h.move({d.x + (k % 2), d.y - 70});
            h.frame();
        }
    };
    pickUp(towel);
    for (int i = 0; i < 14; ++i) wipe(i);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(v->waterDrop(i)->getOpacity(), 0) << i;
    letGo();
    h.advance(0.4);
    ASSERT_EQ(towel->getOpacity(), 255);
    int left = 0;
    for (int i = 0; i < 29; ++i) left += v->waterDrop(i)->getOpacity() > 0;
    EXPECT_GT(left, 0);
    const int fills = v->fillProgressCalls();
    pickUp(towel);
    for (int i = 0; i < 29; ++i) wipe(i);
    EXPECT_EQ(v->taskState(), View::ChoosePaint);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
}

// The second pass sounds only where the brush stood over the painted item after the move
// before; its 25 marks finish the level's clean-up.
TEST_F(Erasing, SecondPaintSoundsOnlyOverTheItemAndFinishes) {
    toPaintSecond();
    EXPECT_EQ(v->checkMarks()->inUse(), 25u);
    eng::Sprite* tool = v->sceneTool(View::PaintBrush);
    pickUp(tool);
    h.audio()->clear();
    brushTo({700, 600}, kPaint);
    brushTo({720, 620}, kPaint);
    EXPECT_EQ(timesPlayed("color paint.mp3"), 0u) << "outside the item, no paint sound";
    brushTo({460, 377}, kPaint);
    EXPECT_EQ(timesPlayed("color paint.mp3"), 0u) << "tested where the brush was before";
    brushTo({470, 380}, kPaint);
    EXPECT_EQ(timesPlayed("color paint.mp3"), 1u);
    const int fills = v->fillProgressCalls();
    rubMarks(kPaint);
    EXPECT_EQ(v->taskState(), View::Finished);
    EXPECT_EQ(v->fillProgressCalls(), fills + 1);
}

}  // namespace
