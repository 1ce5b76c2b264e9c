/*
 * Runs the bread-catching scene from its build to the hand-over. init lays out the table, the
 * plate and a hidden catch box, then starts a timer that drops slices and a per-frame update that
 * tests them against the box. The touch handlers slide plate and box sideways together, while the
 * catches themselves are settled in update. catchSlice counts and animates one catch; the tenth
 * goes on to endCatching, which stops touches, timer and update before Next_View swaps in the
 * butter scene.
 */
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/levels/kitchen/KitchenCheers.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// The plate's opacity doubles as its grab state: 255 means free, 254 means held by a finger, a
// difference the eye cannot see. Fading the plate for looks would therefore break the touch
// handlers, which compare for these exact values.
constexpr uint8_t kPlateFree = 255;
constexpr uint8_t kPlateHeld = 254;


}  // namespace

Kitchen_View_BreadCollect::Kitchen_View_BreadCollect() { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> Kitchen_View_BreadCollect::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_View_BreadCollect> Kitchen_View_BreadCollect::create() {
    return view::build<Kitchen_View_BreadCollect>();
}

bool Kitchen_View_BreadCollect::init() {
    if (!SceneFrame::init()) return false;
    beginLevelBuild();
    createSprite(this, isIphone5 ? "KV_BC_Background-iphone.png" : "KV_BC_Background.png", layout::centre(), 0);
    eng::RefPtr<eng::Sprite> table =
        createSprite(this, isIphone5 ? "KV_BC_Table-iphone.png" : "KV_BC_Table.png", layout::point(512, 0), 0);
    table->setAnchorPoint({0.5f, 0});

    plate_ = createSprite(this, "KV_BC_Plate.png", layout::point(kPlateAt.x, kPlateAt.y), 0);
    plate_->setScaleX(0.85f * POSX());
    eng::RefPtr<eng::Sprite> decor1 = createSprite(plate_.get(), "KV_BC_Bread_plate.png", {202, 113});
    decor1->setFlipX(true);
    createSprite(plate_.get(), "KV_BC_Bread_plate.png", {360, 113});

    catchBox_ = createSprite(this, "KV_BC_Platehidden.png", layout::point(kCatchBoxAt.x, kCatchBoxAt.y), 1);
    catchBox_->setScale(0.8f * LayoutScale());
    catchBox_->setVisible(false);

    // Hint, panel and particles are optional: if one cannot be created its pointer stays null, the
    // build goes on, and each use below tests for it first.
    hint_ = HintAnimation::create();
    if (hint_) {
        addChild(hint_.get(), 100);
        hint_->TwoWayHintAnimation(0.5f, 200, 200, 900, 200, -1, 1);
    }
    panel_ = SettingPanel::create();
    if (panel_) {
        addChild(panel_.get(), 100);
        panel_->setPositionX(panel_->getPositionX() - static_cast<float>(I5_Width));
    }
    particles_ = ParticleSetup::create();
    if (particles_) addChild(particles_.get(), 100);
    moveByScreenOffsetKeypadGroup();

    // This direct call makes slice number 1, the parked one; the timer's slices start at number 2.
    Create_Bread();
    schedule("Create_Bread", [this](float) { Create_Bread(); }, kSliceInterval, eng::Timer::kForever, 1.0);
    scheduleUpdate();
    playEffect(kEntryVoice);
    sendScreenName("Kitchen_View_BreadCollect");
    scheduleOnce("Set_Keypad_On", [this](float) { Set_Keypad_On(); }, kKeyBackDelay);
    return true;
}

void Kitchen_View_BreadCollect::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

bool Kitchen_View_BreadCollect::plateHeld() const { return plate_->getOpacity() == kPlateHeld; }

// ---------------------------------------------------------------------------------------------
// Slices

void Kitchen_View_BreadCollect::Create_Bread() {
    const int n = ++slicesMade_;
    eng::RefPtr<eng::Sprite> slice = createSprite(this, kSlicePicture, kPark, 0);
    slice->setTag(n);
    eng::Random& random = eng::Director::get().random();
    slice->setRotation(static_cast<float>(25 + 155 * random.fraction()));
    // The first slice, made with the scene, stays parked; every later one falls.
    if (n > 1) {
        // A fraction of 0.5 gives x = 410 before layout scaling. Start and end share that x, so
        // the slice drops straight down: 1200 layout units in 5 s, or 240 a second. With a new
        // slice every 2 s, about three are in the air at once.
        const float x = layout::x(100 + 620 * random.fraction());
        slice->setPosition(x, layout::y(kSliceStartY));
        slice->runAction(eng::MoveTo::create(kFallSeconds, {x, layout::y(kSliceEndY)}).get());
    }
    slices_.push_back({slice, false});
}

void Kitchen_View_BreadCollect::update(float) {
    const eng::Rect box = catchBox_->getBoundingBox();
    for (Slice& slice : slices_) {
        if (slice.caught || !slice.sprite->getBoundingBox().intersectsRect(box)) continue;
        catchSlice(slice);
        if (slicesCaught_ >= kCatchesToWin) {
            endCatching();
            // Without this break, another slice touching the box in the same frame would raise the
            // count past kEnded and end the scene a second time.
            break;
        }
    }
    // A slice whose fall or catch is over has nothing left to do: it leaves the scene. The
    // first slice never falls and stays parked, one node however long the scene runs.
    auto over = [](const Slice& s) {
        return s.sprite->getNumberOfRunningActions() == 0 && (s.caught || s.sprite->getTag() != 1);
    };
    // Detaching comes before the erase because remove_if leaves the tail elements in an
    // unspecified state, too late to reach their sprites.
    for (Slice& s : slices_)
        if (over(s)) s.sprite->removeFromParent();
    slices_.erase(std::remove_if(slices_.begin(), slices_.end(), over), slices_.end());
}

void Kitchen_View_BreadCollect::catchSlice(Slice& slice) {
    slice.caught = true;
    // Progress advances two steps for each catch, one before and one after the count, so ten
    // catches make twenty calls.
    fillProgress();
    ++slicesCaught_;
    fillProgress();
    const eng::Vec2 boxAt = catchBox_->getPosition();
    if (particles_) particles_->ResetParticle(false, boxAt, 0.3f);
    // The test is on slices made, not caught: with 7 made each catch brings a cheer, and once the
    // 8th has appeared none does until the 9th.
    if (slicesMade_ % 2 == 1) Appreciation();
    eng::Sprite* s = slice.sprite.get();
    // The fall has to stop first, or it would go on moving the slice against the catch and keep
    // its action count above zero. When the 0.3 s sequence has run out, update sees no running
    // action and drops the slice.
    s->stopAllActions();
    s->runAction(eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(0.3f, 0).get(),
                                                            eng::MoveTo::create(0.3f, boxAt).get(),
                                                            eng::FadeOut::create(0.3f).get()})
                                            .get(),
                                        eng::MoveTo::create(0, kPark).get()})
                     .get());
}

