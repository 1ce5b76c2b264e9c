#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Counts stop() calls, as a sound-playing action would stop its sound.
class StopCounter : public ActionInterval {
public:
    StopCounter(double d, int* stops) : ActionInterval(d), stops_(stops) {}
    void stop() override {
        ++*stops_;
        ActionInterval::stop();
    }
    RefPtr<Action> clone() const override { return make<StopCounter>(duration_, stops_); }

private:
    int* stops_;
};

// A scene's main layer that notes every touch, key and timer it gets.
class Room : public Layer {
public:
    Room(std::string name, Log* log) : name_(std::move(name)), log_(log) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void onTouchesBegan(const std::vector<Touch*>&) override { log_->push_back(name_ + " touch"); }
    void onKeyBackClicked() override { log_->push_back(name_ + " back"); }
    void note(const std::string& what) { log_->push_back(name_ + " " + what); }

private:
    std::string name_;
    Log* log_;
};

struct Built {
    RefPtr<Scene> scene;
    RefPtr<Room> room;
    RefPtr<Node> mover;
    int stops = 0;
};

struct SceneStack : ::testing::Test {
    // Declared before the harness: tearing the harness down cleans up the scenes still on the
    // stack, and their actions' stop() counts into these.
    Log log;
    Built level, book, other;
    Harness h{HarnessOptions{}};

    void SetUp() override { ASSERT_TRUE(h.launch()); }

    // A scene with a room, a 2 s timer on it and a 2 s move on one of its nodes.
    void build(Built& b, const std::string& name) {
        b.scene = Scene::create();
        b.room = make<Room>(name, &log);
        b.scene->addChild(b.room.get());
        b.mover = Node::create();
        b.room->addChild(b.mover.get());
        Room* room = b.room.get();
        b.room->scheduleOnce("timer", [room](float) { room->note("timer"); }, 2);
        b.mover->runAction(MoveBy::create(2, {120, 0}).get());
        b.mover->runAction(make<StopCounter>(100, &b.stops).get());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.frame();
    }
    static Director& d() { return Director::get(); }
};

}  // namespace

TEST_F(SceneStack, ThePausedSceneGetsNothingAndResumesExactlyWhereItStood) {
    build(level, "level");
    d().runWithScene(level.scene.get());
    frames(60);
    build(book, "book");
    d().pushScene(book.scene.get());
    h.frame();  // the level runs this frame, then the book goes on top
    ASSERT_EQ(d().getRunningScene(), book.scene.get());
    const float stoodAt = level.mover->getPositionX();
    EXPECT_NEAR(stoodAt, 120 * 61 / 120.0, 1e-2);

    h.tap({10, 10});
    h.back();
    h.advance(3);
    EXPECT_EQ(log, (Log{"book touch", "book back", "book timer"}));
    EXPECT_EQ(level.mover->getPositionX(), stoodAt);

    log.clear();
    d().popScene();
    h.frame();
    ASSERT_EQ(d().getRunningScene(), level.scene.get());
    EXPECT_EQ(book.stops, 1);
    EXPECT_FALSE(book.room->isScheduled("timer"));
    // 61 of the level's 120 timer frames had passed before the push.
    frames(58);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(level.mover->getPositionX(), 120);
    h.frame();
    EXPECT_EQ(log, (Log{"level timer"}));
    EXPECT_NEAR(level.mover->getPositionX(), 120, 1e-3);

    log.clear();
    h.tap({10, 10});
    h.back();
    EXPECT_EQ(log, (Log{"level touch", "level back"}));
}

// At pop the paused scene's handlers register again as its layers come back, so the order of
// their first switching on is gone: they are called in the order they re-entered.
TEST_F(SceneStack, AfterPopTheBackKeyHandlersRegisterAgainAsTheirLayersReturn) {
    build(level, "level");
    auto popup = make<Room>("popup", &log);
    level.scene->addChild(popup.get());
    level.room->setKeypadEnabled(false);
    d().runWithScene(level.scene.get());
    level.room->setKeypadEnabled(true);  // the popup was switched on first (at build)
    h.back();
    EXPECT_EQ(log, (Log{"popup back", "level back"}));
    build(book, "book");
    d().pushScene(book.scene.get());
    h.frame();
    d().popScene();
    h.frame();
    log.clear();
    h.back();
    EXPECT_EQ(log, (Log{"level back", "popup back"}));
}

