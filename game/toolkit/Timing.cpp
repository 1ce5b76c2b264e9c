/*
 * Turns delays, calls, sounds and actions into a sequence that a node runs. The free functions
 * check their input and chain a wait with one step on a temporary Steps; the scene can also chain
 * its own. Each chained call appends to steps_, and runOn() builds the sequence and hands it to
 * run(), which tags and starts it.
 */
#include "game/toolkit/Timing.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "game/toolkit/SoundAction.h"

namespace timing {

namespace {

// The finite test comes first, so NaN and infinity end as 0 just as -0.5 does; `what` names the
// bad value in the log.
float sane(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    eng::log::warn(std::string("timing: ") + what + " " + std::to_string(seconds) + " taken as 0");
    return 0;
}

void run(eng::Node* node, const eng::RefPtr<eng::Sequence>& sequence, int tag) {
    // Tagged before the node gets it, so the timer can be found by its tag from the start.
    if (tag != kNoTag) sequence->setTag(tag);
    node->runAction(sequence.get());
}

}  // namespace

void after(eng::Node* node, float delay, std::function<void()> fn, int tag) {
    // Checked here because call() skips an empty function silently, which would leave a bare wait
    // running.
    if (!node || !fn) {
        eng::log::error("timing::after: no node or nothing to call");
        return;
    }
    Steps().wait(delay).call(std::move(fn)).runOn(node, tag);
}

void after(eng::Node* node, float delay, eng::RefPtr<eng::FiniteTimeAction> action, int tag) {
    if (!node || !action) {
        eng::log::error("timing::after: no node or no action");
        return;
    }
    Steps().wait(delay).then(std::move(action)).runOn(node, tag);
}

void showAfter(eng::Node* node, float delay) { after(node, delay, eng::Show::create()); }

void hideAfter(eng::Node* node, float delay) { after(node, delay, eng::Hide::create()); }

void placeAfter(eng::Node* node, float delay, eng::Vec2 at) { after(node, delay, eng::Place::create(at)); }

void scaleAfter(eng::Node* node, float delay, float sx, float sy) { after(node, delay, eng::ScaleTo::create(0, sx, sy)); }

void moveAfter(eng::Node* node, float delay, float seconds, eng::Vec2 to) {
    // The move time is checked here, the delay in wait(). With delay 1 and seconds 0.5 the node
    // arrives after 1.5 s.
    after(node, delay, eng::MoveTo::create(sane(seconds, "move time"), to));
}

Steps& Steps::wait(float seconds) {
    steps_.push_back(eng::DelayTime::create(sane(seconds, "delay")));
    return *this;
}

Steps& Steps::call(std::function<void()> fn) {
    // An empty function adds no step and logs nothing, unlike a null action in then().
    if (fn) steps_.push_back(eng::CallFunc::create(std::move(fn)));
    return *this;
}

Steps& Steps::sound(std::string file) {
    // The sound is an instant call, so the next step follows without waiting for it to end.
    return call([file = std::move(file)] { eng::Director::get().audio().playEffect(file, false); });
}

Steps& Steps::voice(std::string file, float seconds) {
    steps_.push_back(SoundAction::create(file, sane(seconds, "voice length")));
    return *this;
}

Steps& Steps::show() { return then(eng::Show::create()); }

Steps& Steps::hide() { return then(eng::Hide::create()); }

Steps& Steps::place(eng::Vec2 at) { return then(eng::Place::create(at)); }

Steps& Steps::then(eng::RefPtr<eng::FiniteTimeAction> action) {
    // The steps around a missing action close up and still run in order.
    if (action) steps_.push_back(std::move(action));
    else eng::log::error("timing::Steps: a missing action left out");
    return *this;
}

eng::RefPtr<eng::Sequence> Steps::build() const { return eng::Sequence::create(steps_); }

void Steps::runOn(eng::Node* node, int tag) const {
    if (!node) {
        eng::log::error("timing::Steps: no node to run on");
        return;
    }
    run(node, build(), tag);
}

}  // namespace timing
