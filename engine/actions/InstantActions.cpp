/*
 * Carries out each instant action's single effect in update(), ignoring the time argument. Effects
 * on a node are skipped when target_ is empty, while CallFunc runs without looking at the target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

void Show::update(double) {
    if (target_) target_->setVisible(true);
}

void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

RefPtr<Place> Place::create(Vec2 p) {
    auto a = make<Place>();
    a->pos_ = p;
    return a;
}

void Place::update(double) {
    if (target_) target_->setPosition(pos_);
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::update(double) {
    if (!fn_) return;
    // The callback may drop the last outside reference to this action; keep holds the object, and
    // the local copy of fn_ the closure, until the call returns.
    RefPtr<Action> keep(this);
    auto fn = fn_;
    fn();
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = make<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFuncN::update(double) {
    if (!fn_ || !target_) return;
    RefPtr<Action> keep(this);
    // Locking holds the node as well, so the pointer stays valid even if the callback removes it.
    RefPtr<Node> node = target_.lock();
    auto fn = fn_;
    fn(node.get());
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = make<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::update(double) {
    if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace eng
