/*
 * Throws fruit on a timer and lets a swiping finger cut it. The touch handlers only record where
 * the finger is and whether it counts as a blade; update compares that with the fruits in fruits_
 * on each frame, so cutting happens there and not in the handlers. A cut swaps the fruit for two
 * falling halves and moves the progress on. The tenth cut stops touches, throws and updates, and
 * half a second later the next scene replaces this one.
 */
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/MySprite.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/levels/kitchen/KitchenCheers.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace {


// An empty suffix names the whole fruit, "_1" and "_2" its halves: kind 3 with "_1" gives
// KV_FN_Object3_1.png.
std::string fruitPicture(int kind, const char* suffix) { return "KV_FN_Object" + std::to_string(kind) + suffix + ".png"; }

}  // namespace

Kitchen_View_FruitCollect::Kitchen_View_FruitCollect() { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> Kitchen_View_FruitCollect::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_View_FruitCollect> Kitchen_View_FruitCollect::create() {
    return view::build<Kitchen_View_FruitCollect>();
}

bool Kitchen_View_FruitCollect::init() {
    if (!SceneFrame::init()) return false;
    beginLevelBuild();
    firstTag_ = nextTag_ = kFirstTag;
    throwSeconds_ = 3;
    throwInterval_ = 1;
    createSprite(this, isIphone5 ? "KV_FN_Background-iphone.png" : "KV_FN_Background.png", layout::centre(), 0);
    eng::RefPtr<eng::Sprite> table =
        createSprite(this, isIphone5 ? "KV_FN_Table-iphone.png" : "KV_FN_Table.png", layout::point(512, 0), 0);
    table->setAnchorPoint({0.5f, 0});
    trail_ = eng::MotionStreak::create(0.5f, 5, 100, {255, 255, 255}, "KV_FN_Effect.png");
    // Unlike the panel and the particles, the trail is required: the touch handlers use it without
    // a null test.
    if (!trail_) {
        eng::log::error("Kitchen_View_FruitCollect: the blade trail could not be built");
        return false;
    }
    trail_->setVisible(false);
    addChild(trail_.get(), 10);
    moveByScreenOffsetKeypadGroup();

    panel_ = SettingPanel::create();
    if (panel_) {
        addChild(panel_.get(), 100);
        panel_->setPositionX(panel_->getPositionX() - static_cast<float>(I5_Width));
    }
    particles_ = ParticleSetup::create();
    if (particles_) addChild(particles_.get(), 100);

    playEffect(kEntryVoice);
    // One throw a second with a flight of three seconds keeps about three fruits in the air when
    // none are cut.
    schedule("Generate_Feathers", [this](float) { Generate_Feathers(); }, throwInterval_);
    scheduleUpdate();
    sendScreenName("Kitchen_View_FruitCollect");
    scheduleOnce("Set_Keypad_On", [this](float) { Set_Keypad_On(); }, kKeyBackDelay);
    return true;
}

void Kitchen_View_FruitCollect::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

// ---------------------------------------------------------------------------------------------
// Throws and cuts

void Kitchen_View_FruitCollect::Generate_Feathers() {
    eng::Random& random = eng::Director::get().random();
    // 0 throws from the left, 1 from the right and 2 from below. The kind runs from 1 to 6 to
    // match the picture names and travels with the fruit as its user data, so that the cut can
    // pick the right halves.
    const uint32_t side = random.next32() % 3;
    const int kind = static_cast<int>(random.next32() % 6) + 1;
    eng::RefPtr<MySprite> fruit = MySprite::create(fruitPicture(kind, ""));
    if (!fruit) return;
    fruit->setIntUserData(kind);
    fruit->setScale(LayoutScale());
    // Tags only rise and new fruits go to the back of fruits_, which keeps the list in order of
    // age.
    addChild(fruit.get(), kFruitZ, nextTag_++);

    eng::Vec2 start, by;
    double height = 0;
    switch (side) {
        case 0:
            // A side throw starts 100 points outside one edge of the 1024-wide design and crosses
            // to the other: -100 + 1124 = 1024 from the left, 1124 - 1124 = 0 from the right. It
            // ends up to 100 points above or below its start.
            start = {-100, static_cast<float>(200 * random.fraction())};
            by = {1124, static_cast<float>(-100 + 200 * random.fraction())};
            height = 300 + random.next32() % 301;
            break;
        case 1:
            start = {1124, static_cast<float>(200 * random.fraction())};
            by = {-1124, static_cast<float>(-100 + 200 * random.fraction())};
            height = 300 + random.next32() % 301;
            break;
        default:
            // From below the fruit starts at x 224 to 824, drifts up to 450 either way and comes
            // back down to height -100, out of sight. The jump is higher than from the sides, 700
            // to 900 against 300 to 600, because it begins under the screen.
            start = {static_cast<float>(224 + 600 * random.fraction()), -100};
            by = {static_cast<float>(-450 + 900 * random.fraction()), 0};
            height = 700 + 200 * random.fraction();
            break;
    }
    const float turn = static_cast<float>(-300 + 600 * random.fraction());
    fruit->setPosition(layout::point(start.x, start.y));
    fruit->runAction(eng::Spawn::create({eng::JumpBy::create(throwSeconds_, layout::point(by.x, by.y),
                                                             layout::y(height), 1)
                                             .get(),
                                         eng::RotateBy::create(throwSeconds_, turn).get()})
                         .get());
    fruits_.push_back(fruit);
}

// Tests only the finger's latest point against a square centred on the fruit: a fruit at (500,
// 300) is cut from x 450 to 550 and y 250 to 350. The path between two move events is not
// followed.
bool Kitchen_View_FruitCollect::cutAt(MySprite* fruit) const {
    const eng::Vec2 p = fruit->getPosition();
    const float half = kCutSquare / 2;
    const eng::Rect square(p.x - half, p.y - half, kCutSquare, kCutSquare);
    return swiping_ && fruit->getOpacity() != 0 && square.containsPoint(touchPoint_);
}

void Kitchen_View_FruitCollect::update(float) {
    // erase returns the next element, so the iterator moves on by hand only when the fruit stays
    // in the list.
    for (auto it = fruits_.begin(); it != fruits_.end();) {
        MySprite* fruit = it->get();
        // Once ten are cut the rest fly on untouched: a second fruit under the finger in the
        // same frame must not count as an eleventh.
        if (fruitsCut_ < kCutsToWin && cutAt(fruit)) {
            playEffect(kCutSound);
            eng::Director::get().textureCache().removeUnused();
            // The kind, angle and place have to be read before the erase below, since fruit is a
            // bare pointer and the list's reference may be the last one.
            Feather_Animation(fruit->getIntUserData(), fruit->getRotation(), fruit->getPosition());
            fruit->removeFromParent();
            it = fruits_.erase(it);
            fillProgress();
            ++fruitsCut_;
            // Cuts 1, 3, 5, 7 and 9 are cheered, so the winning tenth is not.
            if (fruitsCut_ % 2 == 1) Appreciation();
        } else if (fruit->getNumberOfRunningActions() == 0) {
            fruit->removeFromParent();
            it = fruits_.erase(it);
        } else {
            ++it;
        }
    }
    if (fruitsCut_ >= kCutsToWin) endCutting();
}

void Kitchen_View_FruitCollect::endCutting() {
    // ended_ makes sure the change of scene is scheduled once, however often this is called.
    if (ended_) return;
    ended_ = true;
    TouchOff();
    unscheduleUpdate();
    unschedule("Generate_Feathers");
    scheduleOnce("Next_View", [this](float) { Next_View(); }, 0.5);
}

void Kitchen_View_FruitCollect::Feather_Animation(int kind, float rotation, eng::Vec2 point) {
    eng::Random& random = eng::Director::get().random();
    for (int half = 1; half <= 2; ++half) {
        eng::RefPtr<eng::Sprite> piece = eng::Sprite::create(fruitPicture(kind, half == 1 ? "_1" : "_2"));
        if (!piece) continue;
        piece->setScale(LayoutScale());
        piece->setRotation(rotation);
        piece->setPosition(point);
        addChild(piece.get());
        const float h = static_cast<float>(120 + 80 * random.fraction());
        // The sign mirrors the second half: it is thrown the other way and spins backwards, so the
        // two come apart. Both begin at the angle and place of the fruit they replace.
        const float sign = half == 1 ? 1.0f : -1.0f;
        // The halves fall out of sight in the second; then they leave the scene.
        piece->runAction(eng::Sequence::create({eng::Spawn::create({eng::JumpBy::create(1, layout::point(150 * sign, 150 * sign),
                                                                                       sign * layout::y(h), 1)
                                                                        .get(),
                                                                    eng::MoveTo::create(1, {point.x, layout::y(-300)}).get(),
                                                                    eng::RotateBy::create(1, 200 * sign).get()})
                                                    .get(),
                                                eng::RemoveSelf::create().get()})
                             .get());
    }
    eng::RefPtr<eng::ParticleSystem> juice = eng::ParticleSystem::create("Cut_Particle.plist");
    if (juice) {
        juice->setPosition(point);
        // Depth 3 puts the juice over the fruits, which fly at kFruitZ.
        addChild(juice.get(), 3);
    }
}

void Kitchen_View_FruitCollect::Appreciation() {
    playKitchenCheer();
}

void Kitchen_View_FruitCollect::Next_View() {
    eng::RefPtr<eng::Scene> next = Kitchen_breadView::scene();
    if (!next) {
        eng::log::error("Kitchen_View_FruitCollect: the sandwich scene could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Touches

void Kitchen_View_FruitCollect::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    touchDown_ = touchPoint_;
    // The trail is moved before it is reset, so that no streak is drawn from where the last finger
    // lifted to where this one came down.
    trail_->setPosition(touchPoint_);
    trail_->reset();
    if (fruitsCut_ < kCutsToWin) trail_->setVisible(true);
}

void Kitchen_View_FruitCollect::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    trail_->setPosition(touchPoint_);
    // Measured in a straight line from the touch-down point, not along the path. Down at (100,
    // 100), a move to (106, 108) is exactly 10 and does not count; (107, 108) does. Coming back to
    // the start does not clear the flag, only lifting does.
    if (touchPoint_.distance(touchDown_) > kSwipeDistance) swiping_ = true;
}

void Kitchen_View_FruitCollect::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    // The blade is put away even when storeTouch refuses the touch; otherwise swiping_ would stay
    // set and fruits could be cut with no finger down.
    storeTouch(touches);
    trail_->setVisible(false);
    swiping_ = false;
}

void Kitchen_View_FruitCollect::fillProgress() {
    // Counted even without a panel, so the number of calls can be checked either way.
    ++fillCalls_;
    if (panel_) panel_->FillProgress();
}
