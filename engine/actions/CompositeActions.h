#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs its steps one after another. Zero-length steps complete in the frame the sequence
// reaches them, several in one frame if need be; a sequence of only zero-length steps runs
// whole at its first step.
class Sequence : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> steps);
    [[nodiscard]] static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& steps);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    bool stopped_ = true;
};

// Runs its children together; shorter ones wait at their end.
class Spawn : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> children);
    [[nodiscard]] static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& children);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> children_;
    std::vector<bool> finished_;
    bool stopped_ = true;
};

// The count is unsigned (-1 means 4294967295 passes). The pass count is kept as an integer and
// the time inside the current pass separately, so long repeats keep exact inner timing.
class Repeat : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> inner, uint32_t times);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    RefPtr<Action> clone() const override;
    uint64_t passesDone() const { return done_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    uint32_t times_ = 1;
    uint64_t done_ = 0;
    bool innerStarted_ = false;
    bool stopped_ = true;
};

class RepeatForever : public Action {
public:
    [[nodiscard]] static RefPtr<RepeatForever> create(RefPtr<ActionInterval> inner);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RefPtr<Action> clone() const override;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
