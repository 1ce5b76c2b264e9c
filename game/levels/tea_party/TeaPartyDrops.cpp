// Carrying the item in the hand and dropping it where it belongs: saucers and cups on their
// marks, the jug on its mark, tea and cake to the girls, slices on the saucers, and every
// thing back on the tray at the end.
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

// Hint points are lowered by 50 so that the pointer starts under the item: (676, 246) becomes
// (676, 196).
eng::Vec2 below(eng::Vec2 p) { return {p.x, p.y - 50}; }

}  // namespace

// Moves the held item and tests for its target at every move, so an item drops by itself as soon
// as it reaches the right place; the child need not let go there. The drop handler empties the
// hand when it accepts.
void TeaParty::moveItem() {
    if (item_ == Item::None) return;
    eng::Sprite* sprite = nullptr;
    switch (item_) {
        case Item::TraySaucer: sprite = traySaucers_[static_cast<size_t>(itemIndex_)].get(); break;
        case Item::TrayCup: sprite = trayCups_[static_cast<size_t>(itemIndex_)].get(); break;
        case Item::Jug: sprite = jug_.get(); break;
        case Item::TeaCup: sprite = cupMarks_[static_cast<size_t>(itemIndex_)].get(); break;
        case Item::CakePiece: sprite = cakePieces_[static_cast<size_t>(itemIndex_)].get(); break;
        case Item::CakeSaucer: sprite = saucerMarks_[static_cast<size_t>(itemIndex_)].get(); break;
        case Item::Clearing: sprite = clearingCarrier(itemIndex_); break;
        case Item::None: return;
    }
    // The offset keeps the item at the same distance from the finger. A touch at (300, 200) with
    // an offset of (10, -5) puts the sprite at (290, 205). The drop tests below rely on this new
    // position.
    sprite->setPosition(touchPoint_ - offset_);
    switch (item_) {
        case Item::TraySaucer: dropTraySaucer(); break;
        case Item::TrayCup: dropTrayCup(); break;
        case Item::Jug: dropJug(); break;
        case Item::TeaCup: dropTeaCup(); break;
        case Item::CakePiece: dropCakePiece(); break;
        case Item::CakeSaucer: dropCakeSaucer(); break;
        case Item::Clearing: dropClearing(); break;
        case Item::None: break;
    }
}

// Resets itemIndex_ as well, so a drop must take its sprite or index before calling this.
void TeaParty::leaveHand() {
    item_ = Item::None;
    itemIndex_ = 0;
}

// Slides the item onto its place and brings it to the layout scale in the same half second, then
// hides it. From then on the mark beneath is what the child sees, which is why the marks reach
// full opacity after 0.5 seconds too.
void TeaParty::layDown(eng::Sprite* sprite, eng::Vec2 on) {
    sprite->runAction(eng::Sequence::create(
                          {eng::Spawn::create({eng::EaseAction::create(eng::EaseAction::Curve::BackOut,
                                                                       eng::MoveTo::create(0.5f, on).get())
                                                   .get(),
                                               eng::ScaleTo::create(0.5f, LayoutScale()).get()})
                               .get(),
                           eng::Hide::create().get()})
                          .get());
}

// Takes the mark at once with 151, so a second item cannot land on it during the slide. Full
// opacity and the sparkle follow when the item has arrived.
void TeaParty::fill(eng::Sprite* mark) {
    mark->setOpacity(151);
    timing::after(mark, 0.5f, [this, mark] {
        mark->setOpacity(255);
        PlayParticle(mark);
    });
}

void TeaParty::dropTraySaucer() {
    eng::Sprite* saucer = traySaucers_[static_cast<size_t>(itemIndex_)].get();
    for (int j = 1; j <= 3; ++j) {
        eng::Sprite* mark = saucerMarks_[static_cast<size_t>(j)].get();
        // The middle of the mark must lie inside the saucer's box, a closer fit than the overlap
        // asked of cups. Marks that are taken or filled fail the opacity test.
        if (!saucer->getBoundingBox().containsPoint(mark->getPosition()) || mark->getOpacity() != 150) continue;
        leaveHand();
        layDown(saucer, mark->getPosition());
        fill(mark);
        const eng::Vec2 place = cupMarkPlace_[static_cast<size_t>(j)];
        // The cup mark sits almost over the saucer mark, so it makes way: 0.2 seconds up by 150
        // points, 0.3 waiting, 0.2 back. It is out of the way until 0.5 seconds, just as long as
        // the saucer slides.
        cupMarks_[static_cast<size_t>(j)]->runAction(
            eng::Sequence::create({eng::MoveTo::create(0.2f, {place.x, place.y + 150}).get(),
                                   eng::DelayTime::create(0.3f).get(), eng::MoveTo::create(0.2f, place).get()})
                .get());
        // Runs 2, 1, 0 and ends at -1 when the third saucer is down.
        --topSaucer_;
        settingShow();
        playEffect("Plates Put.mp3");
        // The mark just used is at 151 already, so a 150 found here is one still free. Only when
        // none is left do the cups become available.
        for (int m = 1; m <= 3; ++m) {
            if (saucerMarks_[static_cast<size_t>(m)]->getOpacity() == 150) {
                hintNextSaucer();
                return;
            }
        }
        cupsEnabled_ = true;
        hintNextCup();
        return;
    }
}

