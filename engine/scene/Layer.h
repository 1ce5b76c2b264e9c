#pragma once
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

// A full-window node that can take touches (as sets) and the back key. Its position is its
// bottom-left corner; its anchor is only the pivot of scale and rotation.
class Layer : public Node {
public:
    Layer();
    ~Layer() override;
    [[nodiscard]] static RefPtr<Layer> create();

    // Switching on when already on does nothing.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // The back key: handlers are called in the order they were switched on.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Each call gets only the touches of this event.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
    virtual void onKeyBackClicked() {}

    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace eng
