// The three tap games of the desk clean-up: six bees flying about, five pens peeking in at the
// screen's edges and eight big bubbles floating about. Each starts from its own operation and
// hands over to the next store-room visit or task when its last piece is tapped.
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

eng::Vec2 P(double x, double y) { return layout::point(x, y); }

// Eight moves of `seconds` each through the given points, forever.
eng::RefPtr<eng::RepeatForever> roam(const std::vector<eng::Vec2>& points, float seconds) {
    // The points are absolute, so a new round simply flies from the last point back to the first
    // without a jump. Each leg takes the same time, which makes long legs faster than short ones.
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps;
    for (const eng::Vec2& p : points) steps.push_back(eng::MoveTo::create(seconds, p));
    return eng::RepeatForever::create(eng::Sequence::create(steps).get());
}

// Where a flier starts and goes first, for whoever replays a session and wants to hit it.
void logStart(const char* what, int i, eng::Vec2 at, eng::Vec2 first, float seconds) {
    char line[128];
    // The size limit cuts off a line that is too long instead of writing past the buffer.
    std::snprintf(line, sizeof line, "Desk_CleanUp_View: %s %d starts at (%.1f, %.1f) for (%.1f, %.1f) in %.3f s", what,
                  i, at.x, at.y, first.x, first.y, seconds);
    eng::log::debug(line);
}

}  // namespace

// Spans must not be 0. With 981 and 691 the point lies within 10 to 990 and 10 to 700; a draw of
// 2000 for x gives 10 + 2000 % 981 = 48.
eng::Vec2 Desk_CleanUp_View::randomPoint(uint32_t spanX, uint32_t spanY) {
    eng::Random& random = eng::Director::get().random();
    // Two separate statements fix which draw becomes x and which y. Inside one call the order of
    // evaluation would be left to the compiler.
    const uint32_t a = random.next32();
    const uint32_t b = random.next32();
    return P(10 + a % spanX, 10 + b % spanY);
}

// ---------------------------------------------------------------------------------------------
// Bees

void Desk_CleanUp_View::Insects_Position() {
    // Started by the timer that sortingDone sets. For each bee the draws come in the order start,
    // speed, path, and changing that order would alter the flights for the same random sequence.
    effect("NOW LET'S GET RID OF THIS BEES .mp3");
    // The buzzing loops, so its id is kept for beeTapped to stop it when the last bee is gone.
    effectId_ = effect("Bee Sound.mp3", true);
    state_ = Bees;
    eng::Random& random = eng::Director::get().random();
    for (int i = 1; i <= 6; ++i) {
        SkeletonNode* b = bees_[i].get();
        if (!b) continue;
        b->setPosition(randomPoint(981, 691));
        // Seconds per leg, from 2 up to 4: a fraction of 0.5 gives 3.
        const float d = 2 + 2 * static_cast<float>(random.fraction());
        std::vector<eng::Vec2> path;
        for (int k = 0; k < 8; ++k) path.push_back(randomPoint(931, 641));
        logStart("bee", i, b->getPosition(), path.front(), d);
        b->runAction(roam(path, d).get());
    }
}

void Desk_CleanUp_View::beeTapped() {
    for (int i = 1; i <= 6; ++i) {
        SkeletonNode* b = bees_[i].get();
        // A tap takes one bee at most, the lowest-numbered one under the finger. Bees already hit
        // are at 253 and are passed over, even while they still shrink.
        if (!b || b->getOpacity() != 255 || !b->getBoundingBox().containsPoint(touchPoint_)) continue;
        b->stopAllActions();
        b->setOpacity(253);
        effect("insect kill.mp3");
        burstAt(b->getPosition(), 0.1f);
        b->runAction(eng::ScaleTo::create(0.2f, 0).get());
        break;
    }
    // Goes on only when every bee that exists is at 253. A missing one does not count, as it could
    // never be tapped and would block the game.
    for (int i = 1; i <= 6; ++i)
        if (bees_[i] && bees_[i]->getOpacity() != 253) return;
    state_ = ChooseShovel;
    bareHands_[0]->setPosition(kPark);
    bareHands_[1]->setPosition(kPark);
    openStoreRoom(Shovel, 0.2f, "PICK UP A SHOVEL .mp3", 3, 0.5f);
    fillProgress();
    eng::Director::get().audio().stopEffect(effectId_);
}

// ---------------------------------------------------------------------------------------------
// Pens

