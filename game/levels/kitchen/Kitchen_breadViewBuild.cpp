// Kitchen_breadView: the build.
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundGate.h"

namespace {

eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }

// Where the pieces of a step wait until the step before is finished.
constexpr eng::Vec2 kWaitRight{1400, 350};
// The touch code does not ask whether the step before is finished. These waiting points, well
// right of the 1024-wide canvas, are what keeps a later piece out of reach until bringToRest
// fetches it.
constexpr eng::Vec2 kToppingWait{1869, 385};

// Sample points for the sauce: eleven around slice 1 (x 104 to 239) and ten around slice 2 (x 365
// to 508). Their order does not matter to the finish test, which asks for all of them. Keep the
// count equal to kSauceMarks: a shorter list still compiles and leaves default points that the
// eraser would also have to reach.
constexpr eng::Vec2 kSauceMarkAt[Kitchen_breadView::kSauceMarks] = {
    {104, 279}, {133, 218}, {239, 228}, {221, 292}, {365, 328}, {395, 276}, {508, 288},
    {486, 345}, {112, 257}, {120, 241}, {170, 224}, {201, 228}, {236, 257}, {183, 289},
    {150, 280}, {377, 296}, {429, 277}, {472, 283}, {500, 317}, {449, 340}, {405, 333}};

}  // namespace

bool Kitchen_breadView::buildPieces() {
    hint_ = HintAnimation::create();
    if (hint_) addChild(hint_.get(), 10000);
    for (auto& arrow : arrows_) {
        arrow = HintAnimation::create();
        if (arrow) addChild(arrow.get(), 1000);
    }
    handHint(792, 351, 354, 285);

    buildSandwich();
    buildToppings();
    buildSauce();
    // moveSauce and afterSauce use these three without a null test, so the build has to fail here
    // if one is missing. The hints and the pepper particles are tested where they are used and may
    // be absent.
    if (!canvas_ || !eraser_ || !sauceMarks_) {
        eng::log::error("Kitchen_breadView: the sauce canvas could not be made");
        return false;
    }
    buildMarkers();
    return true;
}

void Kitchen_breadView::buildSandwich() {
    eng::RefPtr<eng::Sprite> background =
        createSprite(this, isIphone5 ? "Kitchen_Background-iphone.png" : "Kitchen_Background.png", layout::centre(), 0);
    eng::RefPtr<eng::Sprite> table =
        createSprite(this, isIphone5 ? "Kitchen_Table-iphone.png" : "Kitchen_Table.png", layout::point(512, 240), 0);
    // On this wider screen only the two backdrops are stretched. setScaleX replaces the horizontal
    // scale they had, and their height stays as it was.
    if (isIphone5) {
        background->setScaleX(1.3f * POSX());
        table->setScaleX(1.3f * POSX());
    }
    createSprite(this, "Kitchen_Plate_1.png", layout::point(312, 250), 0);
    createSprite(this, "Kitchen_Plate_2.png", layout::point(958, 355), 0);
    const eng::Vec2 sliceAt[2] = {{187, 228}, {449, 289}};
    for (int k = 0; k < 2; ++k) slices_[k] = createSprite(this, "Kitchen_Bread.png", at(sliceAt[k]), 1);
    // Butter shares point and z order with its slice, so it shows on top only because it is added
    // later.
    for (int k = 0; k < 2; ++k) butter_[k] = createSprite(this, "Kitchen_butter.png", at(sliceAt[k]), 1);
}