void TeaParty::dropTrayCup() {
    eng::Sprite* cup = trayCups_[static_cast<size_t>(itemIndex_)].get();
    for (int j = 1; j <= 3; ++j) {
        eng::Sprite* mark = cupMarks_[static_cast<size_t>(j)].get();
        if (!cup->getBoundingBox().intersectsRect(mark->getBoundingBox()) || mark->getOpacity() != 150) continue;
        leaveHand();
        // Uses the stored place, since the mark may be in the middle of a hop when the cup touches
        // it.
        layDown(cup, cupMarkPlace_[static_cast<size_t>(j)]);
        stopCupMark(j);
        mark->setOpacity(151);
        playEffect("Plates Put.mp3");
        settingShow();
        bool allAbove = true;
        // 151 counts as laid, so the third cup unlocks the jug at once, without waiting for its
        // half second to pass.
        for (int m = 1; m <= 3; ++m) allAbove = allAbove && cupMarks_[static_cast<size_t>(m)]->getOpacity() > 150;
        if (allAbove) {
            jugEnabled_ = true;
            hintFromTo(jug_->getPosition(), jugMark_->getPosition());
        }
        timing::after(mark, 0.5f, [this, mark] {
            mark->setOpacity(255);
            PlayParticle(mark);
        });
        // Until the third cup is down the hint points to the lowest free cup mark. After that the
        // jug's hint is already showing and must not be replaced.
        if (!jugEnabled_) {
            for (int m = 1; m <= 3; ++m) {
                if (cupMarks_[static_cast<size_t>(m)]->getOpacity() == 150) {
                    hintFromTo(kTrayHint, cupMarkPlace_[static_cast<size_t>(m)]);
                    break;
                }
            }
        }
        return;
    }
}

void TeaParty::dropJug() {
    // The mark leaves 150 on the first drop and is not set back here, so the jug is accepted once.
    if (!jug_->getBoundingBox().intersectsRect(jugMark_->getBoundingBox()) || jugMark_->getOpacity() != 150) return;
    leaveHand();
    jugMark_->setOpacity(151);
    layDown(jug_.get(), jugMark_->getPosition());
    eng::Sprite* mark = jugMark_.get();
    timing::after(mark, 0.5f, [this, mark] {
        mark->setOpacity(255);
        PlayParticle(mark);
    });
    settingShow();
    if (jugPlaced_) return;
    jugPlaced_ = true;
    // The flag is set now and not when the close-up opens, so nothing can be picked up in the
    // second between. That second also leaves room for the half-second slide and the sparkle.
    teaPourLoad = true;
    scheduleOnce("CallZoomView", [this](float) { CallZoomView(); }, 1);
}

// The carried cups are the cup marks themselves, now filled. There is no slide: the girl's own cup
// appears and the carried one disappears in the same step, so exactly one of the two is seen.
void TeaParty::dropTeaCup() {
    eng::Sprite* cup = cupMarks_[static_cast<size_t>(itemIndex_)].get();
    for (int n = 1; n <= 3; ++n) {
        SkeletonSprite* held = girlCups_[static_cast<size_t>(n)].get();
        if (!cup->getBoundingBox().containsPoint(girlCupInLayer(n)) || held->isVisible()) continue;
        leaveHand();
        held->setVisible(true);
        cup->setVisible(false);
        if (completion_) {
            // PlayParticle would read the held cup's position, which is in the girl's space, so
            // the burst is placed here with the converted point.
            completion_->setPosition(girlCupInLayer(n));
            completion_->resetSystem();
        }
        fillProgress();
        playEffect("put sound.mp3");
        playEffect("particle 2.mp3");
        // Hidden here as well, because hintNextTeaCup shows nothing after the last cup and the old
        // hint would stay on screen.
        if (hint_) hint_->HideHint();
        settingShow();
        hintNextTeaCup();
        bool cupsLeft = false, girlWaiting = false;
        for (int m = 1; m <= 3; ++m) {
            cupsLeft = cupsLeft || cupMarks_[static_cast<size_t>(m)]->isVisible();
            girlWaiting = girlWaiting || !girlCups_[static_cast<size_t>(m)]->isVisible();
        }
        // Both lists have to be used up: no cup left on the table and no girl still waiting.
        if (!cupsLeft && !girlWaiting) {
            teaPourLoad = true;
            scheduleOnce("CallDrinkingView", [this](float) { CallDrinkingView(); }, 1);
        }
        return;
    }
}

