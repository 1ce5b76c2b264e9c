#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/PagedColumn.h"
#include "tests/game/ShellTestKit.h"

namespace {

// A scene layer that offers each touch to the column first, as the panels' scenes do.
class ColumnStage : public eng::Layer {
public:
    explicit ColumnStage(const PagedColumn::Options& options) {
        setTouchEnabled(true);
        column = PagedColumn::create(options);
        if (column) addChild(column.get());
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (!touches.empty()) answered = column->touchBegan(convertToNodeSpace(touches[0]->getLocation()));
    }
    eng::RefPtr<PagedColumn> column;
    bool answered = false;
};

constexpr eng::Vec2 kUp{92, 691}, kDown{92, 73};

// The lunch box's thing buttons: shown at (0.85, 1), hidden at 0, pages turned at once.
PagedColumn::Options panel() {
    PagedColumn::Options o;
    o.upAt = kUp;
    o.downAt = kDown;
    o.shownScale = {0.85f, 1};
    return o;
}

struct ToolkitPagedColumn : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<ColumnStage> stage;
    std::vector<eng::RefPtr<eng::Node>> items;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
    }
    void build(const PagedColumn::Options& options, int count) {
        eng::Layer* layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        stage = eng::make<ColumnStage>(options);
        ASSERT_TRUE(stage->column);
        layer->addChild(stage.get());
        items.clear();
        for (int i = 0; i < count; ++i) {
            eng::RefPtr<eng::Node> item = eng::Node::create();
            stage->addChild(item.get());
            items.push_back(item);
        }
        column().setItems(items);
        h.frame();
        h.audio()->clear();
    }
    PagedColumn& column() { return *stage->column; }
    // Which items (1-based) stand at the shown scale.
    std::vector<int> shown(eng::Vec2 scale = {0.85f, 1}) const {
        std::vector<int> out;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->getScaleX() == scale.x && items[i]->getScaleY() == scale.y) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    void press(eng::Vec2 at) {
        h.tap(at);
        // Past the button's pulse, so that the next press counts.
        h.advance(0.5);
    }
};

}  // namespace

// Eleven things four to a page: down, down, up walks pages 1-2-3-2; the button with nothing
// beyond it rests at 150 and ignores presses.
TEST_F(ToolkitPagedColumn, PagesOfElevenWithRestingButtons) {
    build(panel(), 11);
    struct Step {
        const char* what;
        eng::Vec2 press;
        int page;
        std::vector<int> shown;
        int upOpacity, downOpacity;
    };
    const std::vector<Step> steps{
        {"the up button rests on page 1", kUp, 1, {1, 2, 3, 4}, 150, 255},
        {"down to page 2", kDown, 2, {5, 6, 7, 8}, 255, 255},
        {"down to page 3", kDown, 3, {9, 10, 11}, 255, 150},
        {"the down button rests on the last page", kDown, 3, {9, 10, 11}, 255, 150},
        {"up to page 2", kUp, 2, {5, 6, 7, 8}, 255, 255},
    };
    EXPECT_EQ(column().pageCount(), 3);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        press(s.press);
        EXPECT_EQ(column().page(), s.page);
        EXPECT_EQ(shown(), s.shown);
        for (const auto& item : items) {
            if (item->getScaleX() != 0.85f) {
                EXPECT_EQ(item->getScaleX(), 0);
            }
        }
        EXPECT_EQ(column().upButton()->getOpacity(), s.upOpacity);
        EXPECT_EQ(column().downButton()->getOpacity(), s.downOpacity);
    }
}

// A press pulses the button (0.2 s to 0.9 of its scale, 0.2 s back) and plays the sound; while
// it pulses a second press is ignored. A resting button neither pulses nor sounds.
TEST_F(ToolkitPagedColumn, PressPulsesSoundsAndLocksTheButton) {
    PagedColumn::Options o = panel();
    o.buttonScale = 1.2f;
    build(o, 11);
    eng::Sprite* down = column().downButton();
    EXPECT_FLOAT_EQ(down->getScale(), 1.2f);
    h.tap(kUp);
    EXPECT_TRUE(h.audio()->played().empty());
    EXPECT_EQ(column().upButton()->getNumberOfRunningActions(), 0u);

    h.tap(kDown);
    EXPECT_TRUE(stage->answered);
    EXPECT_EQ(shelltest::timesPlayed(h, "other button.mp3"), 1u);
    EXPECT_GT(down->getNumberOfRunningActions(), 0u);
    h.advance(0.15);
    EXPECT_NEAR(down->getScale(), 1.2f * 0.9f, 0.02);
    h.tap(kDown);
    EXPECT_EQ(column().page(), 2);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(down->getScale(), 1.2f);
    h.tap(kDown);
    EXPECT_EQ(column().page(), 3);
}

