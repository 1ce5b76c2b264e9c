// Picking things up: the table items tried in their fixed order, the first that applies taken.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

// Guards most picks: a piece that is still flying home or still bumping cannot be taken.
bool idle(const eng::Node* n) { return n->getNumberOfRunningActions() == 0; }

}  // namespace

bool TeaParty::pick() {
    if (eatingDone_ && pickClearing()) return true;
    return pickTableItem();
}

// Clearing numbers its pieces in one row: 1 is the cake plate, 2 to 4 are the plates of girls 1 to
// 3, and 5 to 7 are their cups. So k = 6 gives trayCups_[2]. The sibling methods use the same
// numbering and must change together with this one.
eng::Sprite* TeaParty::clearingCarrier(int k) const {
    if (k == 1) return cakePlate_.get();
    if (k >= 2 && k <= 4) return traySaucers_[static_cast<size_t>(k - 1)].get();
    if (k >= 5 && k <= 7) return trayCups_[static_cast<size_t>(k - 4)].get();
    return nullptr;
}

// The cake plate, k = 1, gives null because no girl holds it.
SkeletonSprite* TeaParty::clearingGirlSprite(int k) const {
    if (k >= 2 && k <= 4) return girlPlates_[static_cast<size_t>(k - 1)].get();
    if (k >= 5 && k <= 7) return girlCups_[static_cast<size_t>(k - 4)].get();
    return nullptr;
}

eng::Sprite* TeaParty::clearingSpot(int k) const {
    if (k == 1) return plateSpot_.get();
    if (k >= 2 && k <= 4) return saucerSpots_[static_cast<size_t>(k - 1)].get();
    if (k >= 5 && k <= 7) return cupSpots_[static_cast<size_t>(k - 4)].get();
    return nullptr;
}

// Expects k from 1 to 7 and does not check it. For example, k = 4 becomes girl 3's plate and k = 5
// becomes girl 1's cup.
eng::Vec2 TeaParty::clearingPlaceInLayer(int k) const {
    if (k == 1) return cakePlate_->getPosition();
    const int n = k <= 4 ? k - 1 : k - 4;
    return k <= 4 ? girlPlateInLayer(n) : girlCupInLayer(n);
}

bool TeaParty::pickClearing() {
    // An opacity of 0 on the spot means that the plate has not been put there yet.
    if (cakePlate_->getBoundingBox().containsPoint(touchPoint_) && plateSpot_->getOpacity() == 0 && idle(cakePlate_.get())) {
        startPick(cakePlate_.get(), Item::Clearing, 1, true);
        home_ = cakePlate_->getPosition();
        return true;
    }
    // The girls' plates, then their cups. Only the one whose opacity is 255 may go: the order
    // is handed on from drop to drop.
    for (int k = 2; k <= 7; ++k) {
        const int n = k <= 4 ? k - 1 : k - 4;
        SkeletonSprite* held = clearingGirlSprite(k);
        eng::Sprite* carrier = clearingCarrier(k);
        // The held sprite's box is in the girl's own space, so the touch is converted into that
        // space before the test.
        if (!held->getBoundingBox().containsPoint(toGirl(n, touchPoint_))) continue;
        if (clearingSpot(k)->getOpacity() != 0 || held->getOpacity() != 255 || !idle(carrier)) continue;
        // The way back: the carrier is put exactly where the held sprite was before the two are
        // swapped. This has to come before startPick, which measures the finger's offset from the
        // carrier's position.
        const eng::Vec2 at = fromGirl(n, held->getPosition());
        carrier->setPosition(at);
        carrier->setVisible(true);
        held->setVisible(false);
        startPick(carrier, Item::Clearing, k, true);
        home_ = at;
        return true;
    }
    return false;
}

