/*
 * Builds the sticker book page and runs it from touches, a timer and the settings store. init()
 * lays the page out from the stored sticker places and from two globals: StickerNumber decides
 * which stickers show as earned, isSticker_viewon whether the settings panel or a back button is
 * added. A touch then passes through began, moved and ended: the first picks a visible sticker,
 * the second moves it, and the third calls drop(), which stores its place for the next opening.
 * dragging_ and dragged_ carry the pick between these calls.
 */
#include "game/menus/StickerView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelScreen.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

eng::RefPtr<eng::Scene> StickerView::scene() { return view::sceneWith(create()); }

eng::RefPtr<StickerView> StickerView::create() { return view::build<StickerView>(); }

// showEarned() must follow addStickers(), because it switches sprites that exist only from then
// on. A girl or panel that cannot be built does not fail the page.
bool StickerView::init() {
    if (!SceneFrame::init()) return false;
    setKeypadEnabled(false);
    TouchOn();

    addBackground();
    addGirl();
    addStickers();
    showEarned();
    addPanelOrBackButton();
    addGlitter();
    // The first expression comes after 2 seconds and the others 3 seconds apart: at 2, 5, 8 and so
    // on.
    schedule("Random_Expression", [this](float) { Random_Expression(); }, kExpressionEvery, eng::Timer::kForever,
             kExpressionFirst);

    moveByScreenOffset();
    sendScreenName("StickerView");
    scheduleKeyBack(kKeyBackDelay);
    return true;
}

void StickerView::addBackground() {
    if (isIphone5) {
        background_ = createSprite(this, kTallBackground, layout::centre());
        background_->setScale(1.0f);
    } else {
        background_ = createSprite(this, kBackground, layout::centre());
    }
}

void StickerView::addGirl() {
    girl_ = createSkeletonAnimation(this, kGirlSkeleton, kGirlAtlas, 1.0f, layout::point(kGirlPlace.x, kGirlPlace.y),
                                    kGirlZ);
    if (!girl_) {
        // The page works without her: the stickers are what the child came for.
        eng::log::error("StickerView: the girl could not be built; the book shows without her");
        return;
    }
    // Replaces the scale of 1 given at creation, with each axis on its own so that she stretches
    // with the screen: a POSX() of 2 gives 0.9 across.
    girl_->setScaleX(kGirlScale * POSX());
    girl_->setScaleY(kGirlScale * POSY());
}

// Launch writes default places to the store and drop() overwrites them, so the page opens with the
// places of this run. Stickers count from 1 in arrays of nine, which leaves slot 0 null.
void StickerView::addStickers() {
    eng::SettingsStore& store = eng::Director::get().settings();
    for (int i = 1; i <= kStickers; ++i)
        StickerPos[static_cast<size_t>(i)] = {store.getFloat(keys::objectX(i)), store.getFloat(keys::objectY(i))};

    for (int i = 1; i <= kStickers; ++i) {
        const eng::Vec2 place = StickerPos[static_cast<size_t>(i)];
        earned_[i] = createSprite(this, earnedPicture(i), place, kStickerZ);
        earned_[i]->setVisible(false);
        notEarned1_[i] = createSprite(this, notEarnedFirstPicture(i), place);
        notEarned2_[i] = createSprite(this, notEarnedSecondPicture(i), place);
        // A sticker dropped earlier in this run comes back at order 10, above those still at the
        // launch value of 5.
        reorderChild(earned_[i].get(), store.getInt(keys::objectZ(i)));
    }
    notEarned2_[7]->setPosition(layout::point(kSecondPicture7.x, kSecondPicture7.y));
    notEarned2_[8]->setPosition(layout::point(kSecondPicture8.x, kSecondPicture8.y));
}

void StickerView::showEarned() {
    // Keeps the loop inside the arrays: a count of 11 shows eight stickers, a negative one shows
    // none.
    const int earned = std::clamp<int32_t>(StickerNumber, 0, kStickers);
    for (int i = 1; i <= earned; ++i) {
        earned_[i]->setVisible(true);
        notEarned1_[i]->setVisible(false);
        notEarned2_[i]->setVisible(false);
    }
}

