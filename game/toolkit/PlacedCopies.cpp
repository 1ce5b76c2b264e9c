/*
 * Manages picture copies that the child places, drags, pinches and takes away. add() gives each
 * copy a tag and lists it in onTable_; touches then select a copy by tag, and the move and pinch
 * code acts on that selection. The delete button brings up a close mark on each listed copy, and a
 * tapped mark leads back to its copy through the tag. A scheduled check shrinks the delete button
 * once the list is empty, and the next add() brings it back.
 */
#include "game/toolkit/PlacedCopies.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

constexpr char kRemoveKey[] = "PlacedCopies.scheduleRemove";
constexpr char kDeleteModeKey[] = "PlacedCopies.changeDeleteBtn";
// The delete button's two moves are tagged so that each can cancel the other: a button
// still coming back when the table empties would otherwise grow again over an empty table.
constexpr int kComeBackTag = 0xDE1;
constexpr int kShrinkTag = 0xDE0;
// Pinch fingers closer than this give no usable ratio.
constexpr float kLeastDistance = 0.2f;


bool finite(float v) { return std::isfinite(v); }

}  // namespace

eng::RefPtr<PlacedCopies> PlacedCopies::create(const Options& options) {
    eng::RefPtr<PlacedCopies> copies = eng::make<PlacedCopies>();
    if (!copies->init(options)) return nullptr;
    return copies;
}

bool PlacedCopies::init(const Options& options) {
    // touchMoved() hands these limits to std::clamp, which is undefined when the lower one is
    // above the upper. The lower limit must also be above 0: a copy pinched down to scale 0 could
    // not grow again by any ratio.
    if (!finite(options.minScale) || !finite(options.maxScale) || options.minScale <= 0 ||
        options.maxScale < options.minScale || !finite(options.bandLow) || !finite(options.bandHigh) ||
        options.bandHigh < options.bandLow) {
        eng::log::error("PlacedCopies: scale limits or band out of order; no copies");
        return false;
    }
    options_ = options;
    deleteButton_ = eng::Sprite::create(kDeletePicture);
    deleteButton_->setPosition(options_.deleteButtonAt);
    // Nothing to delete yet: at scale 0 its box is empty, so it cannot be touched.
    deleteButton_->setScale(0);
    addChild(deleteButton_.get(), options_.deleteButtonZ);
    return true;
}

void PlacedCopies::onEnter() {
    eng::Node::onEnter();
    // Done on each entry and not in init(), because onExit() may have switched multi-touch off in
    // between.
    demoClass::setMultiTouchOn(true);
}

void PlacedCopies::onExit() {
    if (options_.releaseMultiTouchOnExit) demoClass::setMultiTouchOn(false);
    eng::Node::onExit();
}

// --- adding and taking away ---

eng::RefPtr<eng::Sprite> PlacedCopies::add(const std::string& picture, eng::Vec2 at, eng::Vec2 markOffset) {
    eng::RefPtr<eng::Sprite> c = eng::Sprite::create(picture);
    // The copy, its mark button and its onTable_ entry share this tag, which is how
    // close_Clicked() gets from the mark to the copy.
    const int tag = nextTag_++;
    c->setScale(POSX(), POSY());
    c->setTag(tag);
    c->setPosition(at);
    addChild(c.get(), options_.copyZ);

    // The scene may keep a copy after the piece is gone: the mark then does nothing.
    eng::WeakPtr<PlacedCopies> self(this);
    eng::RefPtr<eng::MenuItemImage> button = eng::MenuItemImage::create(kClosePicture, kClosePicture, [self](eng::Node* sender) {
        if (eng::RefPtr<PlacedCopies> copies = self.lock()) copies->close_Clicked(sender);
    });
    button->setTag(tag);
    button->setScale(isIphone5 ? 1.1f : 0.8f);
    eng::RefPtr<eng::Menu> mark = eng::Menu::create(button.get());
    const eng::Size size = c->getContentSize();
    // The mark is a child of the copy, so its place is given in the copy's own unscaled space: the
    // far corner of the content size, plus the caller's offset.
    mark->setPosition(eng::Vec2{size.width, size.height} + markOffset);
    mark->setVisible(false);
    c->addChild(mark.get(), kCloseMarkZ, kCloseMarkTag);
    // New copies go to the back of the list, which is why selectAt() searches from the back.
    onTable_.push_back({c, tag});

    sparkle(at);
    if (!isScheduled(kRemoveKey)) schedule(kRemoveKey, [this](float) { scheduleRemove(); });
    // The new copy's mark starts hidden, so delete mode ends here and the older marks are hidden
    // to match.
    if (deleteMode_ == 2) {
        deleteMode_ = 1;
        HideCloseButton();
    }

    // Clearing the flag lets scheduleRemove() act the next time the table empties. Both moves are
    // stopped because an unfinished shrink would end at scale 0 with a copy on the table, and an
    // earlier return would run beside the new one. Several quick adds therefore restart the 0.8 s
    // wait each time.
    shrinking_ = false;
    deleteButton_->stopActionByTag(kShrinkTag);
    deleteButton_->stopActionByTag(kComeBackTag);
    eng::RefPtr<eng::Action> comeBack = eng::Sequence::create(
        {eng::DelayTime::create(0.8f).get(),
         eng::EaseBackOut(eng::ScaleTo::create(0.3f, options_.deleteButtonScale).get()).get()});
    comeBack->setTag(kComeBackTag);
    deleteButton_->runAction(comeBack.get());
    return c;
}

