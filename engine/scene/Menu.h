#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"

namespace eng {

// Holds buttons. Menus are offered each new touch before any layer; a menu claims it only when
// it and all its ancestors are visible, it is enabled and touch-on, and the point is on a
// visible, enabled item. A claimed touch's moves and end go to this menu alone.
class Menu : public Layer {
public:
    Menu();
    [[nodiscard]] static RefPtr<Menu> create();
    [[nodiscard]] static RefPtr<Menu> create(RefPtr<MenuItemImage> item);

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    MenuItemImage* itemAt(Vec2 designPoint) const;

private:
    bool enabled_ = true;
    RefPtr<MenuItemImage> active_;
};

}  // namespace eng