void Desk_CleanUp_View::Pen_Position() {
    // peek is the place in view, exit the way from there to the hiding place. d1 is the stay in
    // view and d2 the time away, each lengthened by a random part of its spread.
    struct Pen {
        eng::Vec2 peek, exit;
        bool flipX, flipY;
        float d1, d1Spread, d2, d2Spread;
    };
    const double wide = I5_Width;
    // Entry 0 is empty so that the table's index equals the pen's number. The pens at the sides
    // are moved outwards by the extra width: right ones add it, left ones subtract it.
    const Pen pens[6] = {{},
                         {{float(905 + wide), 102}, {350, -300}, false, false, 0.5f, 0.3f, 1.5f, 1.5f},
                         {{float(125 - wide), 94}, {-350, -300}, true, false, 0.4f, 0.1f, 1.5f, 1.0f},
                         {{float(111 - wide), 506}, {-350, -300}, true, false, 0.4f, 0.3f, 1.5f, 1.7f},
                         {{float(902 + wide), 493}, {350, -300}, false, false, 0.5f, 0.1f, 1.5f, 1.5f},
                         {{578, 703}, {0, 400}, false, true, 0.3f, 0.36f, 1.5f, 1.7f}};
    eng::Random& random = eng::Director::get().random();
    for (int i = 1; i <= 5; ++i) {
        const Pen& p = pens[i];
        eng::Sprite* pen = pens_[i].get();
        const eng::Vec2 peek = P(p.peek.x, p.peek.y);
        const eng::Vec2 exit = P(p.exit.x, p.exit.y);
        // Starts hidden, at the same point where each round ends.
        pen->setPosition(peek + exit);
        pen->setFlipX(p.flipX);
        pen->setFlipY(p.flipY);
        const float d1 = p.d1 + p.d1Spread * static_cast<float>(random.fraction());
        const float d2 = p.d2 + p.d2Spread * static_cast<float>(random.fraction());
        // One round is 0.5 s in, d1, 0.2 s out and d2; for pen 1 with both fractions 0 that makes
        // 0.5 + 0.5 + 0.2 + 1.5 = 2.7 s. Moving in goes to an absolute point, so the relative way
        // out cannot add up to a drift.
        pen->runAction(
            eng::RepeatForever::create(
                eng::Sequence::create({eng::MoveTo::create(0.5f, peek).get(), eng::DelayTime::create(d1).get(),
                                       eng::MoveBy::create(0.2f, exit).get(), eng::DelayTime::create(d2).get()})
                    .get())
                .get());
    }
}

void Desk_CleanUp_View::penTapped() {
    for (int i = 1; i <= 5; ++i) {
        eng::Sprite* pen = pens_[i].get();
        if (pen->getOpacity() != 255 || !pen->getBoundingBox().containsPoint(touchPoint_)) continue;
        // Stopped first, so that the pen stays where it was hit and the burst appears there.
        pen->stopAllActions();
        pen->setOpacity(253);
        burstAt(pen->getPosition());
        effect(kTapSound);
        effect("color" + std::to_string(i) + ".mp3");
        pen->runAction(eng::ScaleTo::create(0, 0).get());
        break;
    }
    for (int i = 1; i <= 5; ++i)
        if (pens_[i]->getOpacity() != 253) return;
    state_ = ChooseSponge;
    // No voice for this visit: the null file makes openStoreRoom leave it out.
    openStoreRoom(SpongeTool, 0.2f, nullptr, 0, 0.5f);
    fillProgress();
}

// ---------------------------------------------------------------------------------------------
// Floating bubbles

void Desk_CleanUp_View::Bubbles_Position() {
    effect("POP ALL THE BUBBLES .mp3");
    state_ = Bubbles;
    eng::Random& random = eng::Director::get().random();
    for (int i = 1; i <= 8; ++i) {
        eng::Sprite* b = floaters_[i].get();
        b->setPosition(randomPoint(981, 691));
        const float d = 2 + 2 * static_cast<float>(random.fraction());
        std::vector<eng::Vec2> path;
        for (int k = 0; k < 8; ++k) path.push_back(randomPoint(981, 691));
        logStart("bubble", i, b->getPosition(), path.front(), d);
        b->runAction(roam(path, d).get());
    }
    // Three of them also turn, once all eight are on their way.
    for (int i : {1, 4, 8}) {
        // One turn takes 2 to 3 s, and bubble 1 turns the opposite way to 4 and 8. The turning
        // runs beside the roaming without disturbing it, since one changes the rotation and the
        // other the position.
        const float turn = 2 + static_cast<float>(eng::Director::get().random().fraction());
        floaters_[i]->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(turn, i == 1 ? 360.0f : -360.0f).get()).get());
    }
}

void Desk_CleanUp_View::bubbleTapped() {
    for (int i = 1; i <= 8; ++i) {
        eng::Sprite* b = floaters_[i].get();
        if (b->getOpacity() != 255 || !b->getBoundingBox().containsPoint(touchPoint_)) continue;
        // Ends the roaming and, for bubbles 1, 4 and 8, the endless turning too.
        b->stopAllActions();
        b->setOpacity(253);
        burstAt(b->getPosition(), 0.1f);
        effect(kTapSound);
        // A small squeeze, a short hold and then nothing: a scale of 1 goes to 0.8, waits 0.1 s
        // and shrinks to 0, in 0.5 s altogether.
        b->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.2f, b->getScaleX() - 0.2f, b->getScaleY() - 0.2f).get(),
                                   eng::DelayTime::create(0.1f).get(), eng::ScaleTo::create(0.2f, 0).get()})
                .get());
        effect("bubble_" + std::to_string(eng::Director::get().random().next32() % 3 + 1) + ".mp3");
        break;
    }
    // The bubble just hit already counts, as its 253 was set before its shrinking began. The next
    // visit therefore opens while the last bubble is still vanishing.
    for (int i = 1; i <= 8; ++i)
        if (floaters_[i]->getOpacity() != 253) return;
    state_ = ChooseShower;
    fillProgress();
    openStoreRoom(ShowerTool, 0.2f, "PICK A SHOWER .mp3", 3, 0.5f);
}
