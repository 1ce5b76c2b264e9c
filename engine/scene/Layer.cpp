/*
 * Keeps a layer registered with the key dispatcher only while it is running and its keypad flag is
 * on.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/KeyDispatcher.h"

namespace eng {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().getWinSize());
}

Layer::~Layer() {
    // A layer can outlive the Director, so check that it still exists first.
    if (Director::exists()) Director::get().keyDispatcher().remove(this);
}

RefPtr<Layer> Layer::create() { return make<Layer>(); }

void Layer::setTouchEnabled(bool on) { touchEnabled_ = on; }

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    // Off stage only the flag changes; onEnter() registers the layer later.
    if (!isRunning()) return;
    if (on) Director::get().keyDispatcher().add(this);
    else Director::get().keyDispatcher().remove(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (keypadEnabled_) Director::get().keyDispatcher().add(this);
}

void Layer::onExit() {
    Director::get().keyDispatcher().remove(this);
    Node::onExit();
}

}  // namespace eng
