/*
 * Pages through a list by scale alone: items of the current page get the shown scale and the rest
 * the hidden one, while no item is added to or taken from the scene. Each change of page ends in
 * turnTo(), which also sets the button opacities. Those opacities are more than looks, since
 * answers() reads them to decide whether a touch counts.
 */
#include "game/toolkit/PagedColumn.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

eng::RefPtr<PagedColumn> PagedColumn::create(const Options& options) {
    eng::RefPtr<PagedColumn> column = eng::make<PagedColumn>();
    if (!column->init(options)) return nullptr;
    return column;
}

bool PagedColumn::init(const Options& options) {
    // perPage is the divisor in pageCount(), so a value of 0 has to be refused before anything is
    // built.
    if (options.perPage < 1 || !std::isfinite(options.revealTime) || !std::isfinite(options.buttonScale)) {
        eng::log::error("PagedColumn: a page needs at least one item and finite times and scales");
        return false;
    }
    options_ = options;
    up_ = eng::Sprite::create(options_.upPicture);
    up_->setPosition(options_.upAt);
    up_->setScale(options_.buttonScale);
    addChild(up_.get());
    down_ = eng::Sprite::create(options_.downPicture);
    down_->setPosition(options_.downAt);
    down_->setScale(options_.buttonScale);
    addChild(down_.get());
    // There are no items yet, so this gives page 1 of 1 and puts both buttons at rest.
    turnTo(1, false);
    return true;
}

int PagedColumn::pageCount() const {
    const int n = static_cast<int>(items_.size());
    // Rounds up: 9 items at 4 a page give (9 + 3) / 4 = 3 pages. An empty list still counts as one
    // page, which keeps the clamp range in turnTo() valid.
    return std::max(1, (n + options_.perPage - 1) / options_.perPage);
}

void PagedColumn::setItems(std::vector<eng::RefPtr<eng::Node>> items) {
    // The former items are only let go here; their scale stays as it was.
    items_.clear();
    for (auto& item : items) {
        if (item) items_.push_back(std::move(item));
        else eng::log::warn("PagedColumn::setItems: a missing item left out");
    }
    turnTo(1, false);
}

void PagedColumn::place(eng::Node* item, bool shown) const {
    // A pulse or a reveal still running would scale a hidden item back into sight.
    item->stopAllActions();
    const eng::Vec2 s = shown ? options_.shownScale : options_.hiddenScale;
    item->setScale(s.x, s.y);
}

void PagedColumn::turnTo(int page, bool animate) {
    page_ = std::clamp(page, 1, pageCount());
    // Page 2 at 4 a page covers indexes 4 to 7. On a short final page `last` lies beyond the list,
    // which the loop bound takes care of.
    const size_t first = static_cast<size_t>((page_ - 1) * options_.perPage);
    const size_t last = first + static_cast<size_t>(options_.perPage);
    const bool grow = animate && options_.revealTime > 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        eng::Node* item = items_[i].get();
        const bool shown = i >= first && i < last;
        // When the page is to grow, its items are put at the hidden scale first, so that the
        // ScaleTo below has something to grow from.
        place(item, shown && !grow);
        if (shown && grow)
            item->runAction(eng::ScaleTo::create(options_.revealTime, options_.shownScale.x, options_.shownScale.y).get());
    }
    up_->setOpacity(page_ > 1 ? kActiveOpacity : kRestOpacity);
    down_->setOpacity(page_ < pageCount() ? kActiveOpacity : kRestOpacity);
}

void PagedColumn::showPage(int page) { turnTo(page, false); }

void PagedColumn::pageUp() {
    if (page_ > 1) turnTo(page_ - 1, true);
}

void PagedColumn::pageDown() {
    if (page_ < pageCount()) turnTo(page_ + 1, true);
}

bool PagedColumn::answers(const eng::Sprite* button, eng::Vec2 finger) const {
    // With the pulse on, a pressed button runs an action for 0.4 s and ignores touches meanwhile,
    // so a quick double tap turns one page, not two.
    return button->getBoundingBox().containsPoint(finger) && button->getNumberOfRunningActions() == 0 &&
           button->getOpacity() > kRestOpacity && button->isVisible();
}

void PagedColumn::press(eng::Sprite* button) {
    if (options_.pressPulse) {
        const float m = options_.buttonScale;
        button->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f * m).get(), eng::ScaleTo::create(0.2f, m).get()}).get());
    }
    if (!options_.pressSound.empty()) eng::Director::get().audio().playEffect(options_.pressSound, false);
}

bool PagedColumn::touchBegan(eng::Vec2 finger) {
    if (answers(up_.get(), finger)) {
        press(up_.get());
        pageUp();
        return true;
    }
    if (answers(down_.get(), finger)) {
        press(down_.get());
        pageDown();
        return true;
    }
    return false;
}

void PagedColumn::setButtonsVisible(bool visible) {
    up_->setVisible(visible);
    down_->setVisible(visible);
}
