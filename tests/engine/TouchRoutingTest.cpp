/*
 * Follows touches from the harness or the Director's queue through to menus and layers. A touch is
 * first offered to menus, topmost first, and a menu whose button is hit claims that finger until
 * it lifts; unclaimed touches go to the touch-enabled layers, topmost first. Recorder layers write
 * what they receive to one shared log, while button callbacks count fires, so a test can tell who
 * got a touch and in what order. Steps are followed by a frame before their effect is checked. The
 * last tests cover transitions, shutdown and buttons removed while held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// A layer that writes every touch call it gets as "NAME PHASE id id ...".
class Recorder : public Layer {
public:
    // The log is borrowed, not owned. Recorders in one test share it, which is what makes the
    // order between layers visible.
    Recorder(std::string name, Log* log) : name_(std::move(name)), log_(log) { setTouchEnabled(true); }
    static RefPtr<Recorder> create(const std::string& name, Log& log) { return make<Recorder>(name, &log); }

    void onTouchesBegan(const std::vector<Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { note("ended", t); }

    std::function<void()> onBegan;
    // Parallel lists with one entry per touch per call, whatever the phase: a call with two
    // fingers adds two entries, so an index counts touches and not calls.
    std::vector<Vec2> locations, previous, inView;

private:
    void note(const char* phase, const std::vector<Touch*>& ts) {
        std::string s = name_ + " " + phase;
        for (Touch* t : ts) {
            s += " " + std::to_string(t->getId());
            locations.push_back(t->getLocation());
            previous.push_back(t->getPreviousLocation());
            inView.push_back(t->getLocationInView());
        }
        // Written before onBegan runs, so a callback that changes the scene cannot alter or lose
        // the entry for its own touch.
        log_->push_back(s);
        // The phase is wrapped in a std::string because == on two char pointers would compare
        // addresses.
        if (std::string(phase) == "began" && onBegan) onBegan();
    }
    std::string name_;
    Log* log_;
};

// An 80 x 80 button picture made in memory, so menus need no asset files.
void addButtonPicture() {
    Image img;
    img.width = img.height = 80;
    img.pixels.assign(80 * 80, 0xFFFFFFFFu);
    // Stored under the name the menu items ask for, so their lookup finds this texture in the
    // cache. It needs a running Director, hence the call after launch().
    Director::get().textureCache().add("button.png", make<Texture>("button.png", std::move(img)));
}

// The harness is declared first, so it is destroyed last, after the fixture has released its
// scene.
struct Touches : ::testing::Test {
    Harness h{HarnessOptions{}};
    RefPtr<Scene> scene;
    Log log;
    int fires = 0;
    Node* lastSender = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        addButtonPicture();
        scene = Scene::create();
        Director::get().runWithScene(scene.get());
    }
    // Without a parent the layer goes straight into the scene. Among equal z the later layer is on
    // top, so the order of calls in a test matters.
    RefPtr<Recorder> layer(const std::string& name, Node* parent = nullptr, int z = 0) {
        auto l = Recorder::create(name, log);
        (parent ? parent : scene.get())->addChild(l.get(), z);
        return l;
    }
    // A menu holding one button centred on `at` (it covers at +/- 40).
    RefPtr<Menu> menu(Node* parent, Vec2 at, MenuItemImage** itemOut = nullptr) {
        // The callback writes to the fixture, so the counts cover whichever button fires;
        // lastSender tells them apart.
        auto item = MenuItemImage::create("button.png", "", [this](Node* sender) {
            ++fires;
            lastSender = sender;
        });
        item->setPosition(at);
        auto m = Menu::create(item.get());
        parent->addChild(m.get());
        // A plain pointer that takes no reference: it is valid while the menu, which holds the
        // item as its child, is alive.
        if (itemOut) *itemOut = item.get();
        return m;
    }
    // Sends several fingers in one call, which down, move and up are not used for here. The points
    // come in as design points and are converted in place, because the queue takes view
    // coordinates. The frame at the end delivers them.
    void touches(TouchPhase phase, std::vector<TouchPoint> pts) {
        for (auto& p : pts) p.view = Director::get().convertToUI(p.view);
        Director::get().queueTouches(phase, std::move(pts));
        h.frame();
    }
};

}  // namespace

TEST_F(Touches, MenusComeFirstAndKeepWhatTheyClaim) {
    auto below = layer("below");
    MenuItemImage* item = nullptr;
    menu(below.get(), {100, 100}, &item);
    auto above = layer("above");  // drawn over the menu, still offered the touch after it

    h.down({100, 100});
    h.frame();
    EXPECT_TRUE(item->isSelected());
    // The button covers 60 to 140 on both axes, so the finger moves but stays on it and the lift
    // still fires.
    h.move({120, 90});
    h.frame();
    h.up({120, 90});
    h.frame();
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(item->isSelected());
    // Neither layer saw the claimed finger, not even `above`, which is drawn over the menu.
    EXPECT_TRUE(log.empty());

    // Far from the button, so no menu claims it and both layers get it, the upper one first.
    h.tap({500, 500});
    EXPECT_EQ(log, (Log{"above began 0", "below began 0", "above ended 0", "below ended 0"}));
    EXPECT_EQ(fires, 1);
}

TEST_F(Touches, AHeldButtonShowsItsPressedPictureIfItHasOne) {
    auto l = layer("layer");
    auto both = MenuItemImage::create("button.png", "button.png", [](Node*) {});
    both->setPosition(100, 100);
    // The empty second name means no pressed picture; this item shares the menu with one that has
    // it, so the two can be compared.
    auto plain = MenuItemImage::create("button.png", "", [](Node*) {});
    plain->setPosition(300, 100);
    auto m = Menu::create(both.get());
    m->addChild(plain.get());
    l->addChild(m.get());
    h.down({100, 100});
    h.frame();
    EXPECT_FALSE(both->getNormalImage()->isVisible());
    EXPECT_TRUE(both->getSelectedImage()->isVisible());
    h.up({100, 100});
    h.frame();
    EXPECT_TRUE(both->getNormalImage()->isVisible());
    EXPECT_FALSE(both->getSelectedImage()->isVisible());
    h.down({300, 100});
    h.frame();
    EXPECT_TRUE(plain->isSelected());
    EXPECT_TRUE(plain->getNormalImage()->isVisible());  // no pressed picture: the normal one stays
    h.up({300, 100});
    h.frame();
}

TEST_F(Touches, AnItemFiresAtTheEndOnlyIfTheFingerIsStillOnIt) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 end;
        int fires;
    };
    // With the button at 100 and a half-size of 40, the far edge is 140. It counts as inside, so
    // lifting at 140 fires and at 140.5 does not. Where the finger went in between does not
    // matter, just where it lifts.
    const Case cases[] = {
        {"lifted off the button", {{300, 300}}, {300, 300}, 0},
        {"slid off and back", {{300, 300}, {110, 110}}, {110, 110}, 1},
        {"lifted on the edge", {}, {140, 140}, 1},
        {"lifted just outside", {}, {140.5f, 100}, 0},
    };
    auto l = layer("layer");
    MenuItemImage* item = nullptr;
    menu(l.get(), {100, 100}, &item);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fires = 0;
        h.down({100, 100});
        h.frame();
        for (Vec2 p : c.moves) {
            h.move(p);
            h.frame();
        }
        h.up(c.end);
        h.frame();
        EXPECT_EQ(fires, c.fires);
        // Holds for lifts that fire and lifts that do not: the pressed state is cleared either
        // way.
        EXPECT_FALSE(item->isSelected());
    }
    // The claimed finger never reached the layer, not even when it wandered off the button.
    EXPECT_TRUE(log.empty());
}

TEST_F(Touches, MenusThatCannotClaimLeaveTheTouchToTheLayers) {
    struct Case {
        const char* name;
        // Makes one change that should stop the claim. Each case gets all three nodes, as the
        // cause may sit on the item, the menu or an ancestor.
        std::function<void(Node* holder, Menu* menu, MenuItemImage* item)> spoil;
    };
    // The scale 0 cases matter because such a node covers no area and its transform cannot be
    // inverted to map a touch into it.
    const Case cases[] = {
        {"hidden ancestor", [](Node* holder, Menu*, MenuItemImage*) { holder->setVisible(false); }},
        {"hidden menu", [](Node*, Menu* m, MenuItemImage*) { m->setVisible(false); }},
        {"disabled menu", [](Node*, Menu* m, MenuItemImage*) { m->setEnabled(false); }},
        {"menu touch off", [](Node*, Menu* m, MenuItemImage*) { m->setTouchEnabled(false); }},
        {"disabled item", [](Node*, Menu*, MenuItemImage* i) { i->setEnabled(false); }},
        {"hidden item", [](Node*, Menu*, MenuItemImage* i) { i->setVisible(false); }},
        {"item at scale 0", [](Node*, Menu*, MenuItemImage* i) { i->setScale(0); }},
        {"item at x scale 0", [](Node*, Menu*, MenuItemImage* i) { i->setScaleX(0); }},
        {"holder at scale 0", [](Node* holder, Menu*, MenuItemImage*) { holder->setScale(0); }},
    };
    auto l = layer("layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        fires = 0;
        // The menu sits in a holder at its own position, as close marks sit in their sprite.
        auto holder = Node::create();
        holder->setPosition(100, 100);
        l->addChild(holder.get());
        MenuItemImage* item = nullptr;
        // The button sits at the holder's origin, so its centre is at 100, 100 in the scene, where
        // the tap lands.
        auto m = menu(holder.get(), {0, 0}, &item);
        c.spoil(holder.get(), m.get(), item);
        h.tap({100, 100});
        EXPECT_EQ(fires, 0);
        // The layer gets both phases, so a menu that cannot claim does not swallow the touch
        // either.
        EXPECT_EQ(log, (Log{"layer began 0", "layer ended 0"}));
        // Takes this case's menu away so that it cannot play a part in the next case or in the
        // unspoiled check at the end.
        holder->removeFromParent();
    }
    // The same set-up unspoiled does claim: the cases above fail for their own reason.
    auto holder = Node::create();
    holder->setPosition(100, 100);
    l->addChild(holder.get());
    menu(holder.get(), {0, 0});
    log.clear();
    h.tap({100, 100});
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Touches, TheTopmostMenuClaimsFirst) {
    auto l = layer("layer");
    MenuItemImage *first = nullptr, *second = nullptr;
    // The buttons cover x from 160 to 240 and from 170 to 250, so a tap at 205 hits both and the
    // stacking order alone decides.
    auto m1 = menu(l.get(), {200, 200}, &first);
    auto m2 = menu(l.get(), {210, 200}, &second);
    h.tap({205, 200});
    EXPECT_EQ(lastSender, second);
    // With equal z the menu added later was on top; z 5 lifts the first one over it.
    l->reorderChild(m1.get(), 5);
    h.tap({205, 200});
    EXPECT_EQ(lastSender, first);
    EXPECT_EQ(fires, 2);
}

TEST_F(Touches, EveryLayerGetsTheUnclaimedTouchesTopmostFirst) {
    auto l1 = layer("l1");
    auto bottom = layer("bottom", nullptr, -1);
    auto l2 = layer("l2");
    auto hidden = layer("hidden", nullptr, 2);
    hidden->setVisible(false);  // hidden layers still take touches
    layer("l1-over", l1.get());
    layer("l1-under", l1.get(), -1);
    auto off = layer("off");
    off->setTouchEnabled(false);
    h.tap({10, 10});
    // The reverse of drawing order. z 2 comes first and z -1 last; at z 0, l2 was added after l1
    // and precedes it. Within l1, the child at z 0 is drawn over its parent and gets the touch
    // before it, the child at z -1 after it. `off` is absent because it is switched off.
    EXPECT_EQ(log, (Log{"hidden began 0", "l2 began 0", "l1-over began 0", "l1 began 0", "l1-under began 0",
                        "bottom began 0", "hidden ended 0", "l2 ended 0", "l1-over ended 0", "l1 ended 0",
                        "l1-under ended 0", "bottom ended 0"}));
}

TEST_F(Touches, ALayerRemovedByAnEarlierHandlerGetsNothingMore) {
    auto under = layer("under");
    auto top = layer("top");
    // `under` is next in line for this same touch, so the list of receivers changes while it is
    // being worked through. The test's RefPtr keeps the layer alive; being out of the scene is
    // what stops delivery.
    top->onBegan = [&] { under->removeFromParent(); };
    h.tap({10, 10});
    EXPECT_EQ(log, (Log{"top began 0", "top ended 0"}));
}

TEST_F(Touches, SwitchingALayerOnOrOffMidTouch) {
    auto a = layer("a");
    auto b = layer("b");
    b->setTouchEnabled(false);
    h.down({10, 10});
    h.frame();
    b->setTouchEnabled(true);
    a->setTouchEnabled(false);
    // Switching off a layer that is already off must change nothing, so the call is repeated.
    a->setTouchEnabled(false);
    h.move({20, 20});
    h.frame();
    h.up({20, 20});
    h.frame();
    // Whether a layer is enabled is looked at for each phase: `a` misses the end of a touch it saw
    // begin, and `b` gets a move and an end without a begin. A layer switched on mid-touch has to
    // cope with that.
    EXPECT_EQ(log, (Log{"a began 0", "b moved 0", "b ended 0"}));
}

TEST_F(Touches, WithoutMultiTouchOnlyTheFirstFingerIsDelivered) {
    auto l = layer("l");
    touches(TouchPhase::Began, {{0, {10, 10}}});
    touches(TouchPhase::Began, {{1, {50, 50}}});
    // One queued set holds both fingers, but the layer is given finger 0 alone.
    touches(TouchPhase::Moved, {{0, {12, 12}}, {1, {52, 52}}});
    touches(TouchPhase::Ended, {{0, {12, 12}}});
    // The second finger stays ignored until it lifts, even once the first is gone.
    touches(TouchPhase::Moved, {{1, {54, 54}}});
    touches(TouchPhase::Ended, {{1, {54, 54}}});
    // After lifting, finger 1 starts a fresh touch with no other finger down and is delivered
    // under its own id: being first down counts, not having id 0.
    touches(TouchPhase::Began, {{1, {60, 60}}});
    touches(TouchPhase::Ended, {{1, {60, 60}}});
    EXPECT_EQ(log, (Log{"l began 0", "l moved 0", "l ended 0", "l began 1", "l ended 1"}));
}

TEST_F(Touches, WithMultiTouchAllFingersArriveInAStableOrder) {
    Director::get().touchDispatcher().setMultiTouch(true);
    auto l = layer("l");
    touches(TouchPhase::Began, {{1, {50, 50}}});
    touches(TouchPhase::Began, {{0, {10, 10}}});
    // The two move sets list the fingers in opposite order, yet both are delivered as 0 then 1, as
    // is the end. The begins keep the order in which they happened, since they came in separate
    // frames.
    touches(TouchPhase::Moved, {{1, {52, 52}}, {0, {12, 12}}});
    touches(TouchPhase::Moved, {{0, {14, 14}}, {1, {54, 54}}});
    touches(TouchPhase::Ended, {{1, {54, 54}}, {0, {14, 14}}});
    EXPECT_EQ(log, (Log{"l began 1", "l began 0", "l moved 0 1", "l moved 0 1", "l ended 0 1"}));
    // Per touch: the location and the previous point of that same finger.
    ASSERT_EQ(l->locations.size(), 8u);
    // Entries 0 and 1 are the two begins, so 2 and 3 are the first move, finger 0 before finger 1,
    // and 5 is finger 1 in the second move.
    EXPECT_EQ(l->locations[2], Vec2(12, 12));
    EXPECT_EQ(l->previous[2], Vec2(10, 10));
    EXPECT_EQ(l->locations[3], Vec2(52, 52));
    EXPECT_EQ(l->previous[3], Vec2(50, 50));
    EXPECT_EQ(l->previous[5], Vec2(52, 52));
}

// A host that reports the same finger going down twice must not leave that finger stuck: the
// repeat is dropped and the finger's own end still arrives.
TEST_F(Touches, ARepeatedBeginForAFingerAlreadyDownIsDropped) {
    auto l = layer("l");
    touches(TouchPhase::Began, {{0, {10, 10}}});
    touches(TouchPhase::Began, {{0, {30, 30}}});
    touches(TouchPhase::Moved, {{0, {12, 12}}});
    touches(TouchPhase::Ended, {{0, {12, 12}}});
    h.tap({40, 40});
    EXPECT_EQ(log, (Log{"l began 0", "l moved 0", "l ended 0", "l began 0", "l ended 0"}));
    // Zero also shows that the dropped begin left no second record of the finger behind.
    EXPECT_EQ(Director::get().touchDispatcher().activeCount(), 0u);
}

TEST_F(Touches, APinchSendsBothFingersInEveryMoveSet) {
    Director::get().touchDispatcher().setMultiTouch(true);
    auto l = layer("l");
    // 2.0 / 60 seconds is two frames at 60 a second, hence two move lines. The fingers go down in
    // separate calls but lift in one.
    h.pinch({100, 100}, {200, 200}, {50, 50}, {250, 250}, 2.0 / 60);
    EXPECT_EQ(log, (Log{"l began 0", "l began 1", "l moved 0 1", "l moved 0 1", "l ended 0 1"}));
}

TEST(TouchLocations, ArriveInDesignPointsWhateverTheWindowSize) {
    HarnessOptions o;
    o.window = {512, 300};  // not the design aspect: exact fit stretches each axis on its own
    Harness h(o);
    ASSERT_TRUE(h.launch());
    auto scene = Scene::create();
    Log log;
    auto l = Recorder::create("l", log);
    scene->addChild(l.get());
    Director::get().runWithScene(scene.get());
    // The harness takes design points, so these numbers do not depend on the window.
    h.down({256, 192});
    h.frame();
    h.move({512, 576});
    h.frame();
    h.move({512, 576});  // a move of zero length is still a move
    h.frame();
    ASSERT_EQ(l->locations.size(), 3u);
    EXPECT_NEAR(l->locations[0].x, 256, 1e-3);
    EXPECT_NEAR(l->locations[0].y, 192, 1e-3);
    // The figures follow from a design size of 1024 x 768 stretched to 512 x 300: x is 256 * 512 /
    // 1024 = 128, and y is 192 * 300 / 768 = 75 from the bottom, which is 225 from the top.
    EXPECT_NEAR(l->inView[0].x, 128, 1e-3);  // window pixels, y down
    EXPECT_NEAR(l->inView[0].y, 225, 1e-3);
    EXPECT_NEAR(l->previous[1].x, 256, 1e-3);  // the first move's previous point is the begin point
    EXPECT_NEAR(l->previous[1].y, 192, 1e-3);
    EXPECT_NEAR(l->locations[1].y, 576, 1e-3);
    EXPECT_NEAR(l->previous[2].y, 576, 1e-3);
}

TEST_F(Touches, NothingIsDeliveredDuringATransition) {
    auto oldLayer = layer("old");
    auto next = Scene::create();
    auto newLayer = Recorder::create("new", log);
    next->addChild(newLayer.get());
    menu(newLayer.get(), {100, 100});
    Director::get().replaceScene(Transition::roundFade(1, next.get()).get());
    // One frame lets the transition become the running scene before the check below.
    h.frame();
    ASSERT_TRUE(Director::get().isInTransition());
    // One tap on the new scene's button and one beside it, so both the menu path and the layer
    // path are tried during the transition.
    h.tap({100, 100});
    h.tap({500, 500});
    h.down({500, 500});  // goes down during the transition and lifts after it
    h.advance(1);
    ASSERT_FALSE(Director::get().isInTransition());
    // This finger's begin was not delivered, so its move and end must not reach the new layer as a
    // touch without a start.
    h.move({510, 500});
    h.frame();
    h.up({510, 500});
    h.frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fires, 0);
    // Fresh touches work again after the transition, both on the layer and on the button.
    h.tap({500, 500});
    EXPECT_EQ(log, (Log{"new began 0", "new ended 0"}));
    h.tap({100, 100});
    EXPECT_EQ(fires, 1);
}

// The dispatcher holds the menu that claimed a finger; ending the app with the finger still
// down must release it while the rest of the engine is still there.
TEST(TouchTeardown, EndingWithAFingerOnAButtonIsSafe) {
    // Declared outside the block so that it outlives the harness, whose shutdown might still run
    // the button's callback.
    bool fired = false;
    {
        // Declared first in the block, so the item, layer and scene references below are released
        // before the harness shuts down, leaving the engine with the last holds on them.
        Harness h{HarnessOptions{}};
        ASSERT_TRUE(h.launch());
        addButtonPicture();
        auto scene = Scene::create();
        auto l = Layer::create();
        // Has the layer take part in key handling too, so that shutdown happens with both a held
        // finger and a keypad layer.
        l->setKeypadEnabled(true);
        scene->addChild(l.get());
        auto item = MenuItemImage::create("button.png", "", [&](Node*) { fired = true; });
        item->setPosition(100, 100);
        l->addChild(Menu::create(item.get()).get());
        Director::get().runWithScene(scene.get());
        h.down({100, 100});
        h.frame();
        ASSERT_TRUE(item->isSelected());
    }
    EXPECT_FALSE(fired);
    // The Director goes away with the harness, so no state is carried into the next test.
    EXPECT_FALSE(Director::exists());
}

// A popup taken off the screen (and freed) while a finger holds one of its buttons: the
// button's action would run for an owner that is gone, so lifting the finger presses nothing.
TEST_F(Touches, AButtonTakenOffTheScreenWhileHeldDoesNotFire) {
    struct Case {
        const char* what;
        // False takes the whole popup out; true takes the menu out of a popup that stays in the
        // scene.
        bool removeMenuOnly;
    };
    for (const Case c : {Case{"its popup removed", false}, Case{"its menu removed", true}}) {
        fires = 0;
        RefPtr<Recorder> popup = layer("popup");
        MenuItemImage* item = nullptr;
        RefPtr<Menu> m = menu(popup.get(), {100, 100}, &item);
        h.down({100, 100});
        h.frame();
        ASSERT_TRUE(item->isSelected()) << c.what;
        if (c.removeMenuOnly) m->removeFromParent();
        else popup->removeFromParent();
        // Drops the test's own references, so that the test does not keep alive what it removed.
        // From here on `item` may point to a freed object and must not be used.
        m = nullptr;
        popup = nullptr;
        h.up({100, 100});
        h.frame();
        EXPECT_EQ(fires, 0) << c.what;
    }
}
