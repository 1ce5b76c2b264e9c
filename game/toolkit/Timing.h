#pragma once
// Timed steps that live on the node they concern. A delay is an action of that node, so it
// stops when the node stops its actions or leaves the scene, and no string key is shared with
// any other timer of the scene.
//
//   timing::after(this, 1.0f, [this] { EntrySound(); });      // once, a second from now
//   timing::showAfter(hint.get(), 2.4f);                       // delay, then show
//   timing::Steps().wait(0.2f).then(eng::MoveTo::create(0.3f, to)).call([this] { next(); })
//       .runOn(plate.get());
//
// A tag given to after() or runOn() lets the caller stop that one timer with stopActionByTag.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sequence;
}  // namespace eng

namespace timing {

constexpr int kNoTag = -1;

// Calls `fn` once, `delay` seconds from now, through an action run on `node`. A negative or
// non-finite delay is taken as 0 (logged). Nothing runs without a node or a function.
void after(eng::Node* node, float delay, std::function<void()> fn, int tag = kNoTag);

// Runs `action` on `node` after `delay` seconds.
void after(eng::Node* node, float delay, eng::RefPtr<eng::FiniteTimeAction> action, int tag = kNoTag);

// The delayed one-step changes scenes use most.
void showAfter(eng::Node* node, float delay);
void hideAfter(eng::Node* node, float delay);
void placeAfter(eng::Node* node, float delay, eng::Vec2 at);
void scaleAfter(eng::Node* node, float delay, float sx, float sy);
// Delay, then a move-to lasting `seconds`.
void moveAfter(eng::Node* node, float delay, float seconds, eng::Vec2 to);

// Builds an action sequence step by step: delays, calls, sounds and actions in order.
class Steps {
public:
    Steps& wait(float seconds);
    Steps& call(std::function<void()> fn);
    // An effect that starts at this step and plays to its end.
    Steps& sound(std::string file);
    // A voice that starts at this step and is cut after `seconds` (or when the sequence is
    // stopped): the next step follows after those seconds.
    Steps& voice(std::string file, float seconds);
    Steps& show();
    Steps& hide();
    Steps& place(eng::Vec2 at);
    Steps& then(eng::RefPtr<eng::FiniteTimeAction> action);

    bool empty() const { return steps_.empty(); }
    // The sequence of the steps so far (an empty sequence takes no time).
    eng::RefPtr<eng::Sequence> build() const;
    // Runs the sequence on `node`; nothing without a node.
    void runOn(eng::Node* node, int tag = kNoTag) const;

private:
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps_;
};

}  // namespace timing
