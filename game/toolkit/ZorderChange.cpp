#include "game/toolkit/ZorderChange.h"

#include "engine/scene/Node.h"

eng::RefPtr<ZorderChange> ZorderChange::create(uint32_t order) {
    eng::RefPtr<ZorderChange> action = eng::make<ZorderChange>();
    action->init(order);
    return action;
}

bool ZorderChange::init(uint32_t order) {
    order_ = order;
    setDuration(0);
    return true;
}

void ZorderChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (!target) return;
    // The engine's orders are signed; the stored value is the game's unsigned one.
    target->setLocalZOrder(static_cast<int>(order_));
}