void PlacedCopies::sparkle(eng::Vec2 at) {
    eng::RefPtr<eng::ParticleSystem> system = eng::ParticleSystem::create(kSparkle);
    if (system) {
        system->setScale(POSX(), POSY());
        // On the parent, so that the sparkle shows over the scene's panels, not only over the copies.
        eng::Node* holder = getParent() ? getParent() : this;
        // `at` is in this node's space, so for another holder it goes through world space into
        // that holder's own.
        system->setPosition(holder == this ? at : holder->convertToNodeSpace(convertToWorldSpace(at)));
        holder->addChild(system.get(), kSparkleZ);
        system->resetSystem();
    }
    playEffect(kSparkleSound);
}

void PlacedCopies::close_Clicked(eng::Node* item) {
    if (!item) return;
    const int tag = item->getTag();
    auto it = std::find_if(onTable_.begin(), onTable_.end(), [tag](const Placed& p) { return p.tag == tag; });
    if (it == onTable_.end()) {
        eng::log::warn("PlacedCopies::close_Clicked: no copy " + std::to_string(tag) + " on the table");
        return;
    }
    playEffect(kCloseSound);
    // Out of sight, not removed: the copy keeps its tag, which is never given again.
    it->sprite->setPosition(kTakenAway);
    // The selection must not keep naming a tag that has left the list.
    if (selected_ == tag) selected_ = 0;
    onTable_.erase(it);
}

void PlacedCopies::scheduleRemove() {
    if (!onTable_.empty() || shrinking_) return;
    // Started once per empty spell, so the shrink runs to its end instead of restarting.
    shrinking_ = true;
    deleteButton_->stopActionByTag(kComeBackTag);
    eng::RefPtr<eng::Action> shrink = eng::Sequence::create(
        {eng::DelayTime::create(0).get(), eng::EaseBackOut(eng::ScaleTo::create(0.5f, 0).get()).get()});
    shrink->setTag(kShrinkTag);
    deleteButton_->runAction(shrink.get());
}

// --- close marks ---

void PlacedCopies::setMarksVisible(bool visible) {
    for (const Placed& p : onTable_)
        if (eng::Node* mark = p.sprite->getChildByTag(kCloseMarkTag)) mark->setVisible(visible);
}

void PlacedCopies::ShowCloseButton() { setMarksVisible(true); }

void PlacedCopies::HideCloseButton() { setMarksVisible(false); }

void PlacedCopies::changeDeleteBtn() { deleteMode_ = 2; }

void PlacedCopies::setControlsVisible(bool visible) {
    deleteButton_->setVisible(visible);
    // Delete mode outlasts the hiding, so the marks come back only if they belonged on screen
    // before.
    if (!visible) HideCloseButton();
    else if (deleteMode_ == 2) ShowCloseButton();
}

// --- touches ---

eng::Vec2 PlacedCopies::local(eng::Vec2 designPoint) const { return convertToNodeSpace(designPoint); }

void PlacedCopies::turnTo(eng::Sprite* c, eng::Vec2 first, eng::Vec2 second) const {
    // The angle runs from the first finger to the second, so swapping them turns the copy half
    // round. With the second at the same x and a larger y, a is about 1.5708 and the rotation
    // comes to about -90.05 degrees.
    const double a = std::atan2(second.y - first.y, second.x - first.x);
    // The turn is measured with 3.14 for pi, as the copies have always turned.
    c->setRotation(static_cast<float>(-(a * 180 / 3.14)));
}

bool PlacedCopies::touchBegan(const std::vector<eng::Touch*>& touches, eng::Vec2 finger, Order order) {
    // The pinch goes to the copy that was already selected, so it is tried before this touch can
    // select another.
    pinchBegan(touches);
    if (order == Order::SelectFirst) {
        // In this order a hit on a copy skips deleteTouch(), so a copy lying over the delete
        // button wins and delete mode stays as it is. In the other order the button reacts first
        // and a copy may still be selected. Either way the result speaks only of a copy: a touch
        // that the delete button alone took gives false.
        if (selectAt(finger) != 0) return true;
        deleteTouch(finger);
        return false;
    }
    deleteTouch(finger);
    return selectAt(finger) != 0;
}

