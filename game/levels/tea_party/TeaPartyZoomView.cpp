// The tea close-up's build, its switch from pouring to stirring and its hand-over.
#include "game/levels/tea_party/TeaPartyZoomView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// Design coordinates of one cup's four layers, used for the side view and the top view alike.
// Entry 0 of each table is empty so that cups count from 1.
struct SidePlaces {
    eng::Vec2 saucer, cup, tea, front;
};
constexpr SidePlaces kSide[4] = {{},
                                 {{367, 348}, {383, 407}, {385, 330}, {385, 408}},
                                 {{186, 114}, {200, 177}, {199, 100}, {199, 176}},
                                 {{604, 113}, {622, 175}, {621, 98}, {622, 176}}};
constexpr SidePlaces kTop[4] = {{},
                                {{439, 147}, {459, 222}, {460, 219}, {460, 219}},
                                {{238, 457}, {257, 530}, {257, 527}, {257, 529}},
                                {{700, 461}, {720, 533}, {719, 531}, {719, 532}}};
// Where the sugar cubes lie in the tea, and the corners they circle through once stirred in.
constexpr eng::Vec2 kSugar[4] = {{}, {62, 96}, {132, 146}, {147, 84}};
// These points are in the cup front's own space, where the spoon is a child, so they do not go
// through at().
constexpr eng::Vec2 kStirPath[5] = {{237, 162}, {154, 128}, {87, 170}, {156, 233}, {228, 204}};

eng::Vec2 at(eng::Vec2 design) { return layout::point(design.x, design.y); }

}  // namespace

TeaPartyZoomView::TeaPartyZoomView() { setTapSound(kOtherButton); }

eng::RefPtr<TeaPartyZoomView> TeaPartyZoomView::create() { return view::build<TeaPartyZoomView>(); }

// A cup is done when its tea sprite carries kDoneTag. Only the current part's cups are looked at,
// so the count starts afresh once secondPart switches to stirring. A number out of range is never
// done.
bool TeaPartyZoomView::cupDone(int i) const {
    if (!valid(i)) return false;
    const Cup& c = part_ == Part::Pouring ? sideCups_[i] : topCups_[i];
    return c.tea && c.tea->getTag() == kDoneTag;
}

bool TeaPartyZoomView::init() {
    if (!beginCloseUp("TeaPartyZoomView", 100000)) return false;

    newRoundHints();
    pourHint_ = HintAnimation::create();
    if (pourHint_) {
        addChild(pourHint_.get(), 12);
        pourHint_->setTag(TeaParty::kHintTag);
        pourHint_->OneWayHintAnimation(0.2f, layout::x(810), layout::y(509), layout::x(361), layout::y(380), 100000, 1);
    }

    buildTopView();
    buildSideView();
    // Later steps such as secondPart use the kettle without a null test, so a build that lacks a
    // key sprite is refused here.
    if (!kettle_ || !spoon_ || !spout_) return false;
    for (int i = 1; i <= 3; ++i)
        if (!sideCups_[i].tea || !topCups_[i].tea) return false;

    finishCloseUp();
    return true;
}

// Overwrites the three slots. secondPart hides the old hints first, because afterwards the array
// no longer refers to them.
void TeaPartyZoomView::newRoundHints() {
    for (int i = 1; i <= 3; ++i) {
        roundHints_[i] = HintAnimation::create();
        if (roundHints_[i]) addChild(roundHints_[i].get(), 12);
    }
}

// Built together with the side view but kept hidden until secondPart shows it.
void TeaPartyZoomView::buildTopView() {
    top_ = eng::Layer::create();
    addChild(top_.get(), 0);
    top_->setVisible(false);
    createSprite(top_.get(), isIphone5 ? "ZoomView_Bg_TopView_I5.png" : "ZoomView_Bg_TopView_ipad.png", layout::point(512, 384));
    spoonShadow_ = createSprite(top_.get(), "ZoomView_Spoon_Shadow.png", layout::point(814, 256));
    spoon_ = createSprite(top_.get(), "ZoomView_Spoon.png", at(kSpoonHome), 3);
    // The upper right corner becomes the point that is placed at kSpoonHome.
    if (spoon_) spoon_->setAnchorPoint({1, 1});

    for (int i = 1; i <= 3; ++i) {
        Cup& c = topCups_[i];
        c.saucer = createSprite(top_.get(), "ZoomView_TopView_rakabi.png", at(kTop[i].saucer));
        c.cup = createSprite(top_.get(), "ZoomView_TopView_Cup.png", at(kTop[i].cup));
        c.tea = createSprite(top_.get(), "ZoomView_TopView_TeaInCup.png", at(kTop[i].tea));
        c.front = createSprite(top_.get(), "ZoomView_TopView_Cupfront.png", at(kTop[i].front), i == 1 ? 1 : 0);
        if (c.tea)
            for (int k = 1; k <= 3; ++k) c.sugar[k] = createSprite(c.tea.get(), "ZoomView_TopView_Sugar.png", kSugar[k]);
        if (c.front) {
            c.stirSpoon = createSprite(c.front.get(), "ZoomView_Spoon_part2.png", kStirPath[0]);
            if (c.stirSpoon) {
                std::vector<eng::RefPtr<eng::FiniteTimeAction>> loop;
                // Five moves of 0.3 s make a round of 1.5 s. The loop runs from the start, even
                // while the spoon is hidden.
                for (eng::Vec2 p : kStirPath) loop.push_back(eng::MoveTo::create(0.3f, p));
                c.stirSpoon->runAction(eng::RepeatForever::create(eng::Sequence::create(loop)));
            }
        }
        if (c.stirSpoon) c.stirSpoon->setVisible(false);
        for (int k = 1; k <= 3; ++k)
            if (c.sugar[k]) c.sugar[k]->setVisible(true);
    }
}