void TeaParty::dropCakePiece() {
    eng::Sprite* piece = cakePieces_[static_cast<size_t>(itemIndex_)].get();
    for (int j = 1; j <= 3; ++j) {
        eng::Sprite* mark = saucerMarks_[static_cast<size_t>(j)].get();
        eng::Sprite* slice = slices_[static_cast<size_t>(j)].get();
        // Any overlap is enough, but the saucer must have no slice yet.
        if (!piece->getBoundingBox().intersectsRect(mark->getBoundingBox()) || slice->getOpacity() != 0) continue;
        leaveHand();
        slice->stopAllActions();
        slice->setVisible(true);
        // Opacity 1 is still almost invisible but no longer 0, so the saucer is taken while the
        // piece slides. A second piece dropped within that half second goes to another saucer.
        slice->setOpacity(1);
        playEffect("put sound.mp3");
        timing::after(slice, 0.5f, [slice] { slice->setOpacity(255); });
        // 254 marks the piece as used: hintNextPiece offers only pieces at exactly 255.
        piece->setOpacity(254);
        // PlayParticle is called last and gets the piece itself, so the burst appears where the
        // piece came to rest, on the saucer.
        piece->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, mark->getPosition()).get(), eng::Hide::create().get(),
                                                eng::CallFuncN::create([this](eng::Node* n) { PlayParticle(n); }).get()})
                             .get());
        settingShow();
        bool allLaid = true;
        for (int m = 1; m <= 3; ++m) allLaid = allLaid && slices_[static_cast<size_t>(m)]->getOpacity() > 0;
        // A slice at opacity 1 counts as laid, so the third drop goes straight on to the serving
        // hint, from saucer 1 to the plate of girl 1.
        if (allLaid && !slicesAllLaid_) {
            slicesAllLaid_ = true;
            hintFromTo(below(saucerMarkPlace_[1]), below(girlPlateInLayer(1)));
        } else {
            hintNextPiece(false);
        }
        return;
    }
}

void TeaParty::dropCakeSaucer() {
    eng::Sprite* saucer = saucerMarks_[static_cast<size_t>(itemIndex_)].get();
    for (int n = 1; n <= 3; ++n) {
        SkeletonSprite* held = girlPlates_[static_cast<size_t>(n)].get();
        if (!saucer->getBoundingBox().containsPoint(girlPlateInLayer(n)) || held->isVisible()) continue;
        leaveHand();
        settingShow();
        held->setVisible(true);
        // Hiding the saucer hides the slice on it too, as the slice is its child; the girl's plate
        // picture shows the cake in its place.
        saucer->setVisible(false);
        if (completion_) {
            completion_->setPosition(girlPlateInLayer(n));
            completion_->resetSystem();
        }
        fillProgress();
        playEffect("particle 2.mp3");
        playEffect("put sound.mp3");
        hintNextCakeSaucer();
        bool saucersLeft = false, girlWaiting = false;
        for (int m = 1; m <= 3; ++m) {
            saucersLeft = saucersLeft || saucerMarks_[static_cast<size_t>(m)]->isVisible();
            girlWaiting = girlWaiting || !girlPlates_[static_cast<size_t>(m)]->isVisible();
        }
        // Tested after both visibility changes above, so the last serving counts itself and the
        // eating view follows one second later.
        if (!saucersLeft && !girlWaiting) {
            teaPourLoad = true;
            scheduleOnce("CallEatingView", [this](float) { CallEatingView(); }, 1);
        }
        return;
    }
}

