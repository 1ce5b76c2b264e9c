#include "engine/scene/Menu.h"

namespace eng {

Menu::Menu() {
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Menu> Menu::create() { return make<Menu>(); }

RefPtr<Menu> Menu::create(RefPtr<MenuItemImage> item) {
    auto m = create();
    if (item) m->addChild(item);
    return m;
}

static bool visibleChain(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItemImage* Menu::itemAt(Vec2 p) const {
    // Topmost item first.
    const auto& kids = sortedChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(item->convertToNodeSpace(p))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isTouchEnabled() || !isRunning() || !visibleChain(this)) return false;
    MenuItemImage* item = itemAt(touch->getLocation());
    if (!item) return false;
    active_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItemImage* item = itemAt(touch->getLocation());
    if (item == active_.get()) return;
    if (active_) active_->unselected();
    active_ = item;
    if (active_) active_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    RefPtr<MenuItemImage> item = active_;
    active_ = nullptr;
    if (!item) return;
    item->unselected();
    // A menu taken off the screen while the finger was down presses nothing: its owner (a
    // popup, a scene) may be gone, and with it what the button's action works on.
    if (!isRunning()) return;
    if (itemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (active_) active_->unselected();
    active_ = nullptr;
}

}  // namespace eng
