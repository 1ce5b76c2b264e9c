/*
 * Lets two girls drink from their cups, one tap each and in either order. The index g, 0 or 1,
 * ties together a girl, her cup, tea and hint and the entries of the constant tables. A tap goes
 * from onTouchesBegan to drink, which sets that girl's flag; when both flags are set, finish runs
 * once and a timer hands over to the cake view.
 */
#include "game/levels/tea_party/Drinking_CoffieView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

// Per girl (A, B): where her sparkle and hint go, how her cup tilts and where it leaves to.
constexpr eng::Vec2 kSpot[2] = {{472, 223}, {837, 462}};
// Opposite signs tilt the two cups in opposite directions.
constexpr float kTilt[2] = {-20, 20};
// Both cups leave to x 1488, well past the design width of 1024.
constexpr eng::Vec2 kLeave[2] = {{1488, 220}, {1488, 464}};

}  // namespace

eng::RefPtr<Drinking_CoffieView> Drinking_CoffieView::create() { return view::build<Drinking_CoffieView>(); }

bool Drinking_CoffieView::init() {
    if (!beginCloseUp("Drinking_CoffieView", 100)) return false;
    for (int g = 0; g < 2; ++g) {
        hints_[g] = HintAnimation::create();
        if (hints_[g]) addChild(hints_[g].get(), 1000);
    }
    if (hints_[0]) hints_[0]->RoundBlinkHint(layout::point(kSpot[0].x, kSpot[0].y), 2);
    if (hints_[1]) hints_[1]->RoundBlinkHint(layout::point(kSpot[1].x, kSpot[1].y), 3);

    buildGarden();
    createSprite(this, "carpet.png", layout::point(563, 283), 1);

    girls_[0] = createSkeletonAnimation(this, "tea_party_girl_3.json", "tea_party_girl_3.atlas", 0.78f, layout::point(0, -418), 1);
    girls_[1] = createSkeletonAnimation(this, "tea_party_girl_1.json", "tea_party_girl_1.atlas", 1, layout::point(1024, 217), 1);
    if (!girls_[0] || !girls_[1]) return false;
    // The negative x scale mirrors this girl.
    girls_[1]->setScale(-0.33f * POSX(), 0.33f * POSY());
    for (auto& girl : girls_) {
        girl->clearTrack(0);
        girl->setAnimation(1, "Idle", true);
    }

    cups_[0] = createSprite(this, "ZoomView_Cup.png", layout::point(1488, 200), 2);
    cups_[1] = createSprite(this, "ZoomView_Cup.png", layout::point(1543, 464), 2);
    if (!cups_[0] || !cups_[1]) return false;
    cups_[1]->setScale(0.4f * POSX(), 0.4f * POSY());
    teas_[0] = createSprite(cups_[0].get(), "ZoomView_TeaInCup.png", {133, 7});
    teas_[1] = createSprite(cups_[1].get(), "ZoomView_TeaInCup.png", {132, 9});
    // Anchored at the bottom centre, the tea sinks towards the bottom of the cup when drink scales
    // it to 0, instead of shrinking around its middle.
    for (auto& t : teas_)
        if (t) t->setAnchorPoint({0.5f, 0});
    createSprite(cups_[0].get(), "ZoomView_Cup_Front.png", {134, 85}, 3);
    createSprite(cups_[1].get(), "ZoomView_Cup_Front.png", {135, 84}, 3);
    const eng::Vec2 restA = isIphone || isIphone5 ? layout::point(430, 220) : layout::point(488, 200);
    // The cups take 2 s and 3 s to slide in. They can be tapped on the way, since the touch test
    // uses their current boxes.
    cups_[0]->runAction(eng::EaseBounceInOut(eng::MoveTo::create(2, restA)));
    cups_[1]->runAction(eng::EaseBounceInOut(eng::MoveTo::create(3, layout::point(843, 464))));

    schedule("Random_Animation", [this](float) { Random_Animation(); }, 10);
    finishCloseUp();
    return true;
}

void Drinking_CoffieView::Random_Animation() {
    static constexpr const char* kA[5] = {"Down", "Up", "Right", "Left", "Smile_EB"};
    static constexpr const char* kB[5] = {"Left", "Up", "Smile_EB", "Down", "Right"};
    // One number picks both girl and move: 0 to 4 are girl 0, 5 to 9 girl 1. For example 7 gives
    // girls_[1] and kB[2], "Smile_EB".
    const uint32_t r = eng::Director::get().random().next32() % 10;
    SkeletonNode* girl = girls_[r < 5 ? 0 : 1].get();
    girl->clearTrack(0);
    girl->setAnimation(1, r < 5 ? kA[r] : kB[r - 5], false);
    girl->addAnimation(1, "Idle", true, 0);
}

void Drinking_CoffieView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // Goes through all touches of the event, so two fingers landing together can serve both cups.
    // The drunk flags let each cup react once, and done_ keeps later taps from calling finish
    // again.
    for (eng::Touch* touch : touches) {
        if (!touch) continue;
        touchPoint_ = convertToNodeSpace(touch->getLocation());
        if (!drunkA_ && cups_[0]->getBoundingBox().containsPoint(touchPoint_)) drink(0);
        if (!drunkB_ && cups_[1]->getBoundingBox().containsPoint(touchPoint_)) drink(1);
        if (drunkA_ && drunkB_ && !done_) finish();
    }
}

void Drinking_CoffieView::drink(int g) {
    playEffect(kTapButton);
    SkeletonNode* girl = girls_[g].get();
    girl->clearTrack(0);
    girl->setAnimation(1, "Drink", false);
    girl->addAnimation(1, g == 0 ? "Idle_EB" : "Idle", true, 0);
    RandomVocal();
    if (hints_[g]) hints_[g]->HideRoundBlinkHint();
    (g == 0 ? drunkA_ : drunkB_) = true;
    if (particles_) particles_->ResetParticle(false, layout::point(kSpot[g].x, kSpot[g].y), 4);
    // Ends a slide-in that is still running; it would otherwise keep moving the cup while it
    // tilts.
    cups_[g]->stopAllActions();
    timing::Steps()
        .then(eng::RotateTo::create(1, kTilt[g]))
        .then(SoundAction::create("sip.mp3", 2))
        .then(eng::RotateTo::create(1, 0))
        .then(eng::MoveTo::create(1, layout::point(kLeave[g].x, kLeave[g].y)))
        .runOn(cups_[g].get());
    // The wait of 1 s matches the first tilt, so the tea starts to sink when the cup is fully
    // tipped and is gone 4 s after the tap.
    timing::after(teas_[g].get(), 1, eng::ScaleTo::create(3, 0));
    if (g == 1) fillProgress();
}

void Drinking_CoffieView::finish() {
    // Set first, as the condition in onTouchesBegan stays true for each later touch and only this
    // flag stops a second voice line and a second handover.
    done_ = true;
    if (particles_) particles_->ResetParticle(true, layout::centre(), 5);
    timing::Steps().wait(5).voice("SUPER JOB .mp3", 1.51f).runOn(this);
    timing::after(this, 6, [this] { DrinkViewCompleted(); });
    fillProgress();
}

void Drinking_CoffieView::DrinkViewCompleted() {
    reportAndLeave([](TeaParty& p) { p.CallCakeView(); });
}