TEST_F(SceneStack, ReplaceWhileStackedReplacesOnlyTheTop) {
    build(level, "level");
    d().runWithScene(level.scene.get());
    build(book, "book");
    d().pushScene(book.scene.get());
    h.frame();
    build(other, "other");
    d().replaceScene(other.scene.get());
    h.frame();
    EXPECT_EQ(d().sceneStackSize(), 2u);
    EXPECT_EQ(d().getRunningScene(), other.scene.get());
    EXPECT_EQ(book.stops, 1);
    EXPECT_EQ(book.mover->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(book.room->isScheduled("timer"));
    EXPECT_EQ(level.stops, 0);

    h.advance(2.1);  // the level still lies paused under the new top
    EXPECT_EQ(log, (Log{"other timer"}));
    d().popScene();
    h.frame();
    EXPECT_EQ(d().getRunningScene(), level.scene.get());
    EXPECT_EQ(other.stops, 1);
    h.advance(2);
    EXPECT_EQ(log, (Log{"other timer", "level timer"}));
}

TEST_F(SceneStack, DroppingTheScenesUnderWaitsForTheTransitionThenCleansThemUp) {
    build(level, "level");
    d().runWithScene(level.scene.get());
    build(book, "book");
    d().pushScene(book.scene.get());
    h.frame();
    build(other, "other");
    d().replaceScene(Transition::roundFade(1, other.scene.get()).get());
    d().dropScenesUnderRunning();
    h.advance(0.5);
    // Mid-fade: the paused level is still there, untouched.
    ASSERT_TRUE(d().isInTransition());
    EXPECT_EQ(d().sceneStackSize(), 2u);
    EXPECT_EQ(level.stops, 0);
    h.advance(0.6);
    ASSERT_FALSE(d().isInTransition());
    EXPECT_EQ(d().getRunningScene(), other.scene.get());
    EXPECT_EQ(d().sceneStackSize(), 1u);
    EXPECT_EQ(level.stops, 1);
    EXPECT_EQ(level.mover->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(level.room->isScheduled("timer"));
    // Nothing is left to pop back to.
    d().popScene();
    h.frame();
    EXPECT_EQ(d().getRunningScene(), other.scene.get());
    h.advance(2.5);
    EXPECT_EQ(log, (Log{"other timer"}));
}

TEST_F(SceneStack, DroppingWithNothingUnderChangesNothing) {
    build(level, "level");
    d().runWithScene(level.scene.get());
    d().dropScenesUnderRunning();
    h.frame();
    EXPECT_EQ(d().sceneStackSize(), 1u);
    EXPECT_EQ(d().getRunningScene(), level.scene.get());
    EXPECT_EQ(level.stops, 0);
}

TEST_F(SceneStack, AReplacedSceneIsCleanedUpAtTheNextFrame) {
    build(level, "first");
    d().runWithScene(level.scene.get());
    level.room->runAction(RepeatForever::create(RotateBy::create(1, 90).get()).get());
    frames(10);
    build(book, "second");
    d().replaceScene(book.scene.get());
    EXPECT_EQ(d().getRunningScene(), level.scene.get());  // not inside the call
    h.frame();
    EXPECT_EQ(d().getRunningScene(), book.scene.get());
    EXPECT_EQ(d().sceneStackSize(), 1u);
    EXPECT_EQ(level.stops, 1);
    EXPECT_EQ(level.room->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(level.mover->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(level.room->isScheduled("timer"));
    h.back();
    h.advance(2.5);
    EXPECT_EQ(log, (Log{"second back", "second timer"}));
}

TEST_F(SceneStack, ATransitionKeepsTheOldSceneGoingUntilItEnds) {
    build(level, "first");
    d().runWithScene(level.scene.get());
    h.advance(1.5);
    build(book, "second");
    d().replaceScene(Transition::roundFade(1, book.scene.get()).get());
    h.frame();
    ASSERT_TRUE(d().isInTransition());
    // The running scene is the transition itself: looking up a scene's layer finds nothing.
    EXPECT_NE(d().getRunningScene(), book.scene.get());
    book.scene->addChild(Layer::create().get(), 0, 121314);
    EXPECT_EQ(d().getRunningScene()->getChildByTag(121314), nullptr);
    h.advance(0.6);  // the old scene's timer comes due in here
    EXPECT_EQ(log, (Log{"first timer"}));
    EXPECT_EQ(level.stops, 0);
    EXPECT_GT(book.mover->getPositionX(), 0);  // the new scene runs as well
    h.advance(0.4);
    ASSERT_FALSE(d().isInTransition());
    EXPECT_EQ(d().getRunningScene(), book.scene.get());
    EXPECT_NE(d().getRunningScene()->getChildByTag(121314), nullptr);
    EXPECT_EQ(level.stops, 1);
    EXPECT_EQ(book.stops, 0);
}

TEST_F(SceneStack, BadChangesAreLoggedAndChangeNothing) {
    std::vector<std::string> lines;
    log::setSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    build(level, "only");
    d().runWithScene(level.scene.get());
    d().popScene();
    d().replaceScene(nullptr);
    d().pushScene(nullptr);
    h.frame();
    log::setSink(nullptr);
    EXPECT_EQ(d().getRunningScene(), level.scene.get());
    EXPECT_EQ(d().sceneStackSize(), 1u);
    EXPECT_EQ(level.stops, 0);
    auto logged = [&](const std::string& part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("popScene"));
    EXPECT_TRUE(logged("replaceScene"));
    EXPECT_TRUE(logged("pushScene"));
    h.advance(2);
    EXPECT_EQ(log, (Log{"only timer"}));
}
