#pragma once
// Puts a picture change into an action sequence: wait the duration, then show the new
// picture for good.
#include <string>

#include "engine/actions/Action.h"

class ImageChange : public eng::ActionInterval {
public:
    // Null (logged) when there is no picture name to change to.
    [[nodiscard]] static eng::RefPtr<ImageChange> create(const std::string& fileName, float duration);

    ~ImageChange() override = default;
    void startWithTarget(eng::Node* target) override;
    const std::string& getFileName() const { return fileName_; }
    bool init(const std::string& fileName, float duration);
    bool init(const std::string& fileName);
    eng::RefPtr<eng::Action> clone() const override;

    // The action does nothing of its own while it runs: the swap is a separate action.
    void update(double) override {}

    // The one-frame animation's frame length.
    static constexpr float kFrameTime = 0.1f;

private:
    std::string fileName_;
};
