/*
 * Builds the popup piece by piece and holds Reward_On raised while it is open. Both buttons share
 * one callback, which hands the pressed button's tag to menu_Action; the back key reaches the same
 * dismiss by its own handler. Because dismiss may drop the last reference to the popup, both of
 * its callers first take one of their own. Collecting closes the popup before the sticker book is
 * built and pushed, so the book never opens over a live popup.
 */
#include "game/menus/Reward_screen.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/StickerView.h"
#include "game/shell/Globals.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/LabelFit.h"

Reward_screen::~Reward_screen() = default;

eng::RefPtr<Reward_screen> Reward_screen::create() { return view::build<Reward_screen>(); }

bool Reward_screen::init() {
    if (!SceneFrame::init()) return false;
    // Raised after the base init has succeeded, so a popup that fails there leaves the flag
    // untouched.
    rewardOn_.raise();
    setKeypadEnabled(false);
    TouchOn();

    addCover();
    addRaysAndStar();
    addButtons();
    addTitle();

    // Overlays stay where the panel puts them: moved by the screen-class offset, the close
    // button would sit half off a tall screen's right edge.
    sendScreenName("Reward_screen");
    // Unlike the level scenes the popup takes the back key at once.
    EnabledKeyBack();
    return true;
}

void Reward_screen::addCover() {
    // The same picture serves both states, so a press on the cover shows nothing. Cover, rays,
    // star and title share z 0, so z alone does not order them: init has to add the cover first.
    cover_ = eng::MenuItemImage::create(kCoverPicture, kCoverPicture, [this](eng::Node*) { balnk_method(); });
    cover_->setScale(2 * LayoutScale());
    addChild(menuAt(cover_.get(), layout::point(kCoverPlace.x, kCoverPlace.y)).get(), 0);
}

void Reward_screen::addRaysAndStar() {
    rays_ = eng::Sprite::create(kRaysPicture);
    rays_->setPosition(layout::point(kRaysPlace.x, kRaysPlace.y));
    rays_->setScale(LayoutScale());
    addChild(rays_.get(), 0);
    // 360 degrees in 5 seconds is 72 a second; a whole turn ends at the angle it began with, so
    // the repeats join without a jump.
    rays_->runAction(eng::RepeatForever::create(eng::RotateBy::create(kRaysTurnSeconds, kRaysTurn).get()).get());

    star_ = eng::Sprite::create(kStarPicture);
    star_->setPosition(layout::point(kStarPlace.x, kStarPlace.y));
    star_->setScale(LayoutScale());
    addChild(star_.get(), 0);
}

void Reward_screen::addButtons() {
    auto onPress = [this](eng::Node* button) {
        if (!button) {
            eng::log::warn("Reward_screen: a button action without a button");
            return;
        }
        // The tag is what tells the two buttons apart, so a button given this callback needs its
        // tag set and a case in menu_Action.
        menu_Action(button->getTag());
    };

    // No pressed picture: the normal one stays shown while a finger holds the button.
    collect_ = eng::MenuItemImage::create(kCollectPicture, "", onPress);
    collect_->setTag(kCollectTag);
    collect_->setScale(LayoutScale());
    addChild(menuAt(collect_.get(), layout::point(kCollectPlace.x, kCollectPlace.y)).get(), kButtonZ);

    caption_ = eng::Label::createWithTTF(VexoMultiLanguageString(kCaptionKey), kFont, kCaptionSize, kCaptionBox);
    // The English text is drawn for this box; translations may run longer.
    if (LanguageID != kEnglish) wrapText(*caption_, kCaptionFit);
    // The caption is the button's child, so its place is in the button's own space: x is half the
    // unscaled width. It gets no scale of its own because the button's scale already applies to
    // it.
    caption_->setPosition(collect_->getContentSize().width / 2, static_cast<float>(-30.0 * POSY()));
    collect_->addChild(caption_.get(), 0);

    close_ = eng::MenuItemImage::create(kClosePicture, "", onPress);
    close_->setTag(kCloseTag);
    close_->setScale(LayoutScale());
    addChild(menuAt(close_.get(), layout::point(kClosePlace.x, kClosePlace.y)).get(), kButtonZ);
}

void Reward_screen::addTitle() {
    title_ = eng::Label::createWithTTF(VexoMultiLanguageString(kTitleKey), kFont, kTitleSize);
    title_->setTextColor({255, 195, 23});
    title_->enableOutline({255, 255, 255, 255}, 6);
    wrapText(*title_, kTitleFit);
    title_->setPosition(layout::point(kTitlePlace.x, kTitlePlace.y));
    title_->setScale(LayoutScale());
    addChild(title_.get(), 0);
}

void Reward_screen::dismiss() {
    // The flag goes down first: once removed from its parent the popup may be gone, and its
    // members with it.
    rewardOn_.release();
    removeFromParent();
}

void Reward_screen::menu_Action(int tag) {
    // Taking the popup off its parent may release it; it lives to the end of this call.
    eng::RefPtr<Reward_screen> self(this);
    switch (tag) {
        case kCollectTag: {
            eng::Director::get().audio().playEffect(kButtonSound, false);
            dismiss();
            // Set before the book is built, so the build already runs with 0; SettingPanel::walkTo
            // sets 1 before it builds level 3.
            isSticker_viewon = 0;
            eng::RefPtr<eng::Scene> book = StickerView::scene();
            if (!book) {
                eng::log::error("Reward_screen: the sticker book could not be built; the level goes on");
                return;
            }
            // Pushed without a transition: the level scene waits, paused, under the book.
            eng::Director::get().pushScene(book.get());
            return;
        }
        case kCloseTag:
            eng::Director::get().audio().playEffect(kButtonSound, false);
            dismiss();
            return;
        default:
            eng::log::warn("Reward_screen: no button has tag " + std::to_string(tag));
    }
}

void Reward_screen::onKeyBackClicked() {
    // After a dismissal the flag is down, so a second back key does not dismiss the popup again.
    if (!Reward_On) return;
    eng::RefPtr<Reward_screen> self(this);
    dismiss();
}

void Reward_screen::onTouchesBegan(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void Reward_screen::onTouchesMoved(const std::vector<eng::Touch*>& touches) { storeTouch(touches); }

void Reward_screen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (storeTouch(touches)) logTouchPoint();
}
