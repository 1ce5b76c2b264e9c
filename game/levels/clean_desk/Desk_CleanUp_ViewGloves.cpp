// The gloves put onto the girl's hands in the store room, then the sorting: the gloved hand
// searches the desk with its grab spot, carries one item at a time and drops it into the bin
// whose mouth the grab spot covers, if it is the item's own bin.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ZorderChange.h"

namespace {

eng::Vec2 P(double x, double y) { return layout::point(x, y); }

// The zone lists min x, max x, min y and max y in layout units. Each bound is scaled before the
// test, and the edges count as inside.
bool inZone(eng::Vec2 p, const float (&zone)[4]) {
    return p.x >= layout::x(zone[0]) && p.x <= layout::x(zone[1]) && p.y >= layout::y(zone[2]) &&
           p.y <= layout::y(zone[3]);
}

// The move is relative: the node ends 500 layout units left of where it stands, so it must already
// be waiting that far to the right of its place.
void slideIn(eng::Node* node, float seconds) {
    node->runAction(eng::EaseBackOut(eng::MoveBy::create(seconds, P(-500, 0)).get()).get());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Gloves

void Desk_CleanUp_View::gloveBegan() {
    // Not while the store room still grows.
    if (storeRoom_->getScaleX() != 1.0f) return;
    // Opacity doubles as the glove's state: 255 is at rest, 254 in hand and 253 worn. The
    // running-action test also refuses a glove that is still sliding in or on its way home.
    for (size_t g = 0; g < 2; ++g) {
        eng::Sprite* glove = gloves_[g].get();
        if (!glove->getBoundingBox().containsPoint(touchPoint_) || glove->getOpacity() != 255 ||
            glove->getNumberOfRunningActions() > 0)
            continue;
        hideHandHint();
        effect(kTapSound);
        glove->setOpacity(254);
        // A glove at home is drawn at 0.65 of this scale. releaseTool shrinks it again if it is
        // dropped before reaching the hand.
        glove->setScale(LayoutScale());
        showArrow(g == 0 ? kLeftArrow : kRightArrow);
        return;
    }
}

// Only a glove at 254 follows the finger. The zone is tested against the touch point, not the
// glove's box, so the finger itself has to reach the hand.
void Desk_CleanUp_View::gloveMoved() {
    if (gloves_[0]->getOpacity() == 254) {
        settingHide();
        gloves_[0]->setPosition(touchPoint_);
        if (inZone(touchPoint_, kLeftZone)) leftGloveOn();
    } else if (gloves_[1]->getOpacity() == 254) {
        settingHide();
        gloves_[1]->setPosition(touchPoint_);
        if (inZone(touchPoint_, kRightZone)) rightGloveOn();
    }
}

void Desk_CleanUp_View::leftGloveOn() {
    eng::Sprite* glove = gloves_[0].get();
    effect("put sound.mp3");
    glove->setPosition(kPark);
    glove->setVisible(false);
    // 253 ends the drag: further moves find no glove at 254, so this method cannot run twice, and
    // releaseTool no longer sends the glove home.
    glove->setOpacity(253);
    // If the gloved picture cannot be loaded, the bare hand keeps its old texture and the sequence
    // still goes on.
    if (eng::RefPtr<eng::Texture> gloved = eng::Director::get().textureCache().load("DC_Left_Gloves-hand.png"))
        bareHands_[0]->setTexture(gloved.get());
    burstAt(P(412, 182));
    settingShow();
    fillProgress();
    Hide_Indication();
    // The plate is first put 500 to the right, then slides back by the same amount, so it comes in
    // together with the second glove and ends where it stood.
    plate_->setPositionX(plate_->getPositionX() + layout::x(500));
    slideIn(plate_.get(), 0.5f);
    slideIn(gloves_[1].get(), 0.5f);
    oneWayHint(0.5f, {857, 557}, {735, 168});
}

void Desk_CleanUp_View::rightGloveOn() {
    eng::Sprite* glove = gloves_[1].get();
    effect("put sound.mp3");
    glove->setPosition(kPark);
    glove->setVisible(false);
    glove->setOpacity(253);
    if (eng::RefPtr<eng::Texture> gloved = eng::Director::get().textureCache().load("DC_Right_Gloves-hand.png"))
        bareHands_[1]->setTexture(gloved.get());
    burstAt(P(735, 191));
    // With no glove left to show, the plate is moved aside and, unlike after the left glove, does
    // not slide back.
    plate_->setPositionX(plate_->getPositionX() + layout::x(500));
    fillProgress();
    Hide_Indication();
    settingShow();
    // The timings below hang on this wait: the room starts to shrink at 1 s and is gone at 1.2 s,
    // when the bins and the gloved hand set off. They arrive at 1.4 s, just as the hint begins.
    closeStoreRoom(1);
    girlOut();
    for (int j = 1; j <= 3; ++j) timing::after(bins_[j].get(), 1.2f, eng::MoveBy::create(0.2f, P(-500, 0)));
    timing::after(
        glovedHand_.get(), 1.2f,
        eng::Spawn::create({SoundAction::create("PUT THE UNWANTED ITEM IN THE CORRECT DUST BIN .mp3", 3).get(),
                            eng::EaseBackIn(eng::MoveBy::create(0.2f, P(0, 500)).get()).get()}));
    oneWayHint(1.4f, {508, 111}, {431, 440});
    state_ = Sorting;
}

// ---------------------------------------------------------------------------------------------
// Sorting

void Desk_CleanUp_View::handBegan() {
    // The hand's states are 255 at rest, 254 searching with nothing held, and 253 carrying an
    // item. A hand still moving home is not yet back at 255 and cannot be taken.
    if (glovedHand_->getOpacity() != 255 || !glovedHand_->getBoundingBox().containsPoint(touchPoint_)) return;
    effect(kTapSound);
    glovedHand_->setOpacity(254);
    wrongBinGate_ = false;
    hideHandHint();
    if (items_[1]->getOpacity() == 255) showArrow(kItemOneArrow);
}

// Works in two phases, told apart by the hand's opacity. At 254 it looks for an item under the
// grab spot; at 253 it moves that item along and looks for a bin. The phase changes between two
// calls, never within one, because taking an item returns at once.
void Desk_CleanUp_View::handMoved() {
    const eng::Vec2 handAt{touchPoint_.x, touchPoint_.y + layout::y(kHandAbove)};
    const eng::Vec2 grabAt{touchPoint_.x, touchPoint_.y + layout::y(kGrabAbove)};
    if (glovedHand_->getOpacity() == 254) {
        settingHide();
        glovedHand_->setPosition(handAt);
        grabSpot_->setPosition(grabAt);
        const eng::Rect grab = grabSpot_->getBoundingBox();
        // An item is taken when its position, not merely its edge, lies in the grab spot's box. If
        // several qualify, the lowest number wins, since the loop returns at the first.
        for (int i = 1; i <= 6; ++i) {
            eng::Sprite* it = items_[i].get();
            if (it->getOpacity() != 255 || !grab.containsPoint(it->getPosition())) continue;
            Hide_Indication();
            if (i == 1) showArrow(kBinOneArrow);
            wrongBinGate_ = false;
            glovedHand_->setOpacity(253);
            carried_ = i;
            it->setOpacity(254);
            // Raises the item while it is carried. handReleased puts it back to the order equal to
            // its own number.
            tableLayer_->reorderChild(it, 19);
            return;
        }
        return;
    }
    // Carrying needs all three to agree: the hand at 253, carried_ from 1 to 6 and that item at
    // 254.
    if (glovedHand_->getOpacity() != 253 || carried_ < 1 || carried_ > 6) return;
    eng::Sprite* it = items_[carried_].get();
    if (it->getOpacity() != 254) return;
    settingHide();
    glovedHand_->setPosition(handAt);
    grabSpot_->setPosition(grabAt);
    const float above = carried_ >= 5 ? kTallItemAbove : kGrabAbove;
    it->setPosition({touchPoint_.x, touchPoint_.y + layout::y(above)});
    const eng::Rect grab = grabSpot_->getBoundingBox();
    for (int j = 1; j <= 3; ++j) {
        if (!grab.containsPoint(mouths_[j]->getPosition())) continue;
        // The item's tag holds the number of its own bin.
        if (it->getTag() == j) {
            intoBin(j);
            return;
        }
        // The gate lets the wrong-bin sound play once per pickup instead of on each move over the
        // mouth. Leaving the mouth does not reopen it; a new grab, a new item or a release does.
        if (!wrongBinGate_) {
            wrongBinGate_ = true;
            effect("wrong tap.mp3");
        }
    }
}

// Needs carried_ to name the item in hand, as it is used as an index straight away and cleared
// only near the end.
void Desk_CleanUp_View::intoBin(int j) {
    eng::Sprite* it = items_[carried_].get();
    const eng::Vec2 mouth = mouths_[j]->getPosition();
    Hide_Indication();
    it->runAction(eng::Sequence::create(
                      {eng::Spawn::create({eng::JumpTo::create(0.5f, {mouth.x, mouth.y - layout::y(40)}, 100, 1).get(),
                                           eng::ScaleTo::create(0.5f, layout::scale(0.2)).get()})
                           .get(),
                       eng::MoveTo::create(0, kPark).get()})
                      .get());
    effect("put in dust bin.mp3");
    burstAt(mouth, 0.5f);
    fillProgress();
    // Counted as binned at once, while the jump is still running, so the search, which wants 255,
    // cannot catch it in the air.
    it->setOpacity(253);
    const std::string number = std::to_string(j);
    // The second picture stays for 0.5 s, as long as the item's jump, and then the first returns
    // with the closing sound.
    bins_[j]->runAction(eng::Sequence::create({ImageChange::create("DC_Main_DustBin" + number + "_2.png", 0).get(),
                                               eng::DelayTime::create(0.5f).get(),
                                               ImageChange::create("DC_Main_DustBin" + number + "_1.png", 0).get(),
                                               SoundAction::create("dust bin close.mp3", 1).get()})
                            .get());
    // Back to searching, so the same drag can pick up the next item without lifting the finger.
    glovedHand_->setOpacity(254);
    carried_ = 0;

    for (int i = 1; i <= 6; ++i)
        if (items_[i]->getOpacity() != 253) return;
    sortingDone();
}

void Desk_CleanUp_View::sortingDone() {
    // 252 lies outside the values that handBegan, handMoved and releaseTool test, so a finger
    // still down can no longer move or release the hand.
    items_[1]->setOpacity(252);
    glovedHand_->setOpacity(252);
    glovedHand_->stopAllActions();
    glovedHand_->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.2f, P(500, -500)).get(), eng::MoveTo::create(0, kPark).get()})
            .get());
    // Undoes the bins' entrance of -500. Bins and girl are both done at 0.8 s, shortly before the
    // bees start at 0.9 s.
    for (int j = 1; j <= 3; ++j) timing::after(bins_[j].get(), 0.6f, eng::MoveBy::create(0.2f, P(500, 0)));
    settingShow();
    girlBack(0.6f, 0.2f);
    state_ = SortingDone;
    scheduleOnce(
        "Insects_Position", [this](float) { Insects_Position(); }, 0.9);
}

