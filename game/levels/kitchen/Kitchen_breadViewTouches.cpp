// Kitchen_breadView: picking up, dragging, dropping and letting go of the pieces, and what
// each step does once its last piece is down.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/menus/SettingPanel.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"

namespace {

eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }

constexpr char kTap[] = "tap button.mp3";
constexpr char kYummy[] = "YUMMY .mp3";
constexpr char kDelicious[] = "DELICIOUS .mp3";

// Arrow hints over the two slices (A, B) and over the four spots (B, C, D, A).
constexpr int kSliceArrow[2] = {0, 1};
// By slice, in design points, each a little above the slice it points at.
constexpr eng::Vec2 kSliceArrowAt[2] = {{183, 300}, {442, 349}};
// Spot 1 takes arrow B and spot 4 takes arrow A. The shift does no harm when hiding, since the
// spot steps hide all four arrows; the slice steps use and hide only A and B.
constexpr int kSpotArrow[4] = {1, 2, 3, 0};
constexpr eng::Vec2 kSpotArrowAt[4] = {{62, 317}, {293, 286}, {328, 382}, {550, 352}};

// Where a leaf or a cheese slice waits when the other one takes its slice.
constexpr eng::Vec2 kLettuceExchange{844, 386};
// Both exchange points equal the rest point of piece 1 of their kind, whichever of the two pieces
// is sent there. A later release still takes a piece to its own rest point.
constexpr eng::Vec2 kCheeseExchange{869, 385};

// Any overlap of the two boxes is enough; the piece need not be centred. A missing sprite counts
// as no contact.
bool meets(const eng::Sprite* a, const eng::Sprite* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

}  // namespace

// Finds the piece whose tag is its own number. A kind has at most four pieces, so neither 0 (at
// rest) nor 100 (placed) can match, and nullptr means that nothing of this kind is in hand.
eng::Sprite* Kitchen_breadView::held(Step s) const {
    const auto& pieces = steps_[s].pieces;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]->getTag() == static_cast<int>(i) + 1) return pieces[i].get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Touch begin

void Kitchen_breadView::showArrowsFor(Step s) {
    // Only targets still free get an arrow. For the pepper, that state is in peppered_, not in the
    // step's filled array.
    if (s == Tomato || s == Onion) {
        for (int k = 0; k < 4; ++k)
            if (!steps_[s].filled[k] && arrows_[kSpotArrow[k]])
                arrows_[kSpotArrow[k]]->Arrow_Hint(at(kSpotArrowAt[k]), 0, 0);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const bool free = s == Pepper ? !peppered_[k] : !steps_[s].filled[k];
        if (free && arrows_[kSliceArrow[k]]) arrows_[kSliceArrow[k]]->Arrow_Hint(at(kSliceArrowAt[k]), 0, 0);
    }
}

// Takes the first piece under the finger that is not yet placed. Rest points lie close together,
// such as (783, 384) and (785, 353), so where boxes overlap the lower index wins.
bool Kitchen_breadView::pickUp(Step s, eng::Vec2 finger) {
    StepState& step = steps_[s];
    for (size_t i = 0; i < step.pieces.size(); ++i) {
        eng::Sprite* p = step.pieces[i].get();
        if (p->getOpacity() != kFree || !p->getBoundingBox().containsPoint(finger)) continue;
        showArrowsFor(s);
        playEffect(kTap);
        if (hint_) hint_->HideHint();
        // Lifted above the other pieces while it is carried; landing or release settles the order
        // again where needed.
        reorderChild(p, 100);
        // Counted from 1 because 0 already means at rest.
        p->setTag(static_cast<int>(i) + 1);
        step.dragging = true;
        // Moves go to every step whose drag flag is set. A sauce flag left on would make the
        // bottle follow the same finger as the cheese.
        if (s == Cheese) steps_[Sauce].dragging = false;
        return true;
    }
    return false;
}

void Kitchen_breadView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    const eng::Vec2 finger = touchPoint_;
    // The first hit takes the touch. Steps are tried in order of play, and pieces of later steps
    // are out of reach at their waiting points.
    for (Step s : {Lettuce, Tomato, Onion})
        if (!steps_[s].finished && pickUp(s, finger)) return;
    if (!steps_[Pepper].finished && shaker_->getBoundingBox().containsPoint(finger)) {
        playEffect(kTap);
        if (hint_) hint_->HideHint();
        steps_[Pepper].dragging = true;
        // z 3 puts the shaker over the toppings at 1 but under the sauce pictures at 4.
        reorderChild(shaker_.get(), 3);
        showArrowsFor(Pepper);
        return;
    }
    // The bottle is off the screen before and after its step.
    if (bottle_->getBoundingBox().containsPoint(finger)) {
        playEffect(kTap);
        if (hint_) hint_->HideHint();
        steps_[Sauce].dragging = true;
        reorderChild(bottle_.get(), 100);
        bottle_->setRotation(-95);
        return;
    }
    for (Step s : {Cheese, TopSlice})
        if (!steps_[s].finished && pickUp(s, finger)) return;
}

