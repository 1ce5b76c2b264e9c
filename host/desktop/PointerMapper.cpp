/*
 * Turns mouse and touch-screen input into touch commands for the sink, converting points with
 * toDesign_ on the way. The mouse and the touch screen exclude each other: a press of one is
 * dropped while the other is held, and moves or lifts without an accepted press send nothing.
 * hover_ follows the pointer even with no button down, so that ctrlDown has a place to anchor.
 */
#include "host/desktop/PointerMapper.h"

#include <set>

#include "engine/base/Log.h"

namespace pwhost {

using eng::TouchPhase;

PointerMapper::PointerMapper(ToDesign toDesign, Sink sink) : toDesign_(std::move(toDesign)), sink_(std::move(sink)) {}

std::vector<eng::DesignFinger> PointerMapper::mouseFingers() const {
    std::vector<eng::DesignFinger> out{{0, mouse_->at}};
    // A reflection through the centre: centre (100, 100) and pointer (130, 90) put finger 1 at
    // (70, 110).
    if (mouse_->mirror) out.push_back({1, mouse_->centre * 2.0f - mouse_->at});
    return out;
}

// Numbers are reused: with 0 and 1 held and 0 lifted, the next finger gets 0.
int PointerMapper::freeId() const {
    std::set<int> used;
    if (mouse_) {
        used.insert(0);
        if (mouse_->mirror) used.insert(1);
    }
    for (const auto& [key, f] : touch_) used.insert(f.id);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}

void PointerMapper::mouseDown(Button button, eng::Vec2 view, bool ctrl) {
    hover_ = toDesign_(view);
    if (button == Button::Other || mouse_) return;
    if (!touch_.empty()) {
        eng::log::debug("input: mouse press ignored while the touch screen is held");
        return;
    }
    const bool mirror = ctrl || button == Button::Right;
    // With a right press and no Ctrl, centre and pointer are the same point, so both fingers land
    // together and part as the mouse moves.
    mouse_ = MouseGesture{button, mirror, (ctrl && anchor_) ? *anchor_ : hover_, hover_};
    HostCommand c;
    // Two fingers land as two events before one frame, as they do on a real screen.
    for (const auto& f : mouseFingers()) c.touches.push_back({TouchPhase::Began, {f}});
    sink_(std::move(c));
}

void PointerMapper::mouseMove(eng::Vec2 view) {
    hover_ = toDesign_(view);
    if (!mouse_ || mouse_->at == hover_) return;
    mouse_->at = hover_;
    sink_(HostCommand::touch(TouchPhase::Moved, mouseFingers()));
}

void PointerMapper::mouseUp(Button button, eng::Vec2 view) {
    hover_ = toDesign_(view);
    // Only the button that began the gesture ends it; others pressed meanwhile were ignored.
    if (!mouse_ || mouse_->button != button) return;
    mouse_->at = hover_;
    sink_(HostCommand::touch(TouchPhase::Ended, mouseFingers()));
    mouse_.reset();
}

void PointerMapper::ctrlDown() {
    // A repeated key-down while Ctrl is held must not shift the centre.
    if (!anchor_) anchor_ = hover_;
}

// A gesture under way is unaffected, as it copied its centre at the press.
void PointerMapper::ctrlUp() { anchor_.reset(); }

void PointerMapper::fingerDown(int64_t key, eng::Vec2 view) {
    if (touch_.count(key)) return;
    if (mouse_) {
        eng::log::debug("input: touch ignored while the mouse is held");
        return;
    }
    eng::DesignFinger f{freeId(), toDesign_(view)};
    touch_[key] = f;
    sink_(HostCommand::touch(TouchPhase::Began, {f}));
}

void PointerMapper::fingerMove(int64_t key, eng::Vec2 view) {
    auto it = touch_.find(key);
    if (it == touch_.end()) return;
    const eng::Vec2 at = toDesign_(view);
    if (it->second.at == at) return;
    it->second.at = at;
    sink_(HostCommand::touch(TouchPhase::Moved, {it->second}));
}

void PointerMapper::fingerUp(int64_t key, eng::Vec2 view) {
    auto it = touch_.find(key);
    if (it == touch_.end()) return;
    it->second.at = toDesign_(view);
    sink_(HostCommand::touch(TouchPhase::Ended, {it->second}));
    touch_.erase(it);
}

void PointerMapper::releaseAll() {
    if (mouse_) {
        sink_(HostCommand::touch(TouchPhase::Ended, mouseFingers()));
        mouse_.reset();
    }
    // One command per finger, so FrameStepper spreads these lifts over as many frames.
    for (const auto& [key, f] : touch_) sink_(HostCommand::touch(TouchPhase::Ended, {f}));
    touch_.clear();
    anchor_.reset();
}

}  // namespace pwhost
