/*
 * Defines actions that change a node or call out in one step. Each create() stores its arguments
 * in a fresh object, and clone() sends the stored arguments through create() again, so a copy
 * begins without the target of the action it came from.
 */
#pragma once
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class Show : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<Show> create() { return make<Show>(); }
    void update(double) override;
    RefPtr<Action> clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<Hide> create() { return make<Hide>(); }
    void update(double) override;
    RefPtr<Action> clone() const override { return create(); }
};

class Place : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<Place> create(Vec2 p);
    void update(double) override;
    RefPtr<Action> clone() const override { return create(pos_); }

private:
    Vec2 pos_;
};

// Calls back once. The call may stop every action of its node (this one included), remove
// the node or replace the scene.
class CallFunc : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(double) override;
    // Copies the std::function: values captured by the callback are copied too, but captured
    // pointers and references still lead to the same objects.
    RefPtr<Action> clone() const override { return create(fn_); }

private:
    std::function<void()> fn_;
};

// Like CallFunc, but hands the target node to the callback, and makes no call when there is no
// target.
class CallFuncN : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(double) override;
    RefPtr<Action> clone() const override { return create(fn_); }

private:
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    [[nodiscard]] static RefPtr<RemoveSelf> create(bool cleanup = true);
    void update(double) override;
    RefPtr<Action> clone() const override { return create(cleanup_); }

private:
    // Kept so that a clone removes its node in the same way; handed to removeFromParent.
    bool cleanup_ = true;
};

}  // namespace eng
