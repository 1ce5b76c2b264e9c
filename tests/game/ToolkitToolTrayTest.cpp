#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/ToolTray.h"
#include "tests/game/ShellTestKit.h"

namespace {

// A scene layer that picks at touch begin, carries on move and sends back at the end, and drops
// the tool when it meets the target, as the treatment scenes do.
class TrayStage : public eng::Layer {
public:
    explicit TrayStage(const ToolTray::Options& options) {
        setTouchEnabled(true);
        tray = ToolTray::create(options);
        if (tray) addChild(tray.get());
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (!touches.empty()) picked = tray->pickAt(finger(touches));
    }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override {
        if (touches.empty() || !tray->carry(finger(touches))) return;
        if (target && tray->heldTouches(target.get())) {
            tray->drop();
            ++drops;
        }
    }
    void onTouchesEnded(const std::vector<eng::Touch*>&) override { tray->sendBack(); }
    eng::Vec2 finger(const std::vector<eng::Touch*>& touches) const { return convertToNodeSpace(touches[0]->getLocation()); }

    eng::RefPtr<ToolTray> tray;
    eng::RefPtr<eng::Node> target;
    int picked = 0;
    int drops = 0;
};

// 120 x 120 stand-in pictures.
constexpr char kPicture[] = "Tumb_Lolipop1.png";
constexpr char kHandPicture[] = "Tumb_Lolipop2.png";

struct ToolkitToolTray : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<TrayStage> stage;
    int hintsHidden = 0;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
    }
    void build(ToolTray::Options options) {
        eng::Layer* layer = h.runPlainScene();
        ASSERT_NE(layer, nullptr);
        options.hideHint = [this] { ++hintsHidden; };
        stage = eng::make<TrayStage>(options);
        ASSERT_TRUE(stage->tray);
        layer->addChild(stage.get());
        h.frame();
        h.audio()->clear();
    }
    eng::RefPtr<eng::Sprite> sprite(const char* picture, eng::Vec2 at, int z = 0) {
        eng::RefPtr<eng::Sprite> s = eng::Sprite::create(picture);
        EXPECT_GT(s->getContentSize().width, 100);
        s->setPosition(at);
        stage->addChild(s.get(), z);
        return s;
    }
    ToolTray& tray() { return *stage->tray; }
};

}  // namespace

// The treatment's tools: a touch on the resting tool picks it with the tap sound; the first
// move hides it and shows the tool in the hand at the finger plus its offset, with its arrow,
// and hides the hint; the end hides the hand and shows the resting tool where it rests.
TEST_F(ToolkitToolTray, RestingToolBecomesTheHandToolAndComesBackAtTheEnd) {
    build({});
    auto rest = sprite(kPicture, {300, 200});
    auto hand = sprite(kHandPicture, {10000, 10000});
    hand->setVisible(false);
    auto arrow = sprite(kPicture, {700, 500});
    arrow->setVisible(false);
    const int id = tray().add({rest, hand, {90, 0}, {arrow}, {}});
    ASSERT_EQ(id, 1);

    h.down({310, 210});
    h.frame();
    EXPECT_EQ(stage->picked, 1);
    EXPECT_EQ(tray().held(), 1);
    EXPECT_EQ(shelltest::timesPlayed(h, "tap button.mp3"), 1u);
    EXPECT_EQ(hintsHidden, 0);
    EXPECT_TRUE(rest->isVisible());

    h.move({400, 300});
    h.frame();
    EXPECT_FALSE(rest->isVisible());
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), (eng::Vec2{490, 300}));
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_GE(hintsHidden, 1);
    EXPECT_EQ(tray().carried(), hand.get());

    h.up({400, 300});
    h.frame();
    EXPECT_EQ(tray().held(), 0);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_TRUE(rest->isVisible());
    EXPECT_EQ(rest->getPosition(), (eng::Vec2{300, 200}));
    EXPECT_FALSE(arrow->isVisible());
}