void Kitchen_breadView::buildToppings() {
    // The number of rest points decides how many pieces a kind gets, and piece i belongs to
    // rest[i], where releasePiece sends it back. With atRest set, startAt is ignored; otherwise
    // the whole kind is stacked at startAt.
    auto kind = [&](Step s, const char* picture, std::vector<eng::Vec2> rest, eng::Vec2 startAt, int z, bool atRest) {
        StepState& step = steps_[s];
        step.rest = std::move(rest);
        for (size_t i = 0; i < step.rest.size(); ++i) {
            const eng::Vec2 start = atRest ? step.rest[i] : startAt;
            eng::RefPtr<eng::Sprite> p = createSprite(this, picture, at(start), z);
            p->setTag(kAtRestTag);
            step.pieces.push_back(p);
        }
    };
    // Tomatoes and onions can share these points because the onions only come in once all four
    // tomatoes are placed.
    const std::vector<eng::Vec2> spotRest{{783, 384}, {785, 353}, {860, 388}, {861, 360}};
    kind(Lettuce, "Kitche_Cabbage.png", {{844, 386}, {860, 338}}, {}, 1, true);
    kind(Tomato, "Kichen_Tomato.png", spotRest, kWaitRight, 1, false);
    kind(Onion, "Kichen_Onion.png", spotRest, kWaitRight, 1, false);

    // Exactly 1000 to the right of kShakerRest (1739 against 739, same height), out of reach until
    // afterOnion moves it in.
    shaker_ = createSprite(this, "Kichen_Peri_1.png", layout::point(1739, 120), 1);
    createSprite(shaker_.get(), "Kichen_Peri_2.png", layout::point(59, 86), -1);
    pepperParticles_ = eng::ParticleSystem::create("Garnished.plist");
    if (pepperParticles_) {
        // A particle system may emit as soon as it is made, so it is silenced until pepperSlice
        // places it and times its start.
        pepperParticles_->stopSystem();
        pepperParticles_->setScale(POSX(), POSY());
        addChild(pepperParticles_.get(), 10000);
    }
    // Crossed with the slice order: garnish_[0] lies by slice 2 (x 435) and garnish_[1] by slice 1
    // (x 175). The garnish column of kPepperRows undoes the crossing.
    const eng::Vec2 garnishAt[2] = {{435, 326}, {175, 260}};
    for (int k = 0; k < 2; ++k) {
        garnish_[k] = createSprite(this, "Garnish.png", at(garnishAt[k]), 1);
        garnish_[k]->setVisible(false);
    }

    // z 5 puts cheese and top slices above the sauce pictures at 4 and the toppings at 1.
    kind(Cheese, "Cheese_img.png", {{869, 385}, {877, 324}}, kToppingWait, 5, false);
    kind(TopSlice, "Up_Part_Bread.png", {{867, 381}, {868, 418}}, kToppingWait, 5, false);
}

void Kitchen_breadView::buildSauce() {
    bottle_ = createSprite(this, "Kichen_Souce_1.png", layout::point(1805, 181), 1);
    createSprite(bottle_.get(), "Kichen_Souce_2.png", layout::point(78, 158), -1);
    const eng::Vec2 sauceAt[2] = {{176, 253}, {439, 311}};
    for (int k = 0; k < 2; ++k) {
        saucePictures_[k] = createSprite(this, "ImgSouce.png", at(sauceAt[k]), 4);
        saucePictures_[k]->setVisible(false);
    }
    canvas_ = EraseCanvas::create(this, 5, {1024, 768}, layout::point(512, 384), EraseCanvas::Stroke::BothEnds);
    eraser_ = EraseCanvas::makeBrush(this, "DC_MainBrush.png", -2, 2 * POSX(), 2 * POSY());
    if (canvas_) canvas_->setBrush(eraser_);
    sauceMarks_ = CoverageMarks::create(this, 102, "close.png", 0.7f * LayoutScale(), kSauceMarks);
    if (sauceMarks_) {
        sauceMarks_->place(std::vector<eng::Vec2>(std::begin(kSauceMarkAt), std::end(kSauceMarkAt)));
        // Opacity is the marks' state: 255 means not yet reached, and moveSauce turns a reached
        // mark to 254.
        sauceMarks_->setOpacityAll(255);
    }
    // One gate for the squeeze: it reopens without cutting the sound, the lift cuts it.
    sauceSound_ = SoundGate::create(this, "sauce spread.mp3", 1.85f, SoundGate::Cut::Never);
}

// Markers are never shown. Only their bounding boxes count, as the areas a dragged piece or the
// shaker must overlap.
void Kitchen_breadView::buildMarkers() {
    auto marker = [&](eng::Vec2 p) {
        eng::RefPtr<eng::Sprite> m = createSprite(this, "close.png", at(p), 0);
        m->setVisible(false);
        return m;
    };
    // Both slice markers sit 20 above the centre of their slice, for example 248 against 228.
    sliceMarkers_[0] = marker({187, 248});
    sliceMarkers_[1] = marker({449, 309});
    // The same four points are the tomato landing points in moveSpotKind; onions are tested
    // against them too but come to rest elsewhere.
    const eng::Vec2 spots[4] = {{106, 260}, {232, 239}, {364, 320}, {511, 297}};
    for (int k = 0; k < 4; ++k) spotMarkers_[k] = marker(spots[k]);
    pepperTargets_[1] = marker({574, 406});
    pepperTargets_[0] = marker({242, 371});
}

void Kitchen_breadView::fitSmallScreens() {
    if (!isIphone && !isIphone5) return;
    if (panel_) {
        panel_->setScaleX(panel_->getScaleX() * 1.2f);
        panel_->setPositionX(-64);
        if (eng::MenuItemImage* next = panel_->nextButton()) next->setPositionX(34);
    }
    setScaleX(0.8f);
}