// Reached through releaseTool with the hand empty or carrying. The touch pause of 0.3 s outlasts
// the 0.2 s way home.
void Desk_CleanUp_View::handReleased() {
    touchOffFor(0.3f);
    wrongBinGate_ = false;
    Hide_Indication();
    bool anyBinned = false;
    // The opening hint is repeated only until one item has been binned.
    for (int i = 1; i <= 6; ++i) anyBinned = anyBinned || items_[i]->getOpacity() == 253;
    if (!anyBinned) oneWayHint(0.3f, {508, 111}, {431, 440});
    glovedHand_->runAction(eng::Sequence::create({eng::MoveTo::create(0.2f, P(kHandHome.x, kHandHome.y)).get(),
                                                  eng::FadeTo::create(0, 255).get()})
                               .get());
    // An item in hand goes back to its own place and becomes takeable again only there, when the
    // fade sets 255. After a drop into a bin carried_ is 0, so the binned item is left alone.
    if (carried_ >= 1 && carried_ <= 6) {
        eng::Sprite* it = items_[carried_].get();
        it->runAction(
            eng::Sequence::create({eng::MoveTo::create(0.2f, homes_[carried_]).get(), eng::FadeTo::create(0, 255).get(),
                                   ZorderChange::create(static_cast<uint32_t>(carried_)).get()})
                .get());
    }
    carried_ = 0;
}
