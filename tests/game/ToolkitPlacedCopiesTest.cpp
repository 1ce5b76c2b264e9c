#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/PlacedCopies.h"
#include "tests/game/ShellTestKit.h"

namespace {

// A scene layer that hands its touches to the copies as the decorating scenes do.
class CopiesStage : public eng::Layer {
public:
    CopiesStage(const PlacedCopies::Options& options, PlacedCopies::Order order) : order_(order) {
        setTouchEnabled(true);
        copies = PlacedCopies::create(options);
        if (copies) addChild(copies.get(), 1);
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (touches.empty()) return;
        finger = convertToNodeSpace(touches[0]->getLocation());
        picked = copies->touchBegan(touches, finger, order_);
    }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override {
        if (touches.empty()) return;
        finger = convertToNodeSpace(touches[0]->getLocation());
        copies->touchMoved(touches, finger);
    }
    void onTouchesEnded(const std::vector<eng::Touch*>&) override { copies->touchEnded(); }

    eng::RefPtr<PlacedCopies> copies;
    eng::Vec2 finger;
    bool picked = false;

private:
    PlacedCopies::Order order_;
};

// The lunch box's values: band 230..520, no drag offset, the delete button at (950, 620).
PlacedCopies::Options lunchBox() {
    PlacedCopies::Options o;
    o.bandLow = 230;
    o.bandHigh = 520;
    o.deleteButtonAt = {950, 620};
    return o;
}

// The desk's values: band 230..480, the copy 50 above the finger, raised at release.
PlacedCopies::Options desk() {
    PlacedCopies::Options o;
    o.bandLow = 230;
    o.bandHigh = 480;
    o.dragOffset = {0, 50};
    o.deleteButtonAt = {800, 620};
    o.raiseOnRelease = true;
    o.logSelection = true;
    o.releaseMultiTouchOnExit = false;
    return o;
}

struct ToolkitPlacedCopies : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<CopiesStage> stage;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
    }
    void build(const PlacedCopies::Options& options, PlacedCopies::Order order = PlacedCopies::Order::DeleteFirst) {
        eng::Layer* layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        stage = eng::make<CopiesStage>(options, order);
        ASSERT_TRUE(stage->copies);
        layer->addChild(stage.get());
        h.frame();
        h.audio()->clear();
    }
    PlacedCopies& copies() { return *stage->copies; }
    // A copy with the stand-in picture and its size checked, so that hits are meaningful.
    eng::Sprite* place(eng::Vec2 at) {
        eng::RefPtr<eng::Sprite> c = copies().add("Tumb_Lolipop1.png", at);
        EXPECT_GT(c->getContentSize().width, 20);
        EXPECT_GT(c->getContentSize().height, 20);
        return c.get();
    }
    // The close mark's centre in design points.
    eng::Vec2 markPoint(int tag) {
        eng::Node* mark = copies().closeMark(tag);
        EXPECT_NE(mark, nullptr);
        return mark ? mark->convertToWorldSpace({0, 0}) : eng::Vec2{};
    }
    void moveBoth(eng::Vec2 a, eng::Vec2 b) {
        eng::Director& d = eng::Director::get();
        d.queueTouches(eng::TouchPhase::Moved, {{0, d.convertToUI(a)}, {1, d.convertToUI(b)}});
    }
    std::vector<eng::ParticleSystem*> sparkles() const {
        std::vector<eng::ParticleSystem*> out;
        for (const auto& c : stage->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) out.push_back(p);
        return out;
    }
};

}  // namespace

