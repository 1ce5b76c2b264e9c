#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/text/TextRenderer.h"
#include "game/menus/Reward_screen.h"
#include "game/menus/StickerView.h"
#include "game/shell/Globals.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/LabelFit.h"
#include "tests/game/RewardTestLevel.h"
#include "tests/game/ShellTestKit.h"

namespace {

constexpr eng::Vec2 kCollect = Reward_screen::kCollectPlace;
constexpr eng::Vec2 kClose = Reward_screen::kClosePlace;

struct RewardScreenTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    RewardTestLevel* level = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);  // past the splash
        showLevel();
        ASSERT_NE(level, nullptr);
    }
    void showLevel() {
        eng::RefPtr<RewardTestLevel> layer = view::build<RewardTestLevel>();
        ASSERT_TRUE(layer);
        eng::Director::get().replaceScene(view::sceneWith(layer).get());
        h.frame();
        level = dynamic_cast<RewardTestLevel*>(h.mainLayer());
        h.audio()->clear();
    }
    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
};

// The size one fitting pass gives a label like `label` (same text, font and outline) that
// starts at `size`. The outline does not shrink with the font, so the fitted text ends a
// little wider than the target: the fit is one pass and is not measured again.
float fittedSize(const eng::Label& label, float size, float width) {
    eng::TextStyle style = label.style();
    style.fontSize = size;
    const float rendered = eng::Director::get().textRenderer().measureWidth(style, label.getString());
    return fittedFontSize(size, rendered, width);
}

}  // namespace

