#pragma once
// A voice line inside an action sequence: it plays when the step starts and is cut when the
// step ends, however it ends (its time is up, the sequence moves on, or it is removed).
#include <cstdint>
#include <string>

#include "engine/actions/Action.h"

class SoundAction : public eng::ActionInterval {
public:
    [[nodiscard]] static eng::RefPtr<SoundAction> create(const std::string& fileName, float duration);

    ~SoundAction() override = default;
    void startWithTarget(eng::Node* target) override;
    void stop() override;
    eng::RefPtr<eng::Action> reverse() const override;
    const std::string& getFileName() const { return fileName_; }
    // The id of the effect started last; 0 until the action has started.
    uint32_t getID() const { return id_; }
    bool init(const std::string& fileName, float duration);
    eng::RefPtr<eng::Action> clone() const override;

    void update(double) override {}

private:
    std::string fileName_;
    uint32_t id_ = 0;
    bool playing_ = false;
};
