/*
 * Keeps the scene tree and what hangs on its nodes: transforms, actions, timers and drawing order.
 * Adding and removing end in insertChild and detachChild, which keep the child list, parent_ and
 * the sort flag in step, while onEnter and onExit carry the running state down the tree. Actions
 * and timers sit in the node's own lists, and the director's action manager and scheduler are told
 * which nodes have some. Stopping one only marks its entry dead; the compact methods erase it
 * later. visit multiplies the transforms on the way down and draws the subtree in sorted order.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

namespace eng {

namespace {
uint64_t nextArrival() { return Director::get().nextArrival(); }
}  // namespace

Node::Node() { arrival_ = nextArrival(); }

Node::~Node() {
    // Children outlive nothing: detach them so they never point back at a dead parent.
    for (auto& c : children_) c->parent_ = nullptr;
    if (Director::exists()) {
        Director::get().actionManager().remove(this);
        Director::get().scheduler().remove(this);
    }
}

RefPtr<Node> Node::create() { return make<Node>(); }

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc, so it must go back through free, which also
    // accepts the null of a failed call.
    std::free(demangled);
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float r) { rotation_ = r; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

// ---- tree ----

void Node::addChild(RefPtr<Node> child) {
    // Read z before the move, which leaves child empty.
    int z = child ? child->z_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int z) {
    if (!child) {
        log::warn("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log::warn("addChild: node already has a parent; ignored");
        return;
    }
    insertChild(child.get(), z);
    // Enter only after the insertion, so onEnter already sees its parent. Under a parent that is
    // not running, the child enters later, from the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.emplace_back(child);
    sortDirty_ = true;
    onChildrenChanged();
}

void Node::detachChild(size_t index, bool doCleanup) {
    RefPtr<Node> child = children_[index];  // keep it alive through onExit/cleanup
    if (running_) child->onExit();
    // Without cleanup the actions and timers stay on the node, ready to go on if it is added
    // again.
    if (doCleanup) child->cleanup();
    children_.erase(children_.begin() + static_cast<long>(index));
    sortDirty_ = true;
    child->parent_ = nullptr;
    onChildrenChanged();
}

void Node::removeChild(Node* child, bool doCleanup) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return detachChild(i, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, doCleanup);
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = nextArrival();
    sortDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<Node*>& Node::sortedChildren() const {
    if (!sortDirty_) return sorted_;
    sorted_.clear();
    for (auto& c : children_) sorted_.push_back(c.get());
    // Arrival settles equal z, because std::sort alone does not keep equal elements in order.
    // Children with (z, arrival) of (0, 5), (-1, 9) and (0, 7) come out with arrivals 9, 5, 7.
    std::sort(sorted_.begin(), sorted_.end(), [](Node* a, Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    sortDirty_ = false;
    return sorted_;
}

// ---- coordinates ----

AffineTransform Node::nodeToParentTransform() const {
    // The product applies from right to left: move the anchor to the origin, scale, rotate, then
    // move to the pivot. With size 100x40, anchor (0.5, 0.5), position (200, 100) and no scale or
    // rotation, the local corner (0, 0) goes to (-50, -20) and lands at (150, 80). With
    // ignoreAnchor_ the pivot becomes (250, 120) and the corner lands on the position itself.
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    return AffineTransform::translation(pivot.x, pivot.y) * AffineTransform::rotationCW(rotation_) *
           AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(-ap.x, -ap.y);
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions ----

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) {
        log::warn("runAction: null action ignored");
        return nullptr;
    }
    Director& d = Director::get();
    Action* raw = action.get();
    // Listed before it starts, so the action already counts as running inside startWithTarget.
    // That call could run further actions and make the vector reallocate, hence the separate raw
    // pointer.
    actions_.push_back({std::move(action), d.pass(), false});
    d.actionManager().add(this);
    raw->startWithTarget(this);
    return raw;
}

void Node::stopAllActions() {
    // Mark every entry first: a stop() may run game code that looks at the count.
    std::vector<RefPtr<Action>> stopping;
    for (auto& e : actions_)
        if (!e.dead) e.dead = true, stopping.push_back(e.action);
    for (auto& a : stopping) a->stop();
}

void Node::stopAction(Action* action) {
    for (auto& e : actions_)
        if (!e.dead && e.action.get() == action) {
            e.dead = true;
            // Hold the action itself: stop() may run code that grows actions_, which would leave e
            // dangling.
            RefPtr<Action> keep = e.action;
            keep->stop();
            return;
        }
}

void Node::stopActionByTag(int tag) {
    if (Action* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (auto& e : actions_)
        if (!e.dead && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : actions_) n += e.dead ? 0 : 1;
    return n;
}

// Erasing shifts the entries, so this must not run while a loop is walking the list.
void Node::compactActions() {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const ActionEntry& e) { return e.dead; }),
                   actions_.end());
}

// ---- scheduling ----

void Node::schedule(const std::string& key, std::function<void(float)> fn, double interval, uint64_t repeat,
                    double delay) {
    // The old timer is only marked dead and stays in the list until compactTimers. The new one
    // starts with its elapsed time and call count at zero.
    unschedule(key);
    Director& d = Director::get();
    Timer t;
    t.key = key;
    t.callback = std::move(fn);
    t.interval = interval < 0 ? 0 : interval;
    t.delay = delay < 0 ? 0 : delay;
    t.repeat = repeat;
    t.born = d.pass();
    timers_.push_back(std::move(t));
    d.scheduler().addTimers(this);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, double delay) {
    // Zero extra calls after the first makes one call in total.
    schedule(key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    // Marking instead of erasing lets a callback unschedule its own key without destroying the
    // function that is running.
    for (auto& t : timers_)
        if (!t.dead && t.key == key) t.dead = true;
}

void Node::unscheduleAllCallbacks() {
    for (auto& t : timers_) t.dead = true;
    wantsUpdate_ = false;
}

bool Node::isScheduled(const std::string& key) const {
    for (auto& t : timers_)
        if (!t.dead && t.key == key) return true;
    return false;
}

void Node::compactTimers() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
}

void Node::scheduleUpdate() {
    Director& d = Director::get();
    // A repeated call keeps the first pass number, so asking again does not count as a new start.
    if (!wantsUpdate_) updateBorn_ = d.pass();
    wantsUpdate_ = true;
    d.scheduler().addUpdate(this);
}

void Node::unscheduleUpdate() { wantsUpdate_ = false; }

// ---- life ----

void Node::onEnter() {
    // Set before the children enter: one added during the loop gets its onEnter from addChild, and
    // the copied list does not enter it a second time.
    running_ = true;
    // Copy: a child's onEnter may add siblings.
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnter();
}

void Node::onExit() {
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onExit();
    // Cleared last, so a child removed by a sibling's onExit still gets its own from detachChild.
    // The loop then skips it, because its parent_ is null.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ---- drawing ----

void Node::visit(DrawList& out, const AffineTransform& parentToTarget) {
    if (!visible_) return;
    AffineTransform t = parentToTarget * nodeToParentTransform();
    const auto& kids = sortedChildren();
    size_t i = 0;
    // Children with negative z go beneath the node's own drawing: for z of -1, 0 and 2 the order
    // is -1, the node, 0, 2. kids is the cached list of raw pointers itself, so a draw must not
    // add or remove children here.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(out, t);
    draw(out, t);
    for (; i < kids.size(); ++i) kids[i]->visit(out, t);
}

}  // namespace eng