void StickerView::addPanelOrBackButton() {
    if (isSticker_viewon == 1) {
        panel_ = SettingPanel::create();
        if (!panel_) {
            eng::log::error("StickerView: the settings panel could not be built; the book carries none");
            return;
        }
        addChild(panel_.get(), kPanelZ);
        panel_->setPositionX(static_cast<float>(-I5_Width));
        return;
    }
    // The callback holds the page by plain pointer. The page owns the button, so a counted pointer
    // here would form a cycle and keep both alive.
    backButton_ = eng::MenuItemImage::create(kBackPicture, kBackPicture, [this](eng::Node*) { Prev(); });
    backButton_->setScale(LayoutScale());
    const eng::Vec2 place{static_cast<float>(kBackPlace.x * POSX() - I5_Width), layout::y(kBackPlace.y)};
    backMenu_ = menuAt(backButton_.get(), place);
    addChild(backMenu_.get());
}

void StickerView::addGlitter() {
    glitter_ = eng::ParticleSystem::create(kGlitter);
    glitter_->setScale(LayoutScale());
    addChild(glitter_.get(), kGlitterZ);
    // It only bursts where a sticker is dropped.
    glitter_->stopSystem();
}

void StickerView::Random_Expression() {
    // The remainder picks the entry: a draw of 8 gives 8 % 6 = 2, "Happy_Right". The draw happens
    // even without a girl.
    const Expression& e = kExpressions[eng::Director::get().random().next32() % kExpressions.size()];
    if (!girl_) return;
    girl_->clearTrack(0);
    girl_->setToSetupPose();
    // Expression and idle share track 1: the expression plays once, and the looping idle queued
    // behind it runs until the next call replaces it.
    girl_->setAnimation(1, e.animation, false);
    girl_->addAnimation(1, kIdleAfterExpression, true, 0);
    // An empty voice starts with the terminating zero, so "Idle_Left" plays silently.
    if (*e.voice) eng::Director::get().audio().playEffect(e.voice, false);
}

void StickerView::Prev() {
    eng::Director::get().audio().playEffect(kButtonSound, false);
    eng::Director::get().popScene();
}

void StickerView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    for (int i = 1; i <= kStickers; ++i) {
        eng::Sprite* sticker = earned_[i].get();
        // Where earned stickers overlap the lowest number wins, whatever lies on top.
        if (dragging_ || !sticker->isVisible() || !sticker->getBoundingBox().containsPoint(touchPoint_)) continue;
        eng::Director::get().audio().playEffect(kPickSound, false);
        dragging_ = true;
        dragged_ = i;
        // Order 50 lifts the sticker over resting (5) and dropped (10) ones, yet keeps it under
        // the glitter and panel at 100.
        reorderChild(sticker, kDraggedZ);
        const float s = LayoutScale();
        sticker->runAction(eng::Sequence::create({eng::ScaleTo::create(kPickSeconds, kPickScale * s).get(),
                                                  eng::ScaleTo::create(kPickSeconds, s).get()})
                               .get());
    }
}

// The limits apply to the finger, not the sticker, and exclude their own values. A finger at (100,
// 655) puts the sticker at (100, 685); at y 660 the sticker stays where it last was.
void StickerView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !dragging_) return;
    const eng::Vec2 p = touchPoint_;
    if (kDragMinX < p.x && p.x < kDragMaxX && kDragMinY < p.y && p.y < kDragMaxY)
        earned_[dragged_]->setPosition(p.x, p.y + kAboveFinger);
}

void StickerView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    logTouchPoint();
    if (dragging_) drop();
}

// Runs after a plain tap too, which stores the unchanged place with order 10. StickerPos keeps the
// old place until the book is next opened and reads the store.
void StickerView::drop() {
    dragging_ = false;
    eng::Sprite* sticker = earned_[dragged_].get();
    reorderChild(sticker, kDroppedZ);
    const eng::Vec2 at = sticker->getPosition();
    glitter_->setPosition(at);
    // Restarts the system that addGlitter() stopped, after it has been moved to the sticker.
    glitter_->resetSystem();

    eng::SettingsStore& store = eng::Director::get().settings();
    store.setFloat(keys::objectX(dragged_), at.x);
    store.setFloat(keys::objectY(dragged_), at.y);
    store.setInt(keys::objectZ(dragged_), kDroppedZ);
    store.flush();
}

void StickerView::onKeyBackClicked() {
    // Pushed from the reward popup, the book covers a paused level scene that nothing would
    // ever resume once the level screen replaces the book: it goes with the book.
    const bool coversPausedLevel = isSticker_viewon == 0;
    // Both conditions matter: when the settings panel is carried, or the back key does not leave
    // the page, the scenes underneath must stay.
    if (leaveByBackKey(&LevelScreen::scene, BackGate::Tested) && coversPausedLevel)
        eng::Director::get().dropScenesUnderRunning();
}