void TeaPartyZoomView::buildSideView() {
    side_ = eng::Layer::create();
    addChild(side_.get(), 0);
    createSprite(side_.get(), isIphone5 ? "ZoomView_Sky I5.png" : "ZoomView_Sky.png", layout::point(513, 437));
    createSprite(side_.get(), isIphone5 ? "ZoomView_Bg_I5.png" : "ZoomView_Bg_Ipad.png", layout::point(512, 345));
    kettleShadow_ = createSprite(side_.get(), "ZoomView_Kitli_Shadow.png", layout::point(837, 503));
    kettle_ = createSprite(side_.get(), "ZoomView_Kitli.png", at(kKettleHome), 5);
    if (kettle_) {
        kettle_->setScale(LayoutScale());
        // As a child of the kettle the stream follows it and needs no moving of its own.
        stream_ = createSprite(kettle_.get(), "ZoomView_Object-1.png", {-45, 342}, 2);
        if (stream_) {
            stream_->setRotation(40);
            stream_->setVisible(false);
            stream_->runAction(eng::RepeatForever::create(eng::Animate::create(
                {"ZoomView_Object-2.png", "ZoomView_Object-3.png", "ZoomView_Object-4.png", "ZoomView_Object-1.png"}, 0.2f)));
        }
        const eng::Size size = kettle_->getContentSize();
        // A second copy of the kettle lies over the first. The stream, at depth 2, is between the
        // two and so seems to come out from inside.
        createSprite(kettle_.get(), "ZoomView_Kitli.png", {size.width / 2, size.height / 2}, 5);
    }
    spout_ = createSprite(side_.get(), "Pink_Point.png", kMarkerPark, 5);
    if (spout_) {
        spout_->setScale(3 * LayoutScale());
        spout_->setVisible(false);
    }
    for (int i = 1; i <= 3; ++i) {
        Cup& c = sideCups_[i];
        c.saucer = createSprite(side_.get(), "ZoomView_rakabi.png", at(kSide[i].saucer));
        c.cup = createSprite(side_.get(), "ZoomView_Cup.png", at(kSide[i].cup));
        c.tea = createSprite(side_.get(), "ZoomView_TeaInCup.png", at(kSide[i].tea));
        if (c.tea) {
            // The tea starts at half size. With the anchor at the middle of its lower edge, a
            // change of scale makes the level rise or sink while the bottom stays in place.
            c.tea->setScale(0.5f * POSX(), 0.5f * POSY());
            c.tea->setAnchorPoint({0.5f, 0});
        }
        c.front = createSprite(side_.get(), "ZoomView_Cup_Front.png", at(kSide[i].front), 3);
    }
}

// Showing starts the stirring effect: the spoon is seen for 1.5 s, one full round of its path,
// while the cubes fade within 1.8 s. The cubes end at opacity 0 but still count as visible. Hiding
// takes effect at once, and a cup number out of range is ignored.
void TeaPartyZoomView::isSugarvisible(bool visible, int cup) {
    if (!valid(cup)) return;
    Cup& c = topCups_[cup];
    if (c.stirSpoon) {
        c.stirSpoon->setVisible(visible);
        if (visible) timing::hideAfter(c.stirSpoon.get(), 1.5f);
    }
    for (int k = 1; k <= 3; ++k) {
        if (!c.sugar[k]) continue;
        c.sugar[k]->setVisible(visible);
        if (visible) c.sugar[k]->runAction(eng::FadeOut::create(1.8f));
    }
}

// Runs once; a further call returns at the guard, or it would add another set of hints.
void TeaPartyZoomView::secondPart() {
    if (part_ == Part::Stirring) return;
    kettle_->stopAllActions();
    // Scaling to 0 takes the kettle out of sight but keeps the sprite, so kettle_ stays valid.
    kettle_->setScale(0);
    if (kettleShadow_) kettleShadow_->setScale(0);
    hideRoundHints();
    stirHint_ = HintAnimation::create();
    if (stirHint_) {
        addChild(stirHint_.get(), 12);
        stirHint_->setTag(TeaParty::kHintTag);
        stirHint_->OneWayHintAnimation(0.2f, layout::x(833), layout::y(257), layout::x(452), layout::y(238), 100000, 1);
    }
    if (pourHint_) pourHint_->HideHint();
    newRoundHints();
    // From here on cupDone looks at the top view's cups.
    part_ = Part::Stirring;
    kettleHeld_ = false;
    // The side view would be drawn over the top view: the child must see the cups it stirs.
    side_->setVisible(false);
    top_->setPosition(0, 0);
    top_->setVisible(true);
}

// The voice starts before the view leaves. The party is told through the callback that the tea is
// served; its pickTableItem offers the filled cups only once teaServed_ is set.
void TeaPartyZoomView::completeView() {
    playEffect("LET'S SERVE THE TEA TO EVERY 1.mp3");
    reportAndLeave([](TeaParty& p) { p.setTeaServed(true); });
}