void Kitchen_View_BreadCollect::endCatching() {
    TouchOff();
    setKeypadEnabled(false);
    slicesCaught_ = kEnded;
    unschedule("Create_Bread");
    // From here on no slice is caught or cleared away; those still falling stay in slices_. The
    // 1.5 s wait leaves room for the last catch's 0.3 s animation.
    unscheduleUpdate();
    scheduleOnce("Next_View", [this](float) { Next_View(); }, 1.5);
}

void Kitchen_View_BreadCollect::Appreciation() {
    playKitchenCheer();
}

void Kitchen_View_BreadCollect::Next_View() {
    // The next scene is built before the current one is given up, so a failed build leaves this
    // one on screen.
    eng::RefPtr<eng::Scene> next = Kitchen_View_ButterApply::scene();
    if (!next) {
        eng::log::error("Kitchen_View_BreadCollect: the butter scene could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Touches

void Kitchen_View_BreadCollect::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (plate_->getOpacity() != kPlateFree || !plate_->getBoundingBox().containsPoint(touchPoint_)) return;
    plate_->setOpacity(kPlateHeld);
    playEffect("tap button.mp3");
}

void Kitchen_View_BreadCollect::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !plateHeld()) return;
    if (panel_) panel_->SettingHide();
    if (hint_) hint_->HideHint();
    // Only x follows the finger, so the plate stays on the table; the box must get the same x or
    // catches would no longer match the picture.
    plate_->setPositionX(touchPoint_.x);
    catchBox_->setPositionX(touchPoint_.x);
}

void Kitchen_View_BreadCollect::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !plateHeld()) return;
    if (panel_) panel_->SettingShow();
    plate_->setOpacity(kPlateFree);
}

void Kitchen_View_BreadCollect::fillProgress() {
    ++fillCalls_;
    if (panel_) panel_->FillProgress();
}