// ---------------------------------------------------------------------------------------------
// Touch move

void Kitchen_breadView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    const eng::Vec2 finger = touchPoint_;
    // The leaf is held 50 design points above the finger; cheese and top slices sit right on it.
    if (steps_[Lettuce].dragging) moveSliceKind(Lettuce, {0, 50}, kLettuceExchange, true);
    if (steps_[Tomato].dragging) moveSpotKind(Tomato);
    if (steps_[Onion].dragging) moveSpotKind(Onion);
    if (steps_[Pepper].dragging) movePepper(finger);
    if (steps_[Sauce].dragging) moveSauce(touches.front());
    if (steps_[Cheese].dragging) moveSliceKind(Cheese, {0, 0}, kCheeseExchange, true);
    if (steps_[TopSlice].dragging) moveSliceKind(TopSlice, {0, 0}, {}, false);
}

// Lettuce, cheese and top slices go onto the slices. With `exchange`, piece 1 always ends on
// slice 1 and piece 2 on slice 2: the one dragged onto the other's slice swaps with it.
void Kitchen_breadView::moveSliceKind(Step s, eng::Vec2 offset, eng::Vec2 exchangeAt, bool exchange) {
    StepState& step = steps_[s];
    // Can be nullptr, for instance when nothing of this kind is in hand any more; then only the
    // finish test at the end runs.
    eng::Sprite* p = held(s);
    settingHide();
    if (p) {
        p->setPosition(touchPoint_ + at(offset));
        if (s == Lettuce) reorderChild(p, 1);
        // Indexed by Step and then by slice, so the rows must follow the order of the enum. The
        // empty rows are never read, as only lettuce, cheese and top slices come through here.
        static const Landing kRows[kSteps][2] = {
            {{{184, 254}, nullptr, true}, {{448, 317}, nullptr, true}},  // lettuce
            {},
            {},
            {},
            {},
            {{{184, 254}, nullptr, true}, {{448, 317}, "", false}},     // cheese: slice 2 says nothing
            {{{191, 276}, nullptr, true}, {{459, 331}, nullptr, true}},  // top slice
        };
        for (int k = 0; k < 2; ++k) {
            if (step.filled[k] || !meets(p, sliceMarkers_[k].get())) continue;
            // Without exchange the piece in hand lands where it was dropped, so either top slice
            // can go on either slice.
            int lands = static_cast<int>(std::find_if(step.pieces.begin(), step.pieces.end(),
                                                      [p](const auto& q) { return q.get() == p; }) -
                                         step.pieces.begin());
            // Take piece 2 dragged onto slice 1: k is 0, other is 1, and o is the dragged piece
            // itself. It goes to the exchange point with tag 0, and lands becomes 0, so piece 1 is
            // the one that lands. Had piece 1 been dragged there, piece 2 would still be sent to
            // the exchange point. A piece already placed is left alone.
            if (exchange) {
                const int other = 1 - k;
                eng::Sprite* o = piece(s, other);
                if (o && o->getTag() != kPlacedTag) {
                    o->stopAllActions();
                    o->setPosition(at(exchangeAt));
                    o->setTag(kAtRestTag);
                    // Only the piece in hand was raised at pick-up, so only it has to go back to
                    // its kind's z order.
                    if (o == p) reorderChild(o, s == Lettuce ? 1 : 5);
                }
                lands = k;
            }
            land(s, lands, k, kRows[s][k], 2);
            // One landing per move, even if the piece overlaps both slices.
            break;
        }
    }
    if (step.finished || !step.filled[0] || !step.filled[1]) return;
    if (s == Lettuce) afterLettuce();
    else if (s == Cheese) afterCheese();
    else afterTopSlice();
}