// Without the pulse (the Hospital's column) a press plays its sound and turns the page, and
// the new page's items grow from the hidden scale over the reveal time.
TEST_F(ToolkitPagedColumn, RevealGrowsTheNewPage) {
    PagedColumn::Options o = panel();
    o.pressPulse = false;
    o.pressSound = "tap button.mp3";
    o.shownScale = {1, 1};
    o.hiddenScale = {0, 1};
    o.revealTime = 0.5f;
    build(o, 8);
    EXPECT_EQ(shown({1, 1}), (std::vector<int>{1, 2, 3, 4}));
    h.tap(kDown);
    EXPECT_EQ(column().downButton()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shelltest::timesPlayed(h, "tap button.mp3"), 1u);
    EXPECT_TRUE(shown({1, 1}).empty());
    EXPECT_EQ(items[0]->getScaleX(), 0);
    EXPECT_EQ(items[0]->getScaleY(), 1);
    h.advance(0.25);
    EXPECT_GT(items[4]->getScaleX(), 0.2f);
    EXPECT_LT(items[4]->getScaleX(), 0.8f);
    h.advance(0.3);
    EXPECT_EQ(shown({1, 1}), (std::vector<int>{5, 6, 7, 8}));
}

// An item still pulsing from a tap when its page goes away stays hidden.
TEST_F(ToolkitPagedColumn, PulsingItemStaysHiddenWhenItsPageGoes) {
    build(panel(), 8);
    items[3]->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f).get(), eng::ScaleTo::create(0.2f, 1).get()}).get());
    h.advance(0.1);
    column().pageDown();
    h.advance(0.5);
    EXPECT_EQ(items[3]->getScaleX(), 0);
    EXPECT_EQ(shown(), (std::vector<int>{5, 6, 7, 8}));
}

// New items (another category) start on page 1, whatever page was shown; one page or none
// leaves both buttons resting.
TEST_F(ToolkitPagedColumn, NewItemsStartOnTheFirstPage) {
    build(panel(), 8);
    column().pageDown();
    ASSERT_EQ(column().page(), 2);
    std::vector<eng::RefPtr<eng::Node>> four;
    for (int i = 0; i < 4; ++i) four.push_back(eng::Node::create());
    column().setItems(four);
    EXPECT_EQ(column().page(), 1);
    EXPECT_EQ(column().pageCount(), 1);
    EXPECT_EQ(four[3]->getScaleX(), 0.85f);
    EXPECT_EQ(column().upButton()->getOpacity(), 150);
    EXPECT_EQ(column().downButton()->getOpacity(), 150);
    h.tap(kDown);
    EXPECT_FALSE(stage->answered);

    column().setItems(std::vector<eng::RefPtr<eng::Node>>{});
    EXPECT_EQ(column().pageCount(), 1);
    column().pageDown();
    column().pageUp();
    EXPECT_EQ(column().page(), 1);
}

// A list the column does not hold is put in its first-page state without touching the
// column's own pages.
TEST_F(ToolkitPagedColumn, ArrangeSetsAnotherListToItsFirstPage) {
    build(panel(), 8);
    column().pageDown();
    std::vector<eng::RefPtr<eng::Node>> other;
    for (int i = 0; i < 6; ++i) {
        other.push_back(eng::Node::create());
        other.back()->setScale(0.3f);
    }
    column().arrange(other);
    EXPECT_EQ(other[0]->getScaleX(), 0.85f);
    EXPECT_EQ(other[4]->getScaleX(), 0);
    EXPECT_EQ(column().page(), 2);
    EXPECT_EQ(shown(), (std::vector<int>{5, 6, 7, 8}));
}

// Hidden buttons (the share) ignore presses.
TEST_F(ToolkitPagedColumn, HiddenButtonsIgnorePresses) {
    build(panel(), 8);
    column().setButtonsVisible(false);
    h.tap(kDown);
    EXPECT_EQ(column().page(), 1);
    column().setButtonsVisible(true);
    h.tap(kDown);
    EXPECT_EQ(column().page(), 2);
}

TEST_F(ToolkitPagedColumn, NoPageSizeGivesNoColumn) {
    PagedColumn::Options o = panel();
    o.perPage = 0;
    shelltest::LogCapture log;
    EXPECT_FALSE(PagedColumn::create(o));
    EXPECT_TRUE(log.hasPart("PagedColumn"));
}
