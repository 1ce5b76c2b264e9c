// An item let go away from every place it could go: it flies back to where it came from and
// the hint shows the way again.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

// Moves a hint's end 50 units down, so (300, 400) becomes (300, 350).
eng::Vec2 below(eng::Vec2 p) { return {p.x, p.y - 50}; }

}  // namespace

// Reads home_ when the flight is created, so the caller must set it first. The depth is given back
// only on arrival, which keeps the item above the table for the whole second. z is captured by
// value, so a new pick that changes oldZ_ meanwhile does no harm.
void TeaParty::goHome(eng::Sprite* sprite, bool eased, int z) {
    eng::RefPtr<eng::FiniteTimeAction> move = eng::MoveTo::create(1, home_);
    if (eased) move = eng::EaseAction::create(eng::EaseAction::Curve::BackOut, static_cast<eng::ActionInterval*>(move.get()));
    sprite->runAction(eng::Sequence::create({move.get(), eng::CallFuncN::create([z](eng::Node* n) { n->setLocalZOrder(z); }).get()})
                          .get());
}

void TeaParty::releaseItem() {
    if (item_ == Item::None) return;
    // Kind and index are copied before leaveHand, so the switch does not depend on what that call
    // does to them.
    const Item item = item_;
    const int i = itemIndex_;
    leaveHand();
    switch (item) {
        case Item::TraySaucer:
            goHome(traySaucers_[static_cast<size_t>(i)].get(), true, 20);
            hintNextSaucer();
            settingShow();
            break;
        case Item::TrayCup:
            goHome(trayCups_[static_cast<size_t>(i)].get(), true, oldZ_);
            hintNextCup();
            settingShow();
            break;
        case Item::Jug:
            // One second is also the length of the jug's flight, so the shadow returns as the jug
            // lands.
            timing::showAfter(jugShadow_.get(), 1);
            home_ = layout::point(kJugHome.x, kJugHome.y);
            goHome(jug_.get(), true, 25);
            hintFromTo(home_, jugMark_->getPosition());
            settingShow();
            break;
        case Item::TeaCup: {
            home_ = cupMarkPlace_[static_cast<size_t>(i)];
            goHome(cupMarks_[static_cast<size_t>(i)].get(), false, oldZ_);
            int girl = 0;
            // Finds the first girl whose cup is still hidden. With girl 1 served and girls 2 and 3
            // waiting, the hint points to girl 2; with all served, girl stays 0 and no hint is
            // shown.
            for (int n = 1; n <= 3 && !girl; ++n)
                if (!girlCup(n)->isVisible()) girl = n;
            if (girl) hintFromTo(below(home_), servePoint(girl));
            settingShow();
            break;
        }
        case Item::CakePiece:
            settingShow();
            goHome(cakePieces_[static_cast<size_t>(i)].get(), false, oldZ_);
            hintNextPiece(true);
            break;
        case Item::CakeSaucer: {
            settingShow();
            home_ = saucerMarkPlace_[static_cast<size_t>(i)];
            goHome(saucerMarks_[static_cast<size_t>(i)].get(), false, oldZ_);
            // The same search as for the cups, here by the girls' hidden plates.
            int girl = 0;
            for (int n = 1; n <= 3 && !girl; ++n)
                if (!girlPlate(n)->isVisible()) girl = n;
            if (girl) hintFromTo(below(home_), below(girlPlateInLayer(girl)));
            break;
        }
        case Item::Clearing: {
            settingShow();
            eng::Sprite* carried = clearingCarrier(i);
            // The cake plate has no girl's sprite to swap with, so an ordinary flight home is
            // enough.
            if (i == 1) {
                hintFromTo(below(home_), below(plateSpot_->getPosition()));
                goHome(carried, false, oldZ_);
                break;
            }
            // The carried tray piece goes back into the girl's hands: it flies there, hides,
            // and her own sprite shows again.
            const int z = oldZ_;
            carried->runAction(eng::Sequence::create({eng::MoveTo::create(1, home_).get(),
                                                      eng::CallFuncN::create([z](eng::Node* n) { n->setLocalZOrder(z); }).get(),
                                                      eng::Hide::create().get()})
                                   .get());
            SkeletonSprite* held = clearingGirlSprite(i);
            // The delay equals the carrier's flight time. If one is changed the other must follow,
            // or the piece would be seen twice or vanish for a moment.
            timing::showAfter(held, 1);
            hintFromTo(below(clearingPlaceInLayer(i)), below(clearingSpot(i)->getPosition()));
            break;
        }
        case Item::None: break;
    }
}
