/*
 * Keeps a list of tools and the id of the one in the hand, held_, where 0 means none. A pick goes
 * through toolAt() and take(), which record how the tool rested; carry() then moves it. drop(),
 * letGo() or sendBack() empties the hand, and sendBack() ends in settle(), at once or as the last
 * step of a trip. The atHome flag keeps the recorded rest place and z-order from being overwritten
 * when a tool is picked again in mid-trip.
 */
#include "game/toolkit/ToolTray.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

// The tray's own actions on a tool, so that it can stop them without touching the scene's.
constexpr int kTripTag = 0x7001;
constexpr int kBumpTag = 0x7002;

// `n`'s box, in `space`'s coordinates (an axis-aligned box around its corners).
eng::Rect boxIn(const eng::Node* n, const eng::Node* space) {
    const eng::Rect box = n->getBoundingBox();
    const eng::Node* from = n->getParent();
    // The box is already in its parent's space, so with the same space, or nothing to convert
    // through, it is returned as it is.
    if (from == space || !from || !space) return box;
    const std::array<eng::Vec2, 4> corners{{{box.minX(), box.minY()},
                                            {box.maxX(), box.minY()},
                                            {box.minX(), box.maxY()},
                                            {box.maxX(), box.maxY()}}};
    // Starting from the infinities lets the first corner set all four bounds. All four corners are
    // needed because a turned parent can make any of them the outermost: a 10 x 10 box turned by
    // 45 degrees spans about 14.1.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (eng::Vec2 c : corners) {
        const eng::Vec2 p = space->convertToNodeSpace(from->convertToWorldSpace(c));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

void setZ(eng::Node* n, int z) {
    if (eng::Node* parent = n->getParent()) parent->reorderChild(n, z);
    else n->setLocalZOrder(z);
}

}  // namespace

eng::RefPtr<ToolTray> ToolTray::create(const Options& options) {
    eng::RefPtr<ToolTray> tray = eng::make<ToolTray>();
    if (!tray->init(options)) return nullptr;
    return tray;
}

bool ToolTray::init(const Options& options) {
    // Negative opacities pass because they switch the option off. Above 255 the later cast to
    // uint8_t would wrap: 300 would become 44.
    if (!std::isfinite(options.tripTime) || options.tripTime < 0 || !std::isfinite(options.bumpScale) ||
        options.readyOpacity > 255 || options.heldOpacity > 255) {
        eng::log::error("ToolTray: trip time, bump scale or opacities out of range");
        return false;
    }
    options_ = options;
    return true;
}

int ToolTray::add(Tool tool) {
    // ready() and carriedOf() use the resting node without a null test, so no entry may lack one.
    if (!tool.rest) {
        eng::log::error("ToolTray::add: a tool needs its resting node");
        return 0;
    }
    Entry entry;
    entry.tool = std::move(tool);
    tools_.push_back(std::move(entry));
    return static_cast<int>(tools_.size());
}

const ToolTray::Entry* ToolTray::entry(int id) const {
    // Ids are one more than the index: with three tools, 3 gives tools_[2], while 0 and 4 give
    // null. The pointer holds only until add() grows the vector.
    return id >= 1 && id <= static_cast<int>(tools_.size()) ? &tools_[id - 1] : nullptr;
}

bool ToolTray::ready(const Entry& e) const {
    const eng::Node* r = e.tool.rest.get();
    if (!r->isVisible()) return false;
    if (options_.readyOpacity >= 0 && r->getOpacity() != options_.readyOpacity) return false;
    // Any running action counts, the scene's own included.
    return !options_.idleOnly || r->getNumberOfRunningActions() == 0;
}

int ToolTray::toolAt(eng::Vec2 finger) const {
    for (size_t i = 0; i < tools_.size(); ++i) {
        const Entry& e = tools_[i];
        // Where tools overlap, the one added first wins, whatever the drawing order.
        if (ready(e) && e.tool.rest->getBoundingBox().containsPoint(finger)) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Does not ask ready(), so a scene can take a tool that toolAt() would pass over.
bool ToolTray::take(int id, eng::Vec2 finger) {
    if (!entry(id)) {
        eng::log::warn("ToolTray::take: no tool " + std::to_string(id));
        return false;
    }
    if (held_) letGo();
    Entry& e = tools_[id - 1];
    eng::Node* c = carriedOf(e);
    if (options_.stopActionsOnPick) c->stopAllActions();
    // A trip home still running would pull the tool out of the finger.
    c->stopActionByTag(kTripTag);
    held_ = id;
    // A finger at (110, 60) on a node at (100, 50) gives (10, 10); carrying to (200, 90) then puts
    // the node at (190, 80).
    grip_ = finger - c->getPosition();
    // Picked again on its way home, it still has its resting place and z-order to go back to.
    if (e.atHome) {
        e.restZ = c->getLocalZOrder();
        e.restAt = c->getPosition();
    }
    e.atHome = false;
    // Must follow the storing of restZ, or the carried z-order would be taken for the resting one.
    if (options_.carriedZ >= 0) setZ(c, options_.carriedZ);
    if (options_.heldOpacity >= 0) e.tool.rest->setOpacity(static_cast<uint8_t>(options_.heldOpacity));
    if (options_.bumpScale > 0) {
        c->stopActionByTag(kBumpTag);
        const float sx = c->getScaleX(), sy = c->getScaleY();
        // bumpScale is a scale to reach, not a factor: a tool at 0.5 with bumpScale 0.6 grows to
        // 0.6, then returns to 0.5.
        eng::RefPtr<eng::Action> bump = eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, options_.bumpScale).get(), eng::ScaleTo::create(0.2f, sx, sy).get()});
        bump->setTag(kBumpTag);
        c->runAction(bump.get());
    }
    if (!options_.pickSound.empty()) eng::Director::get().audio().playEffect(options_.pickSound, false);
    if (options_.hintOff == HintOff::OnPick && options_.hideHint) options_.hideHint();
    return true;
}