// Copies get the tags 1, 2, 3 in order, at the point, scaled by the layout, their close mark
// hidden at the top-right corner; each brings a sparkle over the scene and its sound.
TEST_F(ToolkitPlacedCopies, AddedCopiesTakeTagsInOrderWithHiddenMarksAndASparkle) {
    build(lunchBox());
    eng::Sprite* first = place({693, 253});
    eng::Sprite* second = place({693, 253});
    eng::RefPtr<eng::Sprite> third = copies().add("Tumb_Lolipop2.png", {400, 300}, {-50, 30});

    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(second->getTag(), 2);
    EXPECT_EQ(third->getTag(), 3);
    EXPECT_EQ(copies().nextTag(), 4);
    EXPECT_EQ(copies().copiesOnTable(), 3);
    EXPECT_EQ(first->getPosition(), (eng::Vec2{693, 253}));
    EXPECT_EQ(first->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(first->getScaleX(), 1);

    eng::Node* mark = copies().closeMark(3);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->getLocalZOrder(), 100);
    const eng::Size size = third->getContentSize();
    EXPECT_EQ(mark->getPosition(), (eng::Vec2{size.width - 50, size.height + 30}));
    ASSERT_EQ(mark->getChildrenCount(), 1u);
    EXPECT_EQ(mark->getChildren()[0]->getTag(), 3);
    EXPECT_FLOAT_EQ(mark->getChildren()[0]->getScale(), 0.8f);

    auto made = sparkles();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(made[0]->definition().source, "Tool_Completion_Particle.plist");
    EXPECT_EQ(made[2]->getPosition(), (eng::Vec2{400, 300}));
    EXPECT_EQ(shelltest::timesPlayed(h, "sparkle for sticker.mp3"), 3u);
}

// The delete button waits at scale 0 and comes back 0.8 s after a copy, in 0.3 s.
TEST_F(ToolkitPlacedCopies, DeleteButtonComesBackAfterTheFirstCopy) {
    build(lunchBox());
    eng::Sprite* button = copies().deleteButton();
    EXPECT_EQ(button->getPosition(), (eng::Vec2{950, 620}));
    EXPECT_EQ(button->getScale(), 0);
    place({693, 253});
    h.advance(0.75);
    EXPECT_EQ(button->getScale(), 0);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(button->getScale(), 1);
}