void TeaParty::dropClearing() {
    // Copied because leaveHand sets itemIndex_ to 0, while the sprites and the hint for the next
    // item are still needed.
    const int k = itemIndex_;
    eng::Sprite* carried = clearingCarrier(k);
    eng::Sprite* spot = clearingSpot(k);
    if (!carried->getBoundingBox().intersectsRect(spot->getBoundingBox())) return;
    leaveHand();
    spot->stopAllActions();
    playEffect("Plates Put.mp3");
    spot->setVisible(true);
    // Opacity 1 already counts as put back, so the test at the end includes this item before it
    // has finished sliding.
    spot->setOpacity(1);
    timing::after(spot, 0.5f, [spot] { spot->setOpacity(255); });
    settingShow();
    carried->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, spot->getPosition()).get(), eng::Hide::create().get(),
                                              eng::CallFuncN::create([this](eng::Node* n) { PlayParticle(n); }).get()})
                           .get());
    if (k < 7) {
        // Raises the next item from 254 to 255. Item 7 is the last, and asking for item 8 would go
        // past the range.
        clearingGirlSprite(k + 1)->setOpacity(255);
        hintFromTo(below(clearingPlaceInLayer(k + 1)), below(clearingSpot(k + 1)->getPosition()));
    }
    // One spot still at 0 means the tray is not complete. When the seventh is filled the ending is
    // scheduled once, two seconds later, which leaves time for the last slide and its sparkle.
    for (int m = 1; m <= 7; ++m)
        if (clearingSpot(m)->getOpacity() == 0) return;
    if (finalCalled_) return;
    finalCalled_ = true;
    scheduleOnce("FinalViewCall", [this](float) { FinalViewCall(); }, 2);
}

// ---------------------------------------------------------------------------------------------
// Hints after each step

void TeaParty::hintNextSaucer() {
    for (int m = 1; m <= 3; ++m) {
        if (saucerMarks_[static_cast<size_t>(m)]->getOpacity() == 150) {
            hintFromTo(kTrayHint, saucerMarkPlace_[static_cast<size_t>(m)]);
            return;
        }
    }
}

void TeaParty::hintNextCup() {
    int mark = 0, cup = 0;
    for (int m = 1; m <= 3 && !mark; ++m)
        if (cupMarks_[static_cast<size_t>(m)]->getOpacity() == 150) mark = m;
    for (int c = 1; c <= 3 && !cup; ++c) {
        eng::Sprite* s = trayCups_[static_cast<size_t>(c)].get();
        // A cup just dropped stays visible while it slides, so a running action also rules it out;
        // otherwise the hint could start from a cup that is already used.
        if (s->isVisible() && s->getNumberOfRunningActions() == 0) cup = c;
    }
    // 0 means none was found; without both a cup and a mark the current hint stays as it is.
    if (mark && cup) hintFromTo(below(trayCups_[static_cast<size_t>(cup)]->getPosition()), cupMarkPlace_[static_cast<size_t>(mark)]);
}

// Cups and girls are searched separately, as any cup may go to any girl. If cup 1 went to girl 2,
// the next hint runs from cup 2 to girl 1, at servePoint(1).
void TeaParty::hintNextTeaCup() {
    int cup = 0, girl = 0;
    for (int m = 1; m <= 3 && !cup; ++m)
        if (cupMarks_[static_cast<size_t>(m)]->isVisible()) cup = m;
    for (int n = 1; n <= 3 && !girl; ++n)
        if (!girlCups_[static_cast<size_t>(n)]->isVisible()) girl = n;
    if (cup && girl) hintFromTo(below(cupMarkPlace_[static_cast<size_t>(cup)]), servePoint(girl));
}

void TeaParty::hintNextPiece(bool fromHome) {
    int piece = 0, slice = 0;
    for (int p = 1; p <= 3 && !piece; ++p)
        if (cakePieces_[static_cast<size_t>(p)]->getOpacity() == 255) piece = p;
    for (int s = 1; s <= 3 && !slice; ++s)
        if (slices_[static_cast<size_t>(s)]->getOpacity() == 0) slice = s;
    if (!piece || !slice) return;
    // The home place gives a fixed start even while the piece is away from it; the current
    // position is used when fromHome is false, as after a drop.
    const eng::Vec2 from = fromHome ? pieceHome_[static_cast<size_t>(piece)] : cakePieces_[static_cast<size_t>(piece)]->getPosition();
    hintFromTo(below(from), below(saucerMarkPlace_[static_cast<size_t>(slice)]));
}

// The first saucer still visible is paired with the first girl whose plate is hidden. The plate's
// point is computed now, because it moves with her animation.
void TeaParty::hintNextCakeSaucer() {
    int mark = 0, girl = 0;
    for (int m = 1; m <= 3 && !mark; ++m)
        if (saucerMarks_[static_cast<size_t>(m)]->isVisible()) mark = m;
    for (int n = 1; n <= 3 && !girl; ++n)
        if (!girlPlates_[static_cast<size_t>(n)]->isVisible()) girl = n;
    if (mark && girl) hintFromTo(below(saucerMarks_[static_cast<size_t>(mark)]->getPosition()), below(girlPlateInLayer(girl)));
}
