/*
 * Turns window points into Touch objects that live from began to ended or cancelled, then offers
 * them to menus and passes the unclaimed ones to layers. Three records keyed by finger id carry
 * state between events: the touches that are down, the menu owning each claimed one, and the ids
 * refused at their start, whose later events are dropped. While input is blocked, moves and ends
 * still update these records, but no handler is called.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace eng {

void TouchDispatcher::reset() {
    touches_.clear();
    claims_.clear();
    ignored_.clear();
}

// Drawing order: negative-z children, the node itself, the rest.
void TouchDispatcher::collect(Node* n, std::vector<Menu*>& menus, std::vector<Layer*>& layers) {
    const auto& kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], menus, layers);
    // Menu is tested first, so a menu is never also listed as a plain layer.
    if (auto* m = dynamic_cast<Menu*>(n)) menus.push_back(m);
    else if (auto* l = dynamic_cast<Layer*>(n); l && l->isTouchEnabled()) layers.push_back(l);
    for (; i < kids.size(); ++i) collect(kids[i], menus, layers);
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<TouchPoint>& points, Node* scene, bool blocked) {
    Director& d = Director::get();
    std::vector<RefPtr<Touch>> set;
    std::vector<RefPtr<Touch>> ending;
    for (const TouchPoint& p : points) {
        Vec2 design = d.convertToGL(p.view);
        if (phase == TouchPhase::Began) {
            if (touches_.count(p.id)) {
                // Marking the id ignored here would swallow the held finger's own moves and
                // end, leaving it down for good (and, without multi-touch, every later touch).
                log::warn("touch " + std::to_string(p.id) + " began again while down; the repeat is ignored");
                continue;
            }
            // Fingers accepted earlier in the same event count too: with multi-touch off, if 3 and
            // 5 begin together in that order, 5 is refused, and stays so until it lifts, even if 3
            // lifts first.
            bool busy = !multiTouch_ && !touches_.empty();
            if (blocked || busy || !scene) {
                ignored_.insert(p.id);
                continue;
            }
            ignored_.erase(p.id);
            auto t = make<Touch>(p.id, p.view, design);
            touches_[p.id] = t;
            set.push_back(t);
            continue;
        }
        if (ignored_.count(p.id)) {
            if (phase != TouchPhase::Moved) ignored_.erase(p.id);
            continue;
        }
        auto it = touches_.find(p.id);
        if (it == touches_.end()) continue;
        it->second->moveTo(p.view, design);
        set.push_back(it->second);
        if (phase != TouchPhase::Moved) {
            ending.push_back(it->second);
            // The finger is already gone from the map when handlers run; the set keeps the Touch
            // alive for them.
            touches_.erase(it);
        }
    }
    if (set.empty()) return;
    if (blocked || !scene) {
        // The delivery loop that normally drops claims is skipped here. A claim left behind would
        // send the moves of a later press with the same id to the old menu, even if no menu had
        // accepted that press.
        for (auto& t : ending) claims_.erase(t->getId());
        return;
    }

    std::vector<Menu*> menus;
    std::vector<Layer*> layers;
    collect(scene, menus, layers);
    // Reversing the drawing order puts the topmost first, and the references keep each handler
    // alive if a callback removes it from the scene.
    std::vector<RefPtr<Menu>> menuHold(menus.rbegin(), menus.rend());
    std::vector<RefPtr<Layer>> layerHold(layers.rbegin(), layers.rend());

    // Keep a stable order by id inside one event: handlers that take "one touch of the set"
    // and two-finger gestures both depend on it.
    std::sort(set.begin(), set.end(), [](const RefPtr<Touch>& a, const RefPtr<Touch>& b) { return a->getId() < b->getId(); });

    std::vector<Touch*> free;
    for (auto& t : set) {
        if (phase == TouchPhase::Began) {
            bool claimed = false;
            for (auto& m : menuHold)
                if (m->onTouchBegan(t.get())) {
                    claims_[t->getId()] = m;
                    claimed = true;
                    break;
                }
            if (!claimed) free.push_back(t.get());
            continue;
        }
        auto c = claims_.find(t->getId());
        if (c == claims_.end()) {
            free.push_back(t.get());
            continue;
        }
        // This reference keeps the menu alive after its claim is erased, which happens before the
        // final callback.
        RefPtr<Menu> m = c->second;
        if (phase == TouchPhase::Moved) m->onTouchMoved(t.get());
        else {
            claims_.erase(c);
            if (phase == TouchPhase::Ended) m->onTouchEnded(t.get());
            else m->onTouchCancelled(t.get());
        }
    }
    if (free.empty()) return;
    for (auto& l : layerHold) {
        // Checked again for each layer, because a menu or a layer called earlier in this event may
        // have taken it off the scene or switched its touches off.
        if (!l->isRunning() || !l->isTouchEnabled()) continue;
        switch (phase) {
            case TouchPhase::Began: l->onTouchesBegan(free); break;
            case TouchPhase::Moved: l->onTouchesMoved(free); break;
            case TouchPhase::Ended: l->onTouchesEnded(free); break;
            case TouchPhase::Cancelled: l->onTouchesCancelled(free); break;
        }
    }
}

}  // namespace eng