// Hidden tools are not picked; of two under the finger the first added is; a touch on
// nothing picks nothing, and its moves and end change nothing.
TEST_F(ToolkitToolTray, PickTakesTheFirstVisibleToolUnderTheFinger) {
    build({});
    auto hidden = sprite(kPicture, {300, 200});
    hidden->setVisible(false);
    auto first = sprite(kPicture, {320, 200});
    auto second = sprite(kPicture, {340, 200});
    tray().add({hidden, nullptr, {}, {}, {}});
    tray().add({first, nullptr, {}, {}, {}});
    tray().add({second, nullptr, {}, {}, {}});
    EXPECT_EQ(tray().toolAt({330, 200}), 2);
    EXPECT_EQ(tray().toolAt({395, 200}), 3);
    EXPECT_EQ(tray().toolAt({600, 600}), 0);

    h.drag({600, 600}, {330, 200}, 0.2);
    EXPECT_EQ(stage->picked, 0);
    EXPECT_EQ(first->getPosition(), (eng::Vec2{320, 200}));
    EXPECT_TRUE(h.audio()->played().empty());
}

// Items of a table game: carried keeping the offset from where the finger took them, at z 50,
// with a bump; released, they travel home in the trip time and only then get their z back.
TEST_F(ToolkitToolTray, CarriedItemKeepsItsGripAndTravelsHome) {
    ToolTray::Options o;
    o.grip = ToolTray::Grip::WhereTouched;
    o.back = ToolTray::Back::Trip;
    o.tripTime = 1.0f;
    o.tripEase = true;
    o.carriedZ = 50;
    o.bumpScale = 1.1f;
    o.hintOff = ToolTray::HintOff::OnPick;
    build(o);
    auto cup = sprite(kPicture, {300, 200}, 7);
    tray().add({cup, nullptr, {}, {}, {}});

    h.down({320, 190});
    h.frame();
    EXPECT_EQ(cup->getLocalZOrder(), 50);
    EXPECT_EQ(hintsHidden, 1);
    h.advance(0.2);
    EXPECT_NEAR(cup->getScale(), 1.1f, 0.02);
    h.move({520, 400});
    h.frame();
    EXPECT_EQ(cup->getPosition(), (eng::Vec2{500, 410}));
    h.advance(0.3);
    EXPECT_FLOAT_EQ(cup->getScale(), 1);

    h.up({520, 400});
    h.frame();
    h.advance(0.1);
    EXPECT_NE(cup->getPosition(), (eng::Vec2{300, 200}));
    h.advance(0.5);
    EXPECT_EQ(cup->getLocalZOrder(), 50);
    h.advance(0.5);
    EXPECT_EQ(cup->getPosition(), (eng::Vec2{300, 200}));
    EXPECT_EQ(cup->getLocalZOrder(), 7);
}

// Picked again on its way home, the item stays in the finger and still gets its resting z-order
// back at the end.
TEST_F(ToolkitToolTray, PickedAgainOnItsWayHomeItFollowsTheFinger) {
    ToolTray::Options o;
    o.grip = ToolTray::Grip::WhereTouched;
    o.back = ToolTray::Back::Trip;
    o.tripTime = 1.0f;
    o.carriedZ = 50;
    build(o);
    auto cake = sprite(kPicture, {300, 200}, 3);
    tray().add({cake, nullptr, {}, {}, {}});
    h.drag({300, 200}, {600, 200}, 0.2);
    h.advance(0.5);
    const eng::Vec2 halfway = cake->getPosition();
    ASSERT_GT(halfway.x, 350);
    ASSERT_LT(halfway.x, 550);

    h.down(halfway);
    h.frame();
    ASSERT_EQ(stage->picked, 1);
    h.move(halfway + eng::Vec2{0, 100});
    h.frame();
    h.advance(1.0);
    EXPECT_EQ(cake->getPosition(), (halfway + eng::Vec2{0, 100}));
    h.up(halfway + eng::Vec2{0, 100});
    h.frame();
    h.advance(1.1);
    EXPECT_EQ(cake->getPosition(), (eng::Vec2{300, 200}));
    EXPECT_EQ(cake->getLocalZOrder(), 3);
}

