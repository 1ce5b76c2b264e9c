/*
 * Shows a button as two child sprites, one visible at a time. Both image setters go through
 * swapChild and end in refresh, which picks the visible sprite from the pressed flag. Only
 * selected and unselected change that flag; activate just runs the callback.
 */
#include "engine/scene/MenuItemImage.h"

namespace eng {

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed, Callback cb) {
    auto item = make<MenuItemImage>();
    item->setNormalImage(normal);
    if (!pressed.empty()) item->setSelectedImage(pressed);
    item->callback_ = std::move(cb);
    return item;
}

static void swapChild(Node* parent, RefPtr<Sprite>& slot, const std::string& file) {
    if (slot) parent->removeChild(slot.get());
    slot = Sprite::create(file);
    slot->setAnchorPoint({0, 0});
    parent->addChild(slot.get());
}

void MenuItemImage::setNormalImage(const std::string& file) {
    swapChild(this, normal_, file);
    // The size comes from the normal picture alone, so a larger pressed picture does not widen
    // rect().
    setContentSize(normal_->getContentSize());
    refresh();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    swapChild(this, selected_, file);
    refresh();
}

void MenuItemImage::refresh() {
    bool showPressed = selected__ && selected_;
    if (normal_) normal_->setVisible(!showPressed);
    if (selected_) selected_->setVisible(showPressed);
}

void MenuItemImage::setEnabled(bool e) { enabled_ = e; }
void MenuItemImage::selected() { selected__ = true; refresh(); }
void MenuItemImage::unselected() { selected__ = false; refresh(); }

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Node> keep(this);  // the callback may remove the button
    // Run a copy: the callback may call setCallback, which would replace the function while it is
    // running.
    auto cb = callback_;
    cb(this);
}

}  // namespace eng
