#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace eng;

// An owning pointer never turns into a raw one by itself, and never narrows to a subclass.
static_assert(!std::is_convertible_v<RefPtr<Sprite>, Sprite*>);
static_assert(!std::is_convertible_v<RefPtr<Sprite>, Node*>);
static_assert(!std::is_convertible_v<RefPtr<Node>, RefPtr<Sprite>>);
static_assert(std::is_convertible_v<RefPtr<Sprite>, RefPtr<Node>>);
static_assert(!std::is_convertible_v<WeakPtr<Sprite>, Sprite*>);
static_assert(!std::is_convertible_v<WeakPtr<Node>, WeakPtr<Sprite>>);

namespace {

// Runs a probe while it comes apart, to see what links to it read by then.
class Probe : public Node {
public:
    explicit Probe(std::function<void()> onDestroy) : onDestroy_(std::move(onDestroy)) {}
    ~Probe() override { onDestroy_(); }

private:
    std::function<void()> onDestroy_;
};

}  // namespace

TEST(WeakPtrTest, ReadsNullOnceItsNodeIsFreed) {
    RefPtr<Node> node = Node::create();
    WeakPtr<Node> link = node;
    WeakPtr<Node> copy = link;
    ASSERT_EQ(link.get(), node.get());
    ASSERT_TRUE(copy);

    node = nullptr;
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_FALSE(link);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(link.lock());
    EXPECT_EQ(link.operator->(), nullptr);
}

TEST(WeakPtrTest, NeverKeepsItsNodeAlive) {
    RefPtr<Node> node = Node::create();
    WeakPtr<Node> link = node;
    EXPECT_EQ(node->refCount(), 1u);
    {
        RefPtr<Node> held = link.lock();
        EXPECT_EQ(node->refCount(), 2u);
    }
    EXPECT_EQ(node->refCount(), 1u);
}

TEST(WeakPtrTest, LinksMadeBeforeTheFirstOwnerStillFollowTheNode) {
    // A fresh node has no owner yet; a link taken then must not free it or lose track of it.
    Node* fresh = new Node;
    WeakPtr<Node> link(fresh);
    RefPtr<Node> owner(fresh);
    EXPECT_EQ(link.get(), fresh);
    owner = nullptr;
    EXPECT_EQ(link.get(), nullptr);
}

TEST(WeakPtrTest, ReadsNullWhileItsNodeIsComingApart) {
    WeakPtr<Node> link;
    Node* seenInDestructor = reinterpret_cast<Node*>(1);
    RefPtr<Node> probe = make<Probe>([&] { seenInDestructor = link.get(); });
    link = probe;
    probe = nullptr;
    EXPECT_EQ(seenInDestructor, nullptr);
}

TEST(WeakPtrTest, ReassignedAndResetLinksFollowTheirNewTarget) {
    RefPtr<Node> first = Node::create();
    RefPtr<Node> second = Node::create();
    WeakPtr<Node> link = first;
    link = second;
    first = nullptr;
    EXPECT_EQ(link.get(), second.get());
    link.reset();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_TRUE(second);

    // A link moved from is empty; the one moved to carries on.
    WeakPtr<Node> from = second;
    WeakPtr<Node> to = std::move(from);
    EXPECT_EQ(from.get(), nullptr);
    EXPECT_EQ(to.get(), second.get());
    second = nullptr;
    EXPECT_EQ(to.get(), nullptr);
}

// A child removed from its parent is freed with its last owner; a back link to it reads null
// instead of pointing at freed memory.
TEST(WeakPtrTest, ALinkToARemovedChildReadsNull) {
    Harness h{HarnessOptions{}};
    RefPtr<Layer> parent = Layer::create();
    WeakPtr<Node> child;
    {
        RefPtr<Node> made = Node::create();
        parent->addChild(made, 3, 7);
        child = made;
    }
    ASSERT_EQ(parent->getChildByTag(7), child.get());
    EXPECT_EQ(child->getLocalZOrder(), 3);

    parent->removeChildByTag(7);
    EXPECT_EQ(child.get(), nullptr);
}

TEST(RefPtrTest, OwnersTakeTheOwningPointer) {
    Harness h{HarnessOptions{}};
    RefPtr<Layer> parent = Layer::create();
    WeakPtr<Node> child;
    WeakPtr<Action> action;
    {
        RefPtr<Node> plain = Node::create();
        parent->addChild(plain);
        child = plain;
        RefPtr<Action> moving = MoveBy::create(1, {10, 0});
        action = moving;
        EXPECT_EQ(plain->runAction(moving), moving.get());
    }
    // The parent and the node hold them now.
    ASSERT_TRUE(child);
    EXPECT_TRUE(action);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

    // Both go with the parent, the last owner of the node.
    parent = nullptr;
    EXPECT_FALSE(child);
    EXPECT_FALSE(action);
}

// An action kept by its maker past its node's end loses its target instead of reaching the
// freed node when it is stepped again.
TEST(RefPtrTest, AnActionKeptPastItsNodeLosesItsTarget) {
    Harness h{HarnessOptions{}};
    RefPtr<Action> kept = MoveBy::create(1, {10, 0});
    {
        RefPtr<Node> node = Node::create();
        node->runAction(kept);
        ASSERT_EQ(kept->getTarget(), node.get());
    }
    EXPECT_EQ(kept->getTarget(), nullptr);
    kept->step(0.5f);
    EXPECT_EQ(kept->getTarget(), nullptr);
}

TEST(RefPtrTest, ComparesByTheObjectItPointsAt) {
    RefPtr<Node> a = Node::create();
    RefPtr<Node> alias = a;
    RefPtr<Node> b = Node::create();
    EXPECT_TRUE(a == alias);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a.get());
    EXPECT_TRUE(a.get() == a);
    EXPECT_FALSE(a == nullptr);
    EXPECT_TRUE(RefPtr<Node>() == nullptr);
    EXPECT_NE(a < b, b < a);

    // Moving into a base-class owner hands the count over instead of adding one.
    RefPtr<Node> moved = std::move(alias);
    EXPECT_FALSE(alias);
    EXPECT_EQ(a->refCount(), 2u);
    RefPtr<Sprite> sprite = make<Sprite>();
    RefPtr<Node> asNode = std::move(sprite);
    EXPECT_FALSE(sprite);
    EXPECT_EQ(asNode->refCount(), 1u);
}
