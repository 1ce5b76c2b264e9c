// The desk dress-up on the harness: its panels and pages, placing items of every category and
// the next button's highlight, the drag band, the pinch's limits, deleting, and the share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_Dressup_View.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/PlacedCopies.h"
#include "tests/game/ShellTestKit.h"

namespace {

using View = Desk_Dressup_View;

eng::Vec2 centre(const eng::Node* n) {
    const eng::Rect r = n->getBoundingBox();
    return {r.midX(), r.midY()};
}

struct DeskDressup : ::testing::Test {
    eng::Harness h{shelltest::options()};
    View* v = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        h.audio()->clear();
        eng::RefPtr<eng::Scene> scene = View::scene();
        ASSERT_TRUE(scene) << "the desk dress-up did not build (assets missing?)";
        eng::Director::get().runWithScene(scene.get());
        h.frame();
        v = dynamic_cast<View*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
    }

    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    bool nextHighlighted() const { return v->panel()->nextButton()->getNumberOfRunningActions() > 0; }

    // The category chosen, its page of the category panel turned to first, and its items in.
    void choose(int c) {
        PagedColumn* column = v->categoryColumn();
        if (c >= 5 && column->page() == 1) h.tap(column->downButton()->getPosition());
        if (c <= 4 && column->page() == 2) h.tap(column->upButton()->getPosition());
        h.advance(0.3);
        h.tap(centre(v->categoryButton(c)));
        h.advance(0.5);
        ASSERT_EQ(v->currentCategory(), c);
        ASSERT_EQ(v->thumbnailCount(), 8u);
    }
    eng::Sprite* place(int i) {
        const int before = v->copies()->nextTag();
        h.tap(centre(v->thumbnail(i)));
        h.advance(0.45);
        EXPECT_EQ(v->copies()->nextTag(), before + 1) << "no item was placed";
        return v->copies()->copy(before);
    }
};

TEST_F(DeskDressup, BuildsBothPanelsOnTheirFirstPages) {
    EXPECT_EQ(Dressup_View, 1);
    EXPECT_EQ(timesPlayed(View::kVoice), 1u);
    EXPECT_EQ(v->currentCategory(), 1);
    for (int c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FLOAT_EQ(v->categoryButton(c)->getScaleX(), c <= 4 ? 0.85f : 0.0f);
        EXPECT_EQ(v->categoryPicture(c)->getNumberOfRunningActions() > 0, c == 1) << "only the current one pulses";
    }
    ASSERT_EQ(v->thumbnailCount(), 8u);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->thumbnail(i)->getTexture()->name(), "DC_Item1_Thumb_" + std::to_string(i) + ".png");
        EXPECT_EQ(v->thumbnail(i)->getPositionY(), 582 - 135 * ((i - 1) % 4));
        EXPECT_FLOAT_EQ(v->thumbnail(i)->getScaleX(), i <= 4 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(v->categoryColumn()->upButton()->getOpacity(), 150);
    EXPECT_EQ(v->categoryColumn()->downButton()->getOpacity(), 255);
    EXPECT_EQ(v->itemColumn()->upButton()->getOpacity(), 150);
    EXPECT_EQ(v->copies()->deleteButton()->getScaleX(), 0.0f);
    // The panel's walk buttons stand at (800, 720) and (220, 620); the bar is put away.
    SettingPanel* panel = v->panel();
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 next = panel->nextButton()->getParent()->convertToWorldSpace(panel->nextButton()->getPosition());
    const eng::Vec2 prev = panel->prevButton()->getParent()->convertToWorldSpace(panel->prevButton()->getPosition());
    EXPECT_EQ(next, eng::Vec2(800, 720));
    EXPECT_EQ(prev, eng::Vec2(220, 620));
    EXPECT_EQ(panel->progressFrame()->getPosition(), eng::Vec2(10000, 10000));
    h.advance(3);
    EXPECT_TRUE(eng::Director::get().touchDispatcher().isMultiTouch());
}