// Tomatoes and onions go onto the four spots, the first free spot the piece meets.
void Kitchen_breadView::moveSpotKind(Step s) {
    StepState& step = steps_[s];
    settingHide();
    if (eng::Sprite* p = held(s)) {
        p->setPosition(touchPoint_ + at({0, 50}));
        // Rows go by spot, not by piece, so the voice depends on where the slice lands: spots 1
        // and 3 have a fixed one, the others a random one.
        static const Landing kTomatoRows[4] = {
            {{106, 260}, kYummy, true}, {{232, 239}, nullptr, true}, {{364, 320}, kDelicious, true}, {{511, 297}, nullptr, true}};
        // Onions are tested against the tomato spots but rest between the tomatoes: on slice 1 at
        // x 156 and 206, between 106 and 232.
        static const Landing kOnionRows[4] = {
            {{156, 239}, kYummy, true}, {{206, 260}, nullptr, true}, {{405, 297}, kDelicious, true}, {{458, 320}, nullptr, true}};
        const Landing* rows = s == Tomato ? kTomatoRows : kOnionRows;
        for (int k = 0; k < 4; ++k) {
            if (step.filled[k] || !meets(p, spotMarkers_[k].get())) continue;
            // Taken before the landing, because a placed piece's tag is 100 and no longer gives
            // its number.
            const int index = p->getTag() - 1;
            land(s, index, k, rows[k], 4);
            break;
        }
    }
    if (step.finished || !std::all_of(step.filled.begin(), step.filled.end(), [](bool f) { return f; })) return;
    if (s == Tomato) afterTomato();
    else afterOnion();
}

// ---------------------------------------------------------------------------------------------
// What each step does when its last piece is down (each runs once)

void Kitchen_breadView::afterLettuce() {
    steps_[Lettuce].finished = true;
    settingShow();
    // Bringing in the next kind is what opens the next step; afterTomato and afterCheese do the
    // same.
    bringToRest(Tomato);
    handHint(792, 351, 354, 285);
}

void Kitchen_breadView::afterTomato() {
    steps_[Tomato].finished = true;
    settingShow();
    bringToRest(Onion);
    handHint(792, 351, 354, 285);
}

void Kitchen_breadView::afterOnion() {
    steps_[Onion].finished = true;
    settingShow();
    // The shaker is not among any step's pieces, so it is moved in directly instead of through
    // bringToRest.
    shaker_->setPosition(at(kShakerRest));
    handHint(759, 121, 431, 323);
}

void Kitchen_breadView::afterCheese() {
    steps_[Cheese].finished = true;
    settingShow();
    bringToRest(TopSlice);
    handHint(880, 365, 392, 308);
}

void Kitchen_breadView::afterTopSlice() {
    steps_[TopSlice].finished = true;
    if (hint_) hint_->HideHint();
    if (particles_) particles_->ResetParticle(true, layout::centre(), 0);
    if (panel_) panel_->NextButton_Highlight();
    scheduleOnce("View_Done", [this](float) { View_Done(); }, 2.5);
    settingShow();
    // The last landing's touch-on must not come back before the scene changes.
    unschedule("TouchOn");
    TouchOff();
}

// ---------------------------------------------------------------------------------------------
// Touch end

void Kitchen_breadView::releasePiece(Step s, int arrowsToHide) {
    StepState& step = steps_[s];
    settingShow();
    eng::Sprite* p = held(s);
    // Nothing in hand means there is nothing to put back, and the tag could not give an index.
    if (!p) return;
    // The index has to be read before the tag is cleared below.
    const size_t i = static_cast<size_t>(p->getTag() - 1);
    // A move already lowers the leaf to z 1; this covers a leaf that was tapped and let go without
    // a move.
    if (s == Lettuce) reorderChild(p, 1);
    hideArrows(arrowsToHide);
    p->stopAllActions();
    step.dragging = false;
    p->setPosition(at(step.rest[i]));
    p->setTag(kAtRestTag);
}

void Kitchen_breadView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    // The result is ignored on purpose of the flags below: they alone decide what is put back, so
    // a lift that could not be stored still ends the drag.
    storeTouch(touches);
    if (steps_[Lettuce].dragging) releasePiece(Lettuce, 2);
    if (steps_[Tomato].dragging) releasePiece(Tomato, 4);
    if (steps_[Onion].dragging) releasePiece(Onion, 4);
    if (steps_[Pepper].dragging) {
        settingShow();
        hideArrows(2);
        steps_[Pepper].dragging = false;
        shaker_->stopAllActions();
        shaker_->setPosition(at(kShakerRest));
    }
    if (steps_[Sauce].dragging) releaseSauce();
    if (steps_[Cheese].dragging) releasePiece(Cheese, 2);
    if (steps_[TopSlice].dragging) releasePiece(TopSlice, 2);
}