// The flags open the groups stage by stage, and the first item that is hit ends the search. home_
// is left alone for the cake saucers, the jug and the tea cups, because releaseItem looks up their
// places itself.
bool TeaParty::pickTableItem() {
    for (int i = 1; i <= 3 && slicesAllLaid_; ++i) {
        eng::Sprite* mark = saucerMarks_[static_cast<size_t>(i)].get();
        if (mark->getBoundingBox().containsPoint(touchPoint_) && mark->isVisible() && idle(mark)) {
            startPick(mark, Item::CakeSaucer, i, true);
            return true;
        }
    }
    for (int i = 1; i <= 3 && cakeCut_ && !slicesAllLaid_; ++i) {
        eng::Sprite* piece = cakePieces_[static_cast<size_t>(i)].get();
        if (piece->getBoundingBox().containsPoint(touchPoint_) && piece->isVisible() && idle(piece)) {
            startPick(piece, Item::CakePiece, i, true);
            home_ = piece->getPosition();
            return true;
        }
    }
    // Only the top saucer of the pile can be taken. topSaucer_ counts from 0 and the sprites from
    // 1, so 2 means traySaucers_[3]; -1 means that none is left.
    if (!cakeCut_ && topSaucer_ != -1) {
        const int i = topSaucer_ + 1;
        eng::Sprite* saucer = traySaucers_[static_cast<size_t>(i)].get();
        if (saucer->getBoundingBox().containsPoint(touchPoint_) && saucer->isVisible() && idle(saucer)) {
            startPick(saucer, Item::TraySaucer, i, false);
            oldZ_ = 20;
            home_ = saucerHome_[static_cast<size_t>(i)];
            return true;
        }
    }
    for (int i = 1; i <= 3 && !cakeCut_ && cupsEnabled_; ++i) {
        eng::Sprite* cup = trayCups_[static_cast<size_t>(i)].get();
        if (cup->getBoundingBox().containsPoint(touchPoint_) && cup->isVisible() && idle(cup)) {
            startPick(cup, Item::TrayCup, i, true);
            home_ = cupHome_[static_cast<size_t>(i)];
            return true;
        }
    }
    // The jug has no idle test, so it can be caught again in mid-flight. Its depth is then still
    // the hand's, which is why a fixed 25 is stored instead of the current value.
    if (jugEnabled_ && !jugPlaced_ && jug_->getBoundingBox().containsPoint(touchPoint_)) {
        startPick(jug_.get(), Item::Jug, 0, false);
        oldZ_ = 25;
        // Drops a reappearance that an earlier release may have left waiting, which would show the
        // shadow under a jug in the hand.
        jugShadow_->stopAllActions();
        jugShadow_->setVisible(false);
        return true;
    }
    for (int i = 1; i <= 3 && teaServed_; ++i) {
        eng::Sprite* cup = cupMarks_[static_cast<size_t>(i)].get();
        if (cup->getBoundingBox().containsPoint(touchPoint_) && cup->isVisible() && cup->getOpacity() == 255 && idle(cup)) {
            startPick(cup, Item::TeaCup, i, true);
            return true;
        }
    }
    return false;
}

void TeaParty::bump(eng::Sprite* sprite, float up, float down) {
    sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, layout::scale(up)).get(),
                                             eng::ScaleTo::create(0.2f, layout::scale(down)).get()})
                          .get());
}

// Stopping the old actions comes first: it freezes the position that the offset is taken from, and
// later it would also kill the new bump. The offset keeps the grip: a touch at (300, 200) on a
// sprite at (290, 180) gives (10, 20). The depth must be read before kHandZ replaces it. A caller
// that passes storeZ as false sets oldZ_ itself. item_ and itemIndex_ tell releaseItem what to
// send back.
void TeaParty::startPick(eng::Sprite* sprite, Item kind, int index, bool storeZ) {
    TapSound();
    settingHide();
    sprite->stopAllActions();
    offset_ = touchPoint_ - sprite->getPosition();
    // The tray saucers rest a little larger than everything else.
    if (kind == Item::TraySaucer)
        bump(sprite, 1.3f, 1.2f);
    else
        bump(sprite, 1.1f, 1.0f);
    if (storeZ) oldZ_ = sprite->getLocalZOrder();
    sprite->setLocalZOrder(kHandZ);
    if (hint_) hint_->HideHint();
    item_ = kind;
    itemIndex_ = index;
}
