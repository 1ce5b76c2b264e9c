#pragma once
#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Base of every action. The action manager calls startWithTarget once, then step(dt) every
// frame until isDone(), then stop(). stop() is also called when the action is removed early
// (stopAllActions, cleanup), exactly once either way.
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    virtual void stop() { target_.reset(); }
    virtual void step(float dt) = 0;
    // Progress 0..1 (eases may pass values outside that range).
    virtual void update(double t) { (void)t; }
    virtual bool isDone() const = 0;
    virtual RefPtr<Action> clone() const = 0;
    // Only actions with a natural reverse have one; the rest return null.
    virtual RefPtr<Action> reverse() const { return nullptr; }

    Node* getTarget() const { return target_.get(); }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    // Reads null once the node is gone, so an action kept past its node never reaches it.
    WeakPtr<Node> target_;
    int tag_ = -1;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }

protected:
    double duration_ = 0;
};

// Base for timed actions, including the game's own. Elapsed time is kept in double so that
// long repeats never lose their inner timing.
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(double duration = 0) { duration_ = duration < 0 ? 0 : duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Zero-length actions take effect at their first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float) override {
        update(1);
        done_ = true;
    }
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace eng
