/*
 * Drives child actions by handing down the parent's own time. Sequence, Spawn and Repeat get a
 * 0..1 progress from ActionInterval::step, turn it into seconds with duration_ and give a child
 * its share as 0..1 again; RepeatForever overrides step and passes frame times on instead. A
 * child's code may stop its parent in the middle of a call, so stopped_ (target_ in RepeatForever)
 * is checked again after calls that can do this. Children carry running state, so clone() copies
 * them too.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

// Absorbs rounding at a boundary: 2.9999999999 passes count as 3 in Repeat, and a Sequence step
// ends when the time is this close to its end.
static constexpr double kSlack = 1e-9;

template <class T>
static RefPtr<T> cloneAs(const RefPtr<FiniteTimeAction>& a) {
    RefPtr<Action> c = a->clone();
    return RefPtr<T>(static_cast<T*>(c.get()));
}

// ---- Sequence ----

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> steps) {
    std::vector<RefPtr<FiniteTimeAction>> v;
    for (const auto& s : steps) v.push_back(s);
    return create(v);
}

// Each start is the sum of the durations before it: lengths 1, 0 and 2 give starts 0, 1 and 1 and
// a total of 3. They are computed once, here, so a step's duration must not change afterwards.
RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& steps) {
    auto s = make<Sequence>();
    double total = 0;
    for (auto& st : steps) {
        if (!st) {
            log::warn("Sequence: null step skipped");
            continue;
        }
        s->steps_.push_back(st);
        s->starts_.push_back(total);
        total += st->getDuration();
    }
    s->setDuration(total);
    return s;
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    currentStarted_ = false;
    stopped_ = false;
}

// Finishes the steps the time has passed, then updates the one it falls in. With lengths 1, 0 and
// 2, t = 0.5 is 1.5 s: the first two steps end in this call and the third gets (1.5 - 1) / 2 =
// 0.25. Finished steps are not rewound when an ease lowers t.
void Sequence::update(double t) {
    double now = t * duration_;
    while (!stopped_ && current_ < steps_.size()) {
        RefPtr<FiniteTimeAction> step = steps_[current_];
        double start = starts_[current_];
        double len = step->getDuration();
        bool finish = t >= 1.0 || now + kSlack >= start + len;
        if (!finish && now < start) break;  // eased time fell back: wait
        if (!currentStarted_) {
            currentStarted_ = true;
            step->startWithTarget(target_.get());
            if (stopped_) return;
        }
        if (!finish) {
            step->update(len > 0 ? std::max(0.0, (now - start) / len) : 1.0);
            break;
        }
        step->update(1.0);
        // The step may have stopped this sequence (a call-back stopping its node's actions).
        if (stopped_) return;
        // Moves on before stop() runs, so that if the step's stop() ends this sequence,
        // Sequence::stop does not stop the same step twice.
        currentStarted_ = false;
        ++current_;
        step->stop();
    }
}

void Sequence::stop() {
    if (!stopped_) {
        stopped_ = true;
        if (currentStarted_ && current_ < steps_.size()) {
            currentStarted_ = false;
            steps_[current_]->stop();
        }
    }
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> v;
    for (auto& s : steps_) v.push_back(cloneAs<FiniteTimeAction>(s));
    return create(v);
}

RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> v;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        RefPtr<Action> r = (*it)->reverse();
        if (!r) return nullptr;
        v.emplace_back(static_cast<FiniteTimeAction*>(r.get()));
    }
    return create(v);
}

// ---- Spawn ----

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> children) {
    std::vector<RefPtr<FiniteTimeAction>> v;
    for (const auto& c : children) v.push_back(c);
    return create(v);
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& children) {
    auto s = make<Spawn>();
    double longest = 0;
    for (auto& c : children) {
        if (!c) continue;
        s->children_.push_back(c);
        longest = std::max(longest, c->getDuration());
    }
    s->setDuration(longest);
    return s;
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    stopped_ = false;
    // Sized before any child starts, because a start that stops this spawn leads to stop(), which
    // indexes it.
    finished_.assign(children_.size(), false);
    for (auto& c : children_) {
        c->startWithTarget(t);
        if (stopped_) return;
    }
}

// Lengths 1 and 3 at t = 0.5 give 1.5 s: the shorter child gets 1 and is stopped, the longer gets
// 0.5.
void Spawn::update(double t) {
    double now = t * duration_;
    for (size_t i = 0; i < children_.size() && !stopped_; ++i) {
        if (finished_[i]) continue;
        RefPtr<FiniteTimeAction> c = children_[i];
        double len = c->getDuration();
        double local = (len <= 0 || t >= 1.0) ? 1.0 : std::min(1.0, now / len);
        c->update(local);
        if (local >= 1.0 && !stopped_) {
            finished_[i] = true;
            c->stop();
        }
    }
}

void Spawn::stop() {
    if (!stopped_) {
        stopped_ = true;
        for (size_t i = 0; i < children_.size(); ++i)
            if (!finished_[i]) finished_[i] = true, children_[i]->stop();
    }
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> v;
    for (auto& c : children_) v.push_back(cloneAs<FiniteTimeAction>(c));
    return create(v);
}

// ---- Repeat ----

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> inner, uint32_t times) {
    auto r = make<Repeat>();
    r->setDuration(inner ? inner->getDuration() * double(times) : 0);
    r->inner_ = std::move(inner);
    r->times_ = times;
    return r;
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    stopped_ = false;
    innerStarted_ = false;
    if (inner_ && times_ > 0) {
        innerStarted_ = true;
        inner_->startWithTarget(t);
    }
}

// Completes whole passes first, then places the rest inside the current pass. An inner of 2 s run
// 3 times lasts 6 s; t = 0.75 is 4.5 s, so the target is 2 passes and the third gets 0.5 / 2 =
// 0.25.
void Repeat::update(double t) {
    if (!inner_ || times_ == 0 || stopped_) return;
    double len = inner_->getDuration();
    // Passes completed by now; a zero-length inner completes one pass per update at most.
    uint64_t target;
    if (t >= 1.0) target = times_;
    else if (len <= 0) target = std::min<uint64_t>(done_ + 1, times_);
    else target = std::min<uint64_t>(static_cast<uint64_t>(std::floor(t * duration_ / len + kSlack)), times_);
    while (done_ < target && !stopped_) {
        if (!innerStarted_) inner_->startWithTarget(target_.get()), innerStarted_ = true;
        inner_->update(1.0);
        if (stopped_) return;
        inner_->stop();
        innerStarted_ = false;
        ++done_;
        if (done_ < times_ && !stopped_) {
            inner_->startWithTarget(target_.get());
            innerStarted_ = true;
        }
    }
    if (done_ < times_ && len > 0 && !stopped_) {
        double within = t * duration_ - double(done_) * len;
        if (!innerStarted_) inner_->startWithTarget(target_.get()), innerStarted_ = true;
        // done_ does not go down, so an ease that lowers t can make within negative; the clamp
        // then holds the pass at its start.
        inner_->update(std::clamp(within / len, 0.0, 1.0));
    }
}

void Repeat::stop() {
    if (!stopped_) {
        stopped_ = true;
        if (innerStarted_) innerStarted_ = false, inner_->stop();
    }
    ActionInterval::stop();
}

RefPtr<Action> Repeat::clone() const {
    return create(inner_ ? cloneAs<FiniteTimeAction>(inner_) : nullptr, times_);
}

// ---- RepeatForever ----

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> inner) {
    auto r = make<RepeatForever>();
    r->inner_ = std::move(inner);
    return r;
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    Node* target = target_.get();
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0. An inner of 1 s that
        // stands at 0.95 s and gets 0.1 s leaves 0.05 s for the next pass, so the loop does not
        // drift.
        double carry = inner_->getElapsed() - inner_->getDuration();
        // Each pass ends as a finished action ends, so what an action undoes in stop() (a
        // blink's visibility, a sound) is undone every pass, before the next start records
        // the state again.
        inner_->stop();
        if (!target_) return;
        inner_->startWithTarget(target);
        // A zero-length inner runs once per frame, never in a tight loop.
        if (inner_->getDuration() > 0 && carry > 0) inner_->step(float(carry));
    }
}

void RepeatForever::stop() {
    // target_ doubles as the running flag: it is null before a start, after a stop and once the
    // node is gone.
    if (inner_ && target_) inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const {
    if (!inner_) return create(nullptr);
    RefPtr<Action> c = inner_->clone();
    return create(static_cast<ActionInterval*>(c.get()));
}

}  // namespace eng