// Of two copies on top of each other a touch picks the newer; a one-finger drag inside the
// band moves it to the finger plus the offset and raises it; outside the band it stays.
TEST_F(ToolkitPlacedCopies, DragMovesTheNewestCopyOnlyInsideTheBand) {
    struct Case {
        const char* what;
        PlacedCopies::Options options;
        eng::Vec2 to;
        eng::Vec2 expected;
    };
    const std::vector<Case> cases{
        {"lunch box inside", lunchBox(), {500, 400}, {500, 400}},
        {"lunch box at the top edge", lunchBox(), {500, 520}, {500, 520}},
        {"desk at the top edge", desk(), {500, 480}, {500, 530}},
        {"desk above the band", desk(), {500, 500}, {500, 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.options);
        eng::Sprite* older = place({449, 365});
        eng::Sprite* newer = place({449, 365});
        h.down({449, 365});
        h.frame();
        EXPECT_TRUE(stage->picked);
        EXPECT_EQ(copies().selectedTag(), 2);
        EXPECT_EQ(shelltest::timesPlayed(h, "other button.mp3"), 1u);
        h.move({500, 440});
        h.frame();
        h.move(c.to);
        h.frame();
        EXPECT_EQ(newer->getPosition(), c.expected);
        EXPECT_EQ(newer->getLocalZOrder(), 2);
        EXPECT_EQ(older->getPosition(), (eng::Vec2{449, 365}));
        h.up(c.to);
        h.frame();
        EXPECT_EQ(copies().selectedTag(), 0);
        EXPECT_EQ(copies().touchMode(), 1);
    }
}

// With nothing held, a drag moves nothing.
TEST_F(ToolkitPlacedCopies, DragOffTheCopiesMovesNothing) {
    build(lunchBox());
    eng::Sprite* c = place({449, 365});
    h.drag({150, 300}, {449, 365}, 0.3);
    EXPECT_FALSE(stage->picked);
    EXPECT_EQ(c->getPosition(), (eng::Vec2{449, 365}));
}

// Two fingers scale a held copy by the ratio of their distances, within the limits, turn it by
// -(angle x 180 / 3.14) and move it to their midpoint while the first finger is in the band.
TEST_F(ToolkitPlacedCopies, PinchScalesWithinLimitsAndTurns) {
    build(lunchBox());
    eng::Sprite* c = place({500, 350});
    ASSERT_TRUE(eng::Director::get().touchDispatcher().isMultiTouch());
    h.down({500, 350}, 0);
    h.frame();
    ASSERT_EQ(copies().selectedTag(), 1);
    h.down({600, 350}, 1);
    h.frame();
    // Both fingers move in one event: the second to twice the distance, at 45 degrees.
    moveBoth({500, 350}, {500 + 141.421356f, 350 + 141.421356f});
    h.frame();
    EXPECT_EQ(copies().touchMode(), 2);
    EXPECT_NEAR(c->getRotation(), -(std::atan2(1.0, 1.0) * 180 / 3.14), 1e-3);
    EXPECT_NEAR(c->getPosition().x, 500 + 70.71f, 0.5);
    EXPECT_NEAR(c->getPosition().y, 350 + 70.71f, 0.5);
    h.up({500, 350}, 0);
    h.up({600, 350}, 1);
    h.frame();

    struct Case {
        const char* what;
        eng::Vec2 a0, b0, a1, b1;
        float expected;
    };
    const std::vector<Case> cases{
        {"spread far: the upper limit", {450, 350}, {550, 350}, {300, 350}, {700, 350}, 1.5f},
        {"pinched to nothing: the lower limit", {450, 350}, {550, 350}, {500, 350}, {500.1f, 350}, 0.6f},
        {"spread a little", {460, 350}, {540, 350}, {450, 350}, {550, 350}, 1.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->setScale(1);
        c->setPosition({500, 350});
        // The pinch starts on the copy so that it is held before the second finger comes.
        h.pinch(k.a0, k.b0, k.a1, k.b1, 0.5);
        // The pinch's first finger goes down on the copy, which picks it.
        EXPECT_NEAR(c->getScale(), k.expected, 1e-3);
        EXPECT_EQ(c->getScaleX(), c->getScaleY());
        h.frame();
    }
}

// Three touches move nothing.
TEST_F(ToolkitPlacedCopies, ThreeTouchesAreIgnored) {
    build(lunchBox());
    eng::Sprite* c = place({500, 350});
    h.down({500, 350}, 0);
    h.frame();
    h.down({560, 350}, 1);
    h.down({440, 350}, 2);
    h.frame();
    const eng::Vec2 before = c->getPosition();
    const float rotation = c->getRotation();
    eng::Director& d = eng::Director::get();
    d.queueTouches(eng::TouchPhase::Moved, {{0, d.convertToUI({520, 400})}, {1, d.convertToUI({700, 400})},
                                            {2, d.convertToUI({300, 400})}});
    h.frame();
    EXPECT_EQ(c->getPosition(), before);
    EXPECT_EQ(c->getRotation(), rotation);
    EXPECT_FLOAT_EQ(c->getScale(), 1);
}

// The delete button shows the close marks; any touch that is not on a mark hides them first;
// a tap on a mark takes its copy away (out of sight, never picked again) and the marks stay.
TEST_F(ToolkitPlacedCopies, CloseMarksTakeCopiesAwayOneAfterAnother) {
    build(lunchBox());
    eng::Sprite* a = place({300, 300});
    eng::Sprite* b = place({600, 300});
    h.advance(1.2);
    h.tap({950, 620});
    EXPECT_TRUE(copies().closeMark(1)->isVisible());
    EXPECT_TRUE(copies().closeMark(2)->isVisible());
    h.advance(0.4);
    EXPECT_EQ(copies().deleteMode(), 2);
    EXPECT_EQ(shelltest::timesPlayed(h, "other button.mp3"), 1u);

    // A tap elsewhere hides them; the delete button shows them again.
    h.tap({150, 700});
    EXPECT_FALSE(copies().closeMark(1)->isVisible());
    EXPECT_EQ(copies().deleteMode(), 1);
    h.advance(0.4);
    h.tap({950, 620});
    h.advance(0.4);
    ASSERT_TRUE(copies().closeMark(2)->isVisible());

    h.tap(markPoint(2));
    EXPECT_EQ(copies().copiesOnTable(), 1);
    EXPECT_EQ(b->getPosition(), PlacedCopies::kTakenAway);
    EXPECT_EQ(copies().copy(2), nullptr);
    EXPECT_EQ(shelltest::timesPlayed(h, "tap button.mp3"), 1u);
    EXPECT_TRUE(copies().closeMark(1)->isVisible());
    h.tap(markPoint(1));
    EXPECT_EQ(copies().copiesOnTable(), 0);
    EXPECT_EQ(a->getPosition(), PlacedCopies::kTakenAway);
    // Tags are never given again.
    EXPECT_EQ(place({300, 300})->getTag(), 3);
}

// The last copy going shrinks the delete button to nothing, where it stays and cannot be
// touched; the next copy brings it back after 0.8 s.
TEST_F(ToolkitPlacedCopies, EmptyTableShrinksTheDeleteButtonAway) {
    build(desk());
    place({449, 365});
    h.advance(1.2);
    eng::Sprite* button = copies().deleteButton();
    ASSERT_FLOAT_EQ(button->getScale(), 1);
    h.tap({800, 620});
    h.advance(0.4);
    h.tap(markPoint(1));
    h.advance(0.6);
    EXPECT_EQ(button->getScale(), 0);
    h.advance(2);
    EXPECT_EQ(button->getScale(), 0);
    h.audio()->clear();
    h.tap({800, 620});
    EXPECT_EQ(shelltest::timesPlayed(h, "other button.mp3"), 0u);
    EXPECT_EQ(copies().deleteMode(), 1);

    place({449, 365});
    h.advance(0.75);
    EXPECT_EQ(button->getScale(), 0);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(button->getScale(), 1);
}

// A copy taken away while the delete button is still on its way back leaves it at nothing:
// the button does not grow again over an empty table.
TEST_F(ToolkitPlacedCopies, CopyTakenAwayBeforeTheButtonReturnsLeavesItAway) {
    build(lunchBox());
    eng::RefPtr<eng::Sprite> c = copies().add("Tumb_Lolipop1.png", {449, 365});
    h.advance(0.2);
    eng::RefPtr<eng::MenuItemImage> fake = eng::MenuItemImage::create("close.png", "close.png", nullptr);
    fake->setTag(c->getTag());
    copies().close_Clicked(fake.get());
    h.advance(2);
    EXPECT_EQ(copies().deleteButton()->getScale(), 0);
    EXPECT_EQ(copies().deleteButton()->getNumberOfRunningActions(), 0u);
}

// The desk picks a copy before anything else and stops: a tap on a copy leaves the close marks
// shown. The lunch box hides them first.
TEST_F(ToolkitPlacedCopies, BeginOrderDecidesWhetherATapOnACopyHidesTheMarks) {
    struct Case {
        const char* what;
        PlacedCopies::Options options;
        PlacedCopies::Order order;
        eng::Vec2 button;
        bool marksStay;
    };
    const std::vector<Case> cases{
        {"desk", desk(), PlacedCopies::Order::SelectFirst, {800, 620}, true},
        {"lunch box", lunchBox(), PlacedCopies::Order::DeleteFirst, {950, 620}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        build(k.options, k.order);
        place({449, 365});
        h.advance(1.2);
        h.tap(k.button);
        h.advance(0.4);
        ASSERT_TRUE(copies().closeMark(1)->isVisible());
        h.down({449, 365});
        h.frame();
        EXPECT_EQ(copies().selectedTag(), 1);
        EXPECT_EQ(copies().closeMark(1)->isVisible(), k.marksStay);
        h.up({449, 365});
        h.frame();
    }
}

// The desk writes the picked tag to the debug log and raises the copy when the finger lifts.
TEST_F(ToolkitPlacedCopies, DeskLogsThePickAndRaisesAtRelease) {
    build(desk(), PlacedCopies::Order::SelectFirst);
    place({449, 365});
    eng::Sprite* c = place({449, 365});
    shelltest::LogCapture log;
    h.tap({449, 365});
    EXPECT_TRUE(log.has("Objects_Move_Tag=2"));
    EXPECT_EQ(c->getLocalZOrder(), 2);
}

// The share hides the delete button and the marks and afterwards shows the marks only when
// they were shown.
TEST_F(ToolkitPlacedCopies, ControlsHideForTheShareAndComeBackAsTheyWere) {
    build(lunchBox());
    place({449, 365});
    h.advance(1.2);
    copies().setControlsVisible(false);
    EXPECT_FALSE(copies().deleteButton()->isVisible());
    copies().setControlsVisible(true);
    EXPECT_TRUE(copies().deleteButton()->isVisible());
    EXPECT_FALSE(copies().closeMark(1)->isVisible());

    h.tap({950, 620});
    h.advance(0.4);
    copies().setControlsVisible(false);
    EXPECT_FALSE(copies().closeMark(1)->isVisible());
    copies().setControlsVisible(true);
    EXPECT_TRUE(copies().closeMark(1)->isVisible());
}

// Multi-touch is asked of the host when the piece comes on the scene, and given back when it
// goes unless the scene keeps it.
TEST_F(ToolkitPlacedCopies, MultiTouchFollowsThePiece) {
    struct Case {
        bool release;
        std::vector<std::string> expected;
    };
    for (const Case& k : {Case{true, {"multitouchon", "multitouchoff"}}, Case{false, {"multitouchon"}}}) {
        SCOPED_TRACE(k.release);
        h.native().clearCalls();
        PlacedCopies::Options o = lunchBox();
        o.releaseMultiTouchOnExit = k.release;
        build(o);
        EXPECT_TRUE(eng::Director::get().touchDispatcher().isMultiTouch());
        stage->removeFromParent();
        h.frame();
        EXPECT_EQ(shelltest::methods(h), k.expected);
        EXPECT_EQ(eng::Director::get().touchDispatcher().isMultiTouch(), !k.release);
        eng::Director::get().touchDispatcher().setMultiTouch(false);
    }
}

// Limits or a band out of order give no piece.
TEST_F(ToolkitPlacedCopies, BadLimitsGiveNoPiece) {
    PlacedCopies::Options o = lunchBox();
    o.minScale = 2;
    o.maxScale = 1;
    shelltest::LogCapture log;
    EXPECT_FALSE(PlacedCopies::create(o));
    o = lunchBox();
    o.bandLow = NAN;
    EXPECT_FALSE(PlacedCopies::create(o));
    EXPECT_TRUE(log.hasPart("PlacedCopies"));
}

// A copy the scene keeps after the piece has gone: its close mark does nothing.
TEST_F(ToolkitPlacedCopies, CloseMarkOfACopyThatOutlivesThePieceDoesNothing) {
    build(lunchBox());
    eng::RefPtr<eng::Sprite> kept = copies().add("Tumb_Lolipop1.png", {449, 365});
    eng::Node* mark = copies().closeMark(1);
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->getChildrenCount(), 1u);
    eng::RefPtr<eng::MenuItemImage> button(dynamic_cast<eng::MenuItemImage*>(mark->getChildren()[0].get()));
    ASSERT_TRUE(button);
    stage->copies->removeFromParent();
    stage->copies = nullptr;
    h.audio()->clear();
    button->activate();
    EXPECT_EQ(kept->getPosition(), (eng::Vec2{449, 365}));
    EXPECT_TRUE(h.audio()->played().empty());
}