bool PlacedCopies::pinchBegan(const std::vector<eng::Touch*>& touches) {
    eng::Sprite* c = selectedCopy();
    if (!c || touches.size() != 2 || !touches[0] || !touches[1]) return false;
    touchMode_ = 2;
    const eng::Vec2 a = local(touches[0]->getLocation()), b = local(touches[1]->getLocation());
    c->setPosition((a + b) * 0.5f);
    turnTo(c, a, b);
    return true;
}

bool PlacedCopies::deleteTouch(eng::Vec2 finger) {
    // A touch that gets here ends delete mode even when it lands on the delete button. In that
    // case the mode goes from 2 to 1, the marks hide, and the block below shows them again and
    // sets 2. A touch elsewhere stops after the first part, with the marks hidden.
    if (deleteMode_ == 2) {
        deleteMode_ = 1;
        HideCloseButton();
    }
    if (!deleteButton_->getBoundingBox().containsPoint(finger)) return false;
    if (deleteButton_->isVisible() && deleteMode_ == 1) {
        ShowCloseButton();
        deleteMode_ = 2;
        scheduleOnce(kDeleteModeKey, [this](float) { changeDeleteBtn(); }, 0.3);
    }
    playEffect(kPickSound);
    const float m = options_.deleteButtonScale;
    deleteButton_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f * m).get(), eng::ScaleTo::create(0.1f, m).get()}).get());
    return true;
}

int PlacedCopies::selectAt(eng::Vec2 finger) {
    // From the newest to the oldest, so where copies overlap the one added last is picked.
    for (auto it = onTable_.rbegin(); it != onTable_.rend(); ++it) {
        if (!it->sprite->getBoundingBox().containsPoint(finger)) continue;
        selected_ = it->tag;
        if (options_.logSelection) eng::log::debug("Objects_Move_Tag=" + std::to_string(selected_));
        playEffect(kPickSound);
        return selected_;
    }
    // A miss leaves selected_ untouched; touchEnded() is what clears it.
    return 0;
}

void PlacedCopies::touchMoved(const std::vector<eng::Touch*>& touches, eng::Vec2 finger) {
    eng::Sprite* c = selectedCopy();
    if (!c || touches.empty() || touches.size() > 2) return;
    if (touches.size() == 2) {
        if (!touches[0] || !touches[1]) return;
        touchMode_ = 2;
        const eng::Vec2 a = local(touches[0]->getLocation()), b = local(touches[1]->getLocation());
        const eng::Vec2 pa = local(touches[0]->getPreviousLocation()), pb = local(touches[1]->getPreviousLocation());
        const float now = (a - b).length(), before = (pa - pb).length();
        // A ratio of 0 avoids dividing by a tiny distance and makes the clamp below settle on
        // minScale. Otherwise the scale follows the fingers: at scale 1, a distance going from 100
        // to 120 gives 1.2, if the limits allow it.
        const float ratio = now <= kLeastDistance || before <= kLeastDistance ? 0.0f : now / before;
        const float s = std::clamp(c->getScaleX() * ratio, options_.minScale, options_.maxScale);
        // One value for both axes: the first pinch replaces the separate POSX and POSY scales
        // given in add().
        c->setScale(s);
        turnTo(c, a, b);
        // The band limits only where the copy goes; its size and turn follow the fingers outside
        // it too.
        if (inBand(finger.y)) c->setPosition((a + b) * 0.5f);
        return;
    }
    // touchMode_ stays 2 from a pinch until touchEnded(), so a finger left alone after a pinch
    // does not drag the copy before then.
    if (touchMode_ != 1 || !inBand(finger.y)) return;
    // Raised only when a drag really moves the copy; a plain tap changes the drawing order only
    // through raiseOnRelease.
    reorderChild(c, options_.draggedZ);
    c->setPosition(finger + options_.dragOffset);
}

void PlacedCopies::touchEnded() {
    // The copy has to be fetched and raised before the selection is cleared below.
    if (eng::Sprite* c = selectedCopy(); c && options_.raiseOnRelease) reorderChild(c, options_.draggedZ);
    selected_ = 0;
    touchMode_ = 1;
}

// --- queries ---

eng::Sprite* PlacedCopies::copy(int tag) const {
    // Looks only among the copies still on the table, so the tag of one taken away gives null, and
    // closeMark() then gives null as well.
    for (const Placed& p : onTable_)
        if (p.tag == tag) return p.sprite.get();
    return nullptr;
}

eng::Node* PlacedCopies::closeMark(int tag) const {
    eng::Sprite* c = copy(tag);
    return c ? c->getChildByTag(kCloseMarkTag) : nullptr;
}