int ToolTray::pickAt(eng::Vec2 finger) {
    const int id = toolAt(finger);
    return id && take(id, finger) ? id : 0;
}

bool ToolTray::carry(eng::Vec2 finger) {
    const Entry* e = entry(held_);
    if (!e) return false;
    // Called again at every move, so hideHint has to bear repetition.
    if (options_.hintOff == HintOff::OnCarry && options_.hideHint) options_.hideHint();
    if (e->tool.hand) {
        e->tool.rest->setVisible(false);
        e->tool.hand->setVisible(true);
    }
    carriedOf(*e)->setPosition(options_.grip == Grip::AtOffset ? finger + e->tool.offset : finger - grip_);
    setArrowsVisible(*e, true);
    return true;
}

bool ToolTray::heldTouches(const eng::Node* target) const {
    const eng::Node* c = carried();
    if (!c || !target) return false;
    // Both boxes must be in one space, so the target's is converted to that of the carried node's
    // parent.
    return c->getBoundingBox().intersectsRect(boxIn(target, c->getParent()));
}

bool ToolTray::heldCovers(eng::Vec2 point) const {
    const eng::Node* c = carried();
    return c && c->getBoundingBox().containsPoint(point);
}

void ToolTray::setArrowsVisible(const Entry& e, bool visible) const {
    for (const auto& a : e.tool.arrows)
        if (a) a->setVisible(visible);
}

// Hides the arrows but, unlike settle(), leaves z-order, opacity and a shown hand node as they
// are.
void ToolTray::drop() {
    if (!entry(held_)) return;
    Entry& e = tools_[held_ - 1];
    setArrowsVisible(e, false);
    // The scene has it now: its next pick starts from wherever the scene leaves it.
    e.atHome = true;
    held_ = 0;
}

void ToolTray::letGo() {
    if (entry(held_)) tools_[held_ - 1].atHome = true;
    held_ = 0;
}

void ToolTray::sendBack() {
    const Entry* e = entry(held_);
    if (!e) return;
    const int id = held_;
    // The hand is free as soon as the trip starts, so another tool can be taken meanwhile; the
    // copied id tells settle() which tool arrived.
    held_ = 0;
    setArrowsVisible(*e, false);
    eng::Node* c = carriedOf(*e);
    const eng::Vec2 home = e->tool.home.value_or(e->restAt);
    if (options_.back == Back::AtOnce) {
        // A tool with a hand node needs no move: its resting node never left, and settle() swaps
        // the two.
        if (!e->tool.hand) c->setPosition(home);
        settle(id);
        return;
    }
    eng::RefPtr<eng::ActionInterval> move = eng::MoveTo::create(options_.tripTime, home);
    if (options_.tripEase) move = eng::EaseBackOut(move.get());
    // The tray is kept alive until the trip ends, so that the call at its end is always safe.
    eng::RefPtr<ToolTray> self(this);
    // Captures the id and not the entry, whose address may change if add() is called during the
    // trip.
    eng::RefPtr<eng::Action> trip =
        eng::Sequence::create({move.get(), eng::CallFunc::create([self, id] { self->settle(id); }).get()});
    // Lets take() stop the whole sequence; settle() is then not called, and atHome stays false.
    trip->setTag(kTripTag);
    c->runAction(trip.get());
}

// Home: the resting node shows again, with its z-order and its ready opacity.
void ToolTray::settle(int id) {
    if (!entry(id)) return;
    Entry* e = &tools_[id - 1];
    e->atHome = true;
    if (e->tool.hand) {
        e->tool.hand->setVisible(false);
        e->tool.rest->setVisible(true);
    }
    if (options_.carriedZ >= 0) setZ(carriedOf(*e), e->restZ);
    // Needs both options, since without readyOpacity there is no value to give back. ready()
    // compares exactly, so this also makes the tool pickable again.
    if (options_.heldOpacity >= 0 && options_.readyOpacity >= 0)
        e->tool.rest->setOpacity(static_cast<uint8_t>(options_.readyOpacity));
}

eng::Node* ToolTray::carried() const {
    const Entry* e = entry(held_);
    return e ? carriedOf(*e) : nullptr;
}

eng::Node* ToolTray::rest(int id) const {
    const Entry* e = entry(id);
    return e ? e->tool.rest.get() : nullptr;
}

eng::Node* ToolTray::hand(int id) const {
    const Entry* e = entry(id);
    // Null also for a known tool whose resting node is carried.
    return e ? e->tool.hand.get() : nullptr;
}
