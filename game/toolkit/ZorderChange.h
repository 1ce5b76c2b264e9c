#pragma once
// Changes the drawing order of its target as a step of an action sequence; it takes no time.
#include <cstdint>

#include "engine/actions/Action.h"

class ZorderChange : public eng::ActionInterval {
public:
    [[nodiscard]] static eng::RefPtr<ZorderChange> create(uint32_t order);

    ~ZorderChange() override = default;
    void startWithTarget(eng::Node* target) override;
    // The game's name for reading back the stored order.
    uint32_t getFileName() const { return order_; }
    bool init(uint32_t order);
    eng::RefPtr<eng::Action> clone() const override { return create(order_); }

    void update(double) override {}

private:
    uint32_t order_ = 0;
};
