#pragma once
// Tools (or any items) that wait at rest, are picked by a touch, carried under the finger and
// either dropped on a target, which the scene decides, or sent back when the finger lifts.
//
// How a scene uses it:
//   ToolTray::Options o;  o.grip = ToolTray::Grip::WhereTouched;  o.back = ToolTray::Back::Trip;
//   tray_ = ToolTray::create(o);
//   addChild(tray_);                                           // its timers and actions live on it
//   const int shovel = tray_->add({shovelSprite, nullptr, {}, {arrow}, homePoint});
//   ... touch begin:  if (int id = tray_->pickAt(touchPoint_)) { ...the scene's own pick steps... }
//   ... touch move:   if (tray_->carry(touchPoint_) && tray_->heldTouches(target)) {
//                         tray_->drop();  ...the scene's step for that target... }
//   ... touch end:    tray_->sendBack();
// A tool is its resting node and, where the tool in the hand is another picture (the Hospital's
// tools), its hand node; without one the resting node itself is carried. The nodes stay where
// the scene put them (any parent): the tray only moves, shows, hides and reorders them. Points
// given to it are in the carried node's parent's space. The tool's arrows show while it is
// carried; the hint (a call the scene gives) is hidden when the tray says. A scene whose items
// go home in different ways (eased or not, in other times) keeps one tray per way; a pick with
// conditions of its own tests them first and then calls take().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ToolTray : public eng::Node {
public:
    // Where a carried tool sits: at the finger plus the tool's offset, or keeping the offset
    // between the finger and the tool at the moment it was picked.
    enum class Grip { AtOffset, WhereTouched };
    // How a released tool goes home: at once (its resting node shows where it rests), or on a
    // trip, moving there.
    enum class Back { AtOnce, Trip };
    // When the hint is hidden: at the pick, or at every carrying move.
    enum class HintOff { OnPick, OnCarry };

    struct Options {
        Grip grip = Grip::AtOffset;
        Back back = Back::AtOnce;
        float tripTime = 0.2f;
        bool tripEase = false;     // the trip eases back out
        // The z-order a carried node takes (kept when negative), given back when it is home.
        int carriedZ = -1;
        // pickAt() takes only tools at this opacity (any when negative); a carried tool takes
        // heldOpacity (none when negative) and gets readyOpacity back when it is home.
        int readyOpacity = -1;
        int heldOpacity = -1;
        // pickAt() takes only tools that run no action (a tool still on its trip home, shaking
        // or bumping).
        bool idleOnly = false;
        // A picked tool bumps to bumpScale and back to its own scale (0.2 s each) when above 0.
        float bumpScale = 0;
        // A picked tool's own actions stop (a pulse or a trip still running).
        bool stopActionsOnPick = false;
        std::string pickSound = "tap button.mp3";
        std::function<void()> hideHint;
        HintOff hintOff = HintOff::OnCarry;
    };

    struct Tool {
        eng::RefPtr<eng::Node> rest;  // the tool at rest; what a touch picks
        eng::RefPtr<eng::Node> hand;  // the tool in the hand; null: `rest` is carried
        eng::Vec2 offset;             // Grip::AtOffset: from the finger to the carried node
        std::vector<eng::RefPtr<eng::Node>> arrows;  // shown while carried
        std::optional<eng::Vec2> home;  // where a trip ends; else where the tool was picked
    };

    static eng::RefPtr<ToolTray> create(const Options& options);
    bool init(const Options& options);

    // Registers a tool; its id (1, 2, 3 ... in order), or 0 (logged) without a resting node.
    int add(Tool tool);

    // The first tool, in the order added, that is ready and whose resting node is visible and
    // holds `finger` (in its parent's space); 0 for none.
    int toolAt(eng::Vec2 finger) const;
    // Takes tool `id` into the hand at `finger`: the pick sound, the held opacity, the bump,
    // the carried z. A tool already in the hand is let go first. False for an unknown id.
    bool take(int id, eng::Vec2 finger);
    // toolAt, then take; the id taken or 0.
    int pickAt(eng::Vec2 finger);

    // Moves the tool in the hand to the finger: the resting node hides and the hand node shows,
    // the arrows show. False when nothing is in the hand.
    bool carry(eng::Vec2 finger);
    // Whether the carried node's box meets `target`'s box, or holds a point (in the carried
    // node's parent's space).
    bool heldTouches(const eng::Node* target) const;
    bool heldCovers(eng::Vec2 point) const;

    // The tool leaves the hand where it is; the scene takes it from there.
    void drop();
    // The tool leaves the hand and goes home (touch end). Nothing in the hand: nothing happens.
    void sendBack();
    // Forgets the tool in the hand, touching nothing (a step that ended with its own moves).
    void letGo();

    int held() const { return held_; }
    // The node that follows the finger (the hand node, or the resting one), or null.
    eng::Node* carried() const;
    eng::Node* rest(int id) const;
    eng::Node* hand(int id) const;
    int count() const { return static_cast<int>(tools_.size()); }

private:
    struct Entry {
        Tool tool;
        int restZ = 0;       // its z-order at rest
        eng::Vec2 restAt;    // where it was picked from home
        bool atHome = true;  // false from the pick until it has settled at home
    };
    const Entry* entry(int id) const;
    bool ready(const Entry& e) const;
    eng::Node* carriedOf(const Entry& e) const { return e.tool.hand ? e.tool.hand.get() : e.tool.rest.get(); }
    void setArrowsVisible(const Entry& e, bool visible) const;
    void settle(int id);

    Options options_;
    std::vector<Entry> tools_;
    int held_ = 0;
    eng::Vec2 grip_;  // finger minus the carried node's position at the pick
};
