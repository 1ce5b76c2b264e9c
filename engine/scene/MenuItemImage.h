#pragma once
#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

// An image button: the normal picture, or the pressed one while a finger holds it.
// Without a pressed picture the normal one stays shown.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    MenuItemImage();
    [[nodiscard]] static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& pressed, Callback cb);

    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }
    void setCallback(Callback cb) { callback_ = std::move(cb); }

    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    void selected();
    void unselected();
    bool isSelected() const { return selected__; }
    void activate();
    // The item's own rect, in its own space.
    Rect rect() const { return Rect(0, 0, getContentSize().width, getContentSize().height); }

private:
    void refresh();
    RefPtr<Sprite> normal_, selected_;
    Callback callback_;
    bool enabled_ = true;
    bool selected__ = false;
};

}  // namespace eng