// Pages: a dimmed button does nothing; the category panel's second page shows 5 and 6 only.
TEST_F(DeskDressup, PagesTurnAndDimmedButtonsIgnoreTouches) {
    PagedColumn* categories = v->categoryColumn();
    h.tap(categories->upButton()->getPosition());
    EXPECT_EQ(categories->page(), 1);
    h.tap(categories->downButton()->getPosition());
    h.advance(0.5);
    EXPECT_EQ(categories->page(), 2);
    for (int c = 1; c <= 6; ++c) EXPECT_FLOAT_EQ(v->categoryButton(c)->getScaleX(), c >= 5 ? 0.85f : 0.0f) << c;
    EXPECT_EQ(categories->upButton()->getOpacity(), 255);
    EXPECT_EQ(categories->downButton()->getOpacity(), 150);

    h.tap(v->itemColumn()->downButton()->getPosition());
    h.advance(0.5);
    for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(v->thumbnail(i)->getScaleX(), i >= 5 ? 1.0f : 0.0f) << i;
}

// Choosing the current category again changes nothing; another one empties the item panel at
// once and fills it 0.4 s later, on its first page.
TEST_F(DeskDressup, CategoryChangeRefillsTheItemPanelOnItsFirstPage) {
    h.tap(v->itemColumn()->downButton()->getPosition());
    h.advance(0.5);
    h.tap(centre(v->categoryButton(1)));
    EXPECT_EQ(v->thumbnailCount(), 8u);
    EXPECT_EQ(v->itemColumn()->page(), 2);

    h.tap(centre(v->categoryButton(3)));
    EXPECT_EQ(v->currentCategory(), 3);
    EXPECT_EQ(v->thumbnailCount(), 0u);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(v->itemColumn()->upButton()->getOpacity(), 150);
    EXPECT_EQ(v->itemColumn()->downButton()->getOpacity(), 255);
    EXPECT_EQ(v->categoryPicture(1)->getNumberOfRunningActions(), 0u);
    EXPECT_GT(v->categoryPicture(3)->getNumberOfRunningActions(), 0u);
    h.advance(0.3);
    EXPECT_EQ(v->thumbnailCount(), 0u);
    h.advance(0.15);
    ASSERT_EQ(v->thumbnailCount(), 8u);
    EXPECT_EQ(v->thumbnail(1)->getTexture()->name(), "DC_Item3_Thumb_1.png");
    EXPECT_EQ(v->itemColumn()->page(), 1);
    EXPECT_FLOAT_EQ(v->thumbnail(5)->getScaleX(), 0.0f);
    h.advance(0.1);
    EXPECT_TRUE(v->isTouchEnabled());
}

// Items of categories 1 to 5 never highlight the next button; the first of category 6 does,
// once, with one phase burst; later items repeat nothing.
TEST_F(DeskDressup, OnlyTheSixthCategoryHighlightsNextAndOnlyOnce) {
    for (int c = 1; c <= 5; ++c) {
        SCOPED_TRACE(c);
        if (c > 1) choose(c);
        place(1);
        place(2);
        EXPECT_TRUE(v->categoryUsed(c));
        EXPECT_FALSE(v->allCategoriesUsed());
        EXPECT_FALSE(nextHighlighted());
    }
    h.audio()->clear();
    choose(6);
    eng::Sprite* item = place(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTexture()->name(), "DC_Item6_Use_1.png");
    EXPECT_EQ(item->getPosition(), eng::Vec2(449, 365));
    EXPECT_TRUE(v->allCategoriesUsed());
    EXPECT_TRUE(nextHighlighted());
    h.advance(0.6);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1u);
    place(2);
    choose(2);
    place(3);
    h.advance(1);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1u) << "no second phase burst";
    EXPECT_TRUE(nextHighlighted());
}

// One finger drags a held item only inside the band: at 500 it stays, at 480 it goes 50 above.
TEST_F(DeskDressup, DragMovesOnlyInsideTheBand) {
    eng::Sprite* item = place(1);
    ASSERT_NE(item, nullptr);
    h.down({449, 365});
    h.frame();
    ASSERT_EQ(v->copies()->selectedTag(), 1);
    h.move({300, 500});
    h.frame();
    EXPECT_EQ(item->getPosition(), eng::Vec2(449, 365));
    h.move({300, 480});
    h.frame();
    EXPECT_EQ(item->getPosition(), eng::Vec2(300, 530));
    h.up({300, 480});
    h.frame();
    EXPECT_EQ(item->getLocalZOrder(), 2);
    EXPECT_EQ(v->copies()->selectedTag(), 0);
}