// The desk's tools carry their state in their opacity: 255 ready, 254 in the hand; a tool is
// not ready again until its trip to its own home has ended.
TEST_F(ToolkitToolTray, HeldOpacityKeepsAToolFromBeingPickedUntilItIsHome) {
    ToolTray::Options o;
    o.back = ToolTray::Back::Trip;
    o.tripTime = 0.2f;
    o.readyOpacity = 255;
    o.heldOpacity = 254;
    o.grip = ToolTray::Grip::WhereTouched;
    build(o);
    auto shovel = sprite(kPicture, {500, 500});
    tray().add({shovel, nullptr, {}, {}, eng::Vec2{700, 600}});
    shovel->setOpacity(200);
    EXPECT_EQ(tray().pickAt({500, 500}), 0);
    shovel->setOpacity(255);

    h.down({500, 500});
    h.frame();
    EXPECT_EQ(shovel->getOpacity(), 254);
    h.move({520, 500});
    h.frame();
    h.up({520, 500});
    h.frame();
    EXPECT_EQ(tray().toolAt(shovel->getPosition()), 0);
    h.advance(0.25);
    EXPECT_EQ(shovel->getPosition(), (eng::Vec2{700, 600}));
    EXPECT_EQ(shovel->getOpacity(), 255);
    EXPECT_EQ(tray().toolAt({700, 600}), 1);
}

// A tool still shaking (running an action) is not taken when only idle tools may be.
TEST_F(ToolkitToolTray, IdleOnlySkipsABusyTool) {
    ToolTray::Options o;
    o.idleOnly = true;
    build(o);
    auto tool = sprite(kPicture, {500, 500});
    tray().add({tool, nullptr, {}, {}, {}});
    tool->runAction(eng::RotateTo::create(0.4f, 10).get());
    EXPECT_EQ(tray().pickAt({500, 500}), 0);
    h.advance(0.5);
    EXPECT_EQ(tray().pickAt({500, 500}), 1);
}

// A tool that meets its target leaves the hand there: the end sends nothing back. The target
// may lie in another, scaled layer: the boxes are compared in one space.
TEST_F(ToolkitToolTray, DropOnATargetInAnotherLayer) {
    build({});
    eng::RefPtr<eng::Layer> closeUp = eng::Layer::create();
    closeUp->setScale(0.5f);
    closeUp->setPosition(0, -100);
    stage->addChild(closeUp.get());
    eng::RefPtr<eng::Sprite> leg = eng::Sprite::create(kPicture);
    // At (800, 600) in the close-up: about (656, 384) on the stage, 60 x 60.
    leg->setPosition(800, 600);
    closeUp->addChild(leg.get());
    stage->target = leg;

    auto tool = sprite(kPicture, {200, 200});
    tray().add({tool, nullptr, {0, 0}, {}, {}});
    EXPECT_FALSE(tray().heldTouches(leg.get()));
    h.down({200, 200});
    h.frame();
    // Passing where the leg would be without the close-up's transform drops nothing.
    h.move({800, 600});
    h.frame();
    EXPECT_EQ(stage->drops, 0);
    h.move({600, 384});
    h.frame();
    EXPECT_EQ(stage->drops, 1);
    EXPECT_EQ(tray().held(), 0);
    h.up({600, 384});
    h.frame();
    EXPECT_EQ(tool->getPosition(), (eng::Vec2{600, 384}));
}

// Points covered by the carried tool, and the cases without a tool in the hand.
TEST_F(ToolkitToolTray, CoversAndEmptyHand) {
    build({});
    auto tool = sprite(kPicture, {200, 200});
    tray().add({tool, nullptr, {}, {}, {}});
    EXPECT_FALSE(tray().carry({300, 300}));
    EXPECT_FALSE(tray().heldCovers({200, 200}));
    tray().sendBack();
    tray().drop();
    EXPECT_EQ(tool->getPosition(), (eng::Vec2{200, 200}));
    ASSERT_TRUE(tray().take(1, {200, 200}));
    EXPECT_TRUE(tray().heldCovers({250, 250}));
    EXPECT_FALSE(tray().heldCovers({270, 200}));
}

TEST_F(ToolkitToolTray, BadInputIsRefused) {
    build({});
    shelltest::LogCapture log;
    EXPECT_EQ(tray().add({nullptr, nullptr, {}, {}, {}}), 0);
    EXPECT_FALSE(tray().take(3, {0, 0}));
    EXPECT_EQ(tray().rest(1), nullptr);
    ToolTray::Options o;
    o.tripTime = -1;
    EXPECT_FALSE(ToolTray::create(o));
    EXPECT_TRUE(log.hasPart("ToolTray"));
}