TEST_F(RewardScreenTest, BuildShowsTheContentAndHoldsRewardOn) {
    h.advance(3.1);
    Reward_screen* popup = level->openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Reward_On);
    EXPECT_TRUE(popup->isKeypadEnabled()) << "the popup takes the back key at once";
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_FALSE(Share_On);

    eng::MenuItemImage* cover = popup->coverButton();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->getScaleX(), 2.0f);
    EXPECT_EQ(cover->getParent()->getPosition(), eng::Vec2(512, 384));
    EXPECT_EQ(cover->getNormalImage()->getFileName(), Reward_screen::kCoverPicture);
    EXPECT_EQ(cover->getSelectedImage()->getFileName(), Reward_screen::kCoverPicture);

    struct Button {
        eng::MenuItemImage* item;
        int tag;
        eng::Vec2 place;
        const char* picture;
    } buttons[] = {{popup->collectButton(), 101, kCollect, "Collect_Button.png"},
                   {popup->closeButton(), 103, kClose, "setting_close.png"}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.picture);
        ASSERT_NE(b.item, nullptr);
        EXPECT_EQ(b.item->getTag(), b.tag);
        EXPECT_EQ(b.item->getParent()->getPosition(), b.place);
        EXPECT_EQ(b.item->getParent()->getLocalZOrder(), 504);
        EXPECT_EQ(b.item->getNormalImage()->getFileName(), b.picture);
        EXPECT_EQ(b.item->getSelectedImage(), nullptr) << "no pressed picture";
    }

    eng::Label* caption = popup->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getParent(), popup->collectButton());
    EXPECT_EQ(caption->getString(), "COLLECT REWARD");
    EXPECT_EQ(caption->getDimensions(), eng::Size(180, 300));
    EXPECT_FLOAT_EQ(caption->getPosition().x, popup->collectButton()->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(caption->getPosition().y, -30);

    eng::Label* title = popup->title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "LEVEL UP");
    EXPECT_EQ(title->getTextColor(), (eng::Color3B{255, 195, 23}));
    EXPECT_EQ(title->style().outlineColor, (eng::Color4B{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(title->style().outlineWidth, 6);
    EXPECT_EQ(title->getPosition(), eng::Vec2(516.863831f, 637.487f));
    EXPECT_EQ(title->getFontSize(), fittedSize(*title, 120, 450)) << "the title is always fitted into 450";

    // The rays turn a full circle every 5 s, for as long as the popup is open.
    ASSERT_NE(popup->rays(), nullptr);
    EXPECT_EQ(popup->rays()->getPosition(), eng::Vec2(511.027222f, 426.882843f));
    h.advance(2.5);
    EXPECT_NEAR(popup->rays()->getRotation(), 180, 1);
    h.advance(10);
    EXPECT_NEAR(popup->rays()->getRotation(), 900, 1);
    EXPECT_EQ(popup->star()->getPosition(), eng::Vec2(500.002533f, 424.856232f));

    // Everything but the two button menus lies at order 0, under them.
    EXPECT_EQ(cover->getParent()->getLocalZOrder(), 0);
    EXPECT_EQ(popup->rays()->getLocalZOrder(), 0);
    EXPECT_EQ(popup->star()->getLocalZOrder(), 0);
    EXPECT_EQ(title->getLocalZOrder(), 0);
    EXPECT_EQ(caption->getLocalZOrder(), 0);
    EXPECT_EQ(popup->rays()->getFileName(), "Rays.png");
    EXPECT_EQ(popup->star()->getFileName(), "reward_Star.png");
}

// A tap anywhere but on the two buttons lands on the cover: neither the level scene's layer
// nor its button under the popup reacts, and the popup stays.
TEST_F(RewardScreenTest, CoverSwallowsTouchesOutsideTheButtons) {
    h.tap(RewardTestLevel::kButtonPlace);
    ASSERT_EQ(level->buttonPresses, 1) << "the level's own button works without the popup";
    h.tap({600, 300});
    ASSERT_EQ(level->touchesBegan, 1);

    level->openPopup();
    h.frame();
    for (eng::Vec2 p : {RewardTestLevel::kButtonPlace, eng::Vec2{600, 300}, eng::Vec2{5, 5}, eng::Vec2{1020, 20},
                        eng::Vec2{500, 425}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        h.tap(p);
        h.drag(p, {p.x + 40, p.y + 40}, 0.2);
    }
    EXPECT_EQ(level->buttonPresses, 1);
    EXPECT_EQ(level->touchesBegan, 1);
    EXPECT_NE(level->popup(), nullptr);
    EXPECT_TRUE(Reward_On);
    EXPECT_EQ(timesPlayed(shelltest::kButtonSound), 0u);
}

TEST_F(RewardScreenTest, CloseButtonClosesThePopupAndTheLevelGoesOn) {
    level->openPopup();
    h.frame();
    h.tap(kClose);
    EXPECT_EQ(level->popup(), nullptr);
    EXPECT_FALSE(Reward_On);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1u);
    EXPECT_EQ(h.sceneName(), "RewardTestLevel");
    h.tap({600, 300});
    EXPECT_EQ(level->touchesBegan, 1) << "the level takes touches again";
}

// Collect pushes the book over the paused level; the book's back button pops it and the level
// runs on where it stood, with the popup gone and Reward_On clear.
TEST_F(RewardScreenTest, CollectOpensTheBookOverThePausedLevelAndItsBackButtonReturns) {
    StickerNumber = 1;
    isSticker_viewon = 1;
    level->openPopup();
    h.frame();
    h.tap(kCollect);
    h.frame();
    EXPECT_EQ(timesPlayed("other button.mp3"), 1u);
    EXPECT_FALSE(Reward_On);
    EXPECT_EQ(isSticker_viewon, 0);
    EXPECT_EQ(h.sceneName(), "StickerView");
    EXPECT_EQ(eng::Director::get().sceneStackSize(), 2u);
    EXPECT_FALSE(dynamic_cast<eng::Transition*>(h.runningScene())) << "pushed without a transition";
    auto* book = dynamic_cast<StickerView*>(h.mainLayer());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->panel(), nullptr);
    ASSERT_NE(book->backButton(), nullptr);

    const int ticks = level->ticks;
    h.advance(2);
    EXPECT_EQ(level->ticks, ticks) << "the level waits under the book";

    h.audio()->clear();
    h.tap({60, 720});
    h.frame();
    EXPECT_EQ(timesPlayed("other button.mp3"), 1u);
    EXPECT_EQ(h.sceneName(), "RewardTestLevel");
    EXPECT_EQ(eng::Director::get().sceneStackSize(), 1u);
    EXPECT_EQ(level->popup(), nullptr);
    EXPECT_FALSE(Reward_On);
    h.advance(0.5);
    EXPECT_GT(level->ticks, ticks) << "the level runs again";
    h.tap({600, 300});
    EXPECT_EQ(level->touchesBegan, 1);

    // Its back key works again: Reward_On no longer holds it.
    h.advance(3.1);
    h.back();
    EXPECT_EQ(level->left, 1);
}

// The back key of the book pushed from the popup takes the child to the level screen; the
// level scene stays paused beneath and its own back key is not reached by that press.
TEST_F(RewardScreenTest, BackKeyInThePushedBookLeavesForTheLevelScreen) {
    h.advance(3.1);
    level->openPopup();
    h.frame();
    h.tap(kCollect);
    h.frame();
    ASSERT_EQ(h.sceneName(), "StickerView");
    const int ticks = level->ticks;
    // Held here so that it can still be looked at once the book has taken it off the stack.
    eng::RefPtr<RewardTestLevel> paused(level);
    h.back();
    EXPECT_EQ(h.sceneName(), "StickerView") << "the book's key waits 3 s";
    h.advance(3.1);
    h.back();
    EXPECT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    h.advance(1.1);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
    EXPECT_EQ(level->backPresses, 0);
    EXPECT_EQ(level->ticks, ticks);
    EXPECT_FALSE(Reward_On);
    // The paused level went with the book: nothing is left under the level screen.
    EXPECT_EQ(eng::Director::get().sceneStackSize(), 1u);
    EXPECT_FALSE(level->isScheduled("tick")) << "its timers were cleaned up";
}

// The level's handler was switched on first: on the press that closes the popup it still
// sees Reward_On and stays; the next press leaves for the level screen.
TEST_F(RewardScreenTest, BackKeyClosesThePopupOnlyThenTheNextPressLeaves) {
    struct Case {
        const char* name;
        double openAt;  // seconds after the level's build
    } cases[] = {
        {"popup opens after the level's key came on", 3.5},
        {"popup opens before the level's key came on", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showLevel();
        h.advance(c.openAt);
        level->openPopup();
        h.advance(4.0 - c.openAt);
        ASSERT_TRUE(level->isKeypadEnabled());
        h.audio()->clear();

        h.back();
        EXPECT_EQ(level->popup(), nullptr);
        EXPECT_FALSE(Reward_On);
        EXPECT_EQ(level->backPresses, 1);
        EXPECT_EQ(level->left, 0);
        EXPECT_EQ(timesPlayed("other button.mp3"), 0u) << "the key closes without the button sound";
        h.advance(0.5);
        EXPECT_EQ(h.sceneName(), "RewardTestLevel");

        h.back();
        EXPECT_EQ(level->left, 1);
        h.advance(1.1);
        EXPECT_EQ(h.sceneName(), "LevelScreen");
    }
}

// The popup goes with its scene when the scene replaces itself while it is open. Reward_On
// must not outlive it, or every level scene's back key would stay dead for the rest of the run.
TEST_F(RewardScreenTest, ReplacingTheSceneUnderAnOpenPopupClearsRewardOn) {
    level->openPopup();
    h.frame();
    ASSERT_TRUE(Reward_On);
    eng::RefPtr<eng::Scene> next = LevelScreen::scene();
    eng::Director::get().replaceScene(eng::Transition::roundFade(1, next.get()).get());
    h.advance(1.2);
    ASSERT_EQ(h.sceneName(), "LevelScreen");
    EXPECT_FALSE(Reward_On);

    // The next level scene's back key works.
    showLevel();
    h.advance(3.1);
    h.back();
    EXPECT_EQ(level->left, 1);
}

// A popup that already cleared Reward_On itself leaves it alone when it is destroyed later:
// by then the flag may belong to another popup.
TEST_F(RewardScreenTest, AClosedPopupDoesNotClearAnotherPopupsRewardOn) {
    eng::RefPtr<Reward_screen> first(level->openPopup());
    h.frame();
    h.tap(kClose);
    ASSERT_EQ(level->popup(), nullptr);
    ASSERT_FALSE(Reward_On);
    Reward_screen* second = level->openPopup();
    ASSERT_TRUE(Reward_On);
    first.reset();
    EXPECT_TRUE(Reward_On);
    EXPECT_EQ(level->popup(), second);
}

// The caption keeps its 180 x 300 box in every language and its size 40 in English (index 13);
// in the other languages it is fitted into 200, which its box already keeps it within (the
// box wraps at 180, breaking even a single long word). The title has no box and is fitted
// into 450 in every language, English included.
TEST(RewardScreenCaption, BoxKeptFitOnlyOutsideEnglishTitleAlwaysFitted) {
    struct Case {
        const char* device;
        int32_t languageId;
    } cases[] = {{"en", 13}, {"fr", 19}, {"de", 10}, {"ru", 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        eng::Harness h{shelltest::options({1024, 768}, c.device)};
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        eng::RefPtr<Reward_screen> popup = Reward_screen::create();
        ASSERT_TRUE(popup);
        EXPECT_EQ(LanguageID, c.languageId);
        eng::Label* caption = popup->caption();
        EXPECT_EQ(caption->getString(), VexoMultiLanguageString("COLLECT REWARD"));
        EXPECT_EQ(caption->getDimensions(), eng::Size(180, 300));
        if (c.languageId == 13) {
            EXPECT_FLOAT_EQ(caption->getFontSize(), 40);
        } else {
            EXPECT_LE(caption->getFontSize(), 40);
        }
        EXPECT_LE(caption->getRenderedWidth(), 200.5f);

        eng::Label* title = popup->title();
        EXPECT_EQ(title->getString(), VexoMultiLanguageString("LEVEL UP"));
        EXPECT_LT(title->getFontSize(), 120) << "every translation of the title is wider than 450 at 120";
        EXPECT_EQ(title->getFontSize(), fittedSize(*title, 120, 450));
    }
}