// A pinch scales a held item by the ratio of the fingers' distances, never past 0.6 or 1.5.
TEST_F(DeskDressup, PinchStaysWithinItsRange) {
    eng::Sprite* item = place(1);
    ASSERT_NE(item, nullptr);
    struct Case {
        const char* what;
        eng::Vec2 a0, b0, a1, b1;
        float expected;
    };
    const std::vector<Case> cases{
        {"spread far", {420, 365}, {480, 365}, {200, 365}, {700, 365}, 1.5f},
        {"pinched together", {420, 365}, {480, 365}, {449, 365}, {449.1f, 365}, 0.6f},
        {"a little wider", {420, 365}, {480, 365}, {412.5f, 365}, {487.5f, 365}, 1.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        item->setScale(1);
        item->setRotation(0);
        item->setPosition({449, 365});
        h.pinch(k.a0, k.b0, k.a1, k.b1, 0.5);
        EXPECT_NEAR(item->getScaleX(), k.expected, 1e-3);
        EXPECT_EQ(item->getScaleX(), item->getScaleY());
        h.frame();
    }
}

// Deleting every item shrinks the delete button to nothing, where it stays and takes no tap,
// until the next item brings it back 0.8 s later.
TEST_F(DeskDressup, DeletingEveryItemShrinksTheDeleteButtonUntilTheNextItem) {
    place(1);
    choose(2);
    place(1);
    h.advance(1.2);
    eng::Sprite* del = v->copies()->deleteButton();
    ASSERT_FLOAT_EQ(del->getScaleX(), 1.0f);
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        if (v->copies()->deleteMode() != 2) {
            h.tap(del->getPosition());
            h.advance(0.4);
        }
        ASSERT_EQ(v->copies()->deleteMode(), 2);
        eng::Node* mark = v->copies()->closeMark(tag);
        ASSERT_NE(mark, nullptr);
        ASSERT_TRUE(mark->isVisible());
        h.tap(mark->convertToWorldSpace({0, 0}));
        h.frame();
        EXPECT_EQ(v->copies()->copy(tag), nullptr);
    }
    EXPECT_EQ(v->copies()->copiesOnTable(), 0);
    h.advance(0.7);
    EXPECT_EQ(del->getScaleX(), 0.0f);
    h.advance(2);
    EXPECT_EQ(del->getScaleX(), 0.0f) << "it stays away while the desk is empty";
    h.tap(del->getPosition());
    h.advance(0.5);
    EXPECT_EQ(v->copies()->deleteMode(), 1) << "a button of no size cannot be tapped";

    place(3);
    EXPECT_EQ(del->getScaleX(), 0.0f);
    h.advance(0.9);
    EXPECT_FLOAT_EQ(del->getScaleX(), 1.0f);
}

// A share in the 0.4 s after a category change hides and shows only what is on the layer: the
// removed thumbnails are out of the scene's list at once.
TEST_F(DeskDressup, ShareRightAfterACategoryChangeLeavesTheRemovedThumbnailsAlone) {
    place(1);
    h.advance(1.2);
    eng::RefPtr<eng::Sprite> old = v->thumbnail(2);
    ASSERT_TRUE(old);
    h.tap(centre(v->categoryButton(2)));
    ASSERT_EQ(v->thumbnailCount(), 0u);
    EXPECT_EQ(old->getParent(), nullptr);
    old->setVisible(false);
    h.advance(0.1);
    v->hideOverlaysForShare();
    EXPECT_FALSE(v->itemPanel()->isVisible());
    EXPECT_FALSE(v->categoryButton(1)->isVisible());
    EXPECT_FALSE(v->copies()->deleteButton()->isVisible());
    v->showOverlaysAfterShare();
    EXPECT_FALSE(old->isVisible()) << "a removed thumbnail was shown again";
    EXPECT_TRUE(v->itemPanel()->isVisible());
    EXPECT_TRUE(v->copies()->deleteButton()->isVisible());
    h.advance(0.4);
    ASSERT_EQ(v->thumbnailCount(), 8u);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(v->thumbnail(i)->isVisible()) << i;

    // Through the panel's own share, the whole way.
    v->panel()->Share();
    EXPECT_TRUE(v->thumbnail(1)->isVisible());
    EXPECT_TRUE(v->categoryButton(1)->isVisible());
}

}  // namespace
