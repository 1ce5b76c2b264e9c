#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

class KeyLayer : public Layer {
public:
    KeyLayer(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    static RefPtr<KeyLayer> create(const std::string& name, Log& log) { return make<KeyLayer>(name, &log); }
    void onKeyBackClicked() override {
        log_->push_back(name_);
        if (onBack) onBack();
    }
    std::function<void()> onBack;

private:
    std::string name_;
    Log* log_;
};

struct BackKey : ::testing::Test {
    Harness h{HarnessOptions{}};
    RefPtr<Scene> scene;
    Log log;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        scene = Scene::create();
        Director::get().runWithScene(scene.get());
    }
    RefPtr<KeyLayer> layer(const std::string& name, Node* parent = nullptr) {
        auto l = KeyLayer::create(name, log);
        (parent ? parent : scene.get())->addChild(l.get());
        return l;
    }
};

}  // namespace

TEST_F(BackKey, EveryEnabledHandlerGetsThePressInTheOrderItsKeyWasSwitchedOn) {
    auto a = layer("a");
    auto b = layer("b");
    auto c = layer("c");
    auto d = layer("d");  // never switched on
    c->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"c", "a", "b"}));

    // Switching on again changes nothing; off and on again moves a handler to the end.
    log.clear();
    c->setKeypadEnabled(true);
    a->setKeypadEnabled(false);
    a->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"c", "b", "a"}));
}

// An enclosing layer's handler runs before those of the layers inside it, whichever key came on
// first, so a level sees its popup still open on the press that closes it.
TEST_F(BackKey, AnEnclosingLayerIsCalledBeforeTheLayersInsideIt) {
    auto level = layer("level");
    level->setKeypadEnabled(true);
    auto popup = KeyLayer::create("popup", log);
    popup->setKeypadEnabled(true);  // switched on while being built: counts from when it enters
    h.advance(1);
    level->addChild(popup.get());
    h.back();
    EXPECT_EQ(log, (Log{"level", "popup"}));

    log.clear();
    popup->removeFromParent();
    level->setKeypadEnabled(false);
    level->addChild(popup.get());
    h.advance(1);
    level->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"level", "popup"}));
}

// Depth decides only between a layer and the layers it encloses; unrelated layers keep the order
// their keys came on, and a chain switched on inside out still runs outside in.
TEST_F(BackKey, DepthOrdersOnlyEnclosingLayers) {
    auto outer = layer("outer");
    auto middle = layer("middle", outer.get());
    auto inner = layer("inner", middle.get());
    auto other = layer("other");
    auto holder = Node::create();  // a plain node between two handlers changes nothing
    inner->addChild(holder.get());
    auto innermost = layer("innermost", holder.get());
    other->setKeypadEnabled(true);
    innermost->setKeypadEnabled(true);
    inner->setKeypadEnabled(true);
    middle->setKeypadEnabled(true);
    outer->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"other", "outer", "middle", "inner", "innermost"}));

    // Siblings inside one layer keep their own switch-on order after their parent.
    log.clear();
    scene->removeAllChildren();
    auto parent = layer("parent");
    auto second = layer("second", parent.get());
    auto first = layer("first", parent.get());
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    parent->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"parent", "first", "second"}));
}

TEST_F(BackKey, AHandlerClosedByAnEarlierOneInTheSamePressIsNotCalled) {
    struct Case {
        const char* name;
        std::function<void(KeyLayer* closing)> close;
    };
    const Case cases[] = {
        {"removed", [](KeyLayer* l) { l->removeFromParent(); }},
        {"key switched off", [](KeyLayer* l) { l->setKeypadEnabled(false); }},
        {"its holder removed", [](KeyLayer* l) { l->getParent()->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto first = layer("first");
        auto holder = Node::create();
        scene->addChild(holder.get());
        auto second = layer("second", holder.get());
        auto third = layer("third");
        first->setKeypadEnabled(true);
        second->setKeypadEnabled(true);
        third->setKeypadEnabled(true);
        first->onBack = [&] { c.close(second.get()); };
        h.back();
        EXPECT_EQ(log, (Log{"first", "third"}));
        scene->removeAllChildren();
    }
}

TEST_F(BackKey, AHandlerOpenedDuringAPressWaitsForTheNextOne) {
    auto a = layer("a");
    a->setKeypadEnabled(true);
    RefPtr<KeyLayer> popup;
    a->onBack = [&] {
        if (popup) return;
        popup = KeyLayer::create("popup", log);
        popup->setKeypadEnabled(true);
        scene->addChild(popup.get());
    };
    h.back();
    EXPECT_EQ(log, (Log{"a"}));
    h.back();
    EXPECT_EQ(log, (Log{"a", "a", "popup"}));
}

TEST_F(BackKey, HiddenLayersStillGetTheKey) {
    auto a = layer("a");
    a->setVisible(false);
    a->setKeypadEnabled(true);
    h.back();
    EXPECT_EQ(log, (Log{"a"}));
}

TEST_F(BackKey, NothingDuringATransitionThenOnlyTheNewScene) {
    auto oldLayer = layer("old");
    oldLayer->setKeypadEnabled(true);
    auto next = Scene::create();
    auto newLayer = KeyLayer::create("new", log);
    newLayer->setKeypadEnabled(true);
    next->addChild(newLayer.get());
    Director::get().replaceScene(Transition::fade(1, next.get()).get());
    h.frame();
    ASSERT_TRUE(Director::get().isInTransition());
    h.back();
    h.advance(0.5);
    h.back();
    EXPECT_TRUE(log.empty());
    h.advance(0.5);
    ASSERT_FALSE(Director::get().isInTransition());
    h.back();
    EXPECT_EQ(log, (Log{"new"}));
}
