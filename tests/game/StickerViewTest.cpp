#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/menus/StickerView.h"
#include "game/shell/AppController.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"
#include "tests/game/ShellTestKit.h"

namespace {

// Launch's default place of sticker i (1..8).
eng::Vec2 defaultPlace(int i) { return shelltest::stickerDefault(i); }

struct StickerViewTest : ::testing::Test {
    eng::Harness h{shelltest::options()};

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);  // past the splash
    }
    // Runs the book as the only scene with the given sticker count and way of opening.
    StickerView* show(int32_t stickers, int32_t viewOn = 0) {
        StickerNumber = stickers;
        isSticker_viewon = viewOn;
        eng::RefPtr<eng::Scene> scene = StickerView::scene();
        if (!scene) return nullptr;
        eng::Director::get().replaceScene(scene.get());
        h.frame();
        h.audio()->clear();
        return dynamic_cast<StickerView*>(h.mainLayer());
    }
    // Finger steps, each delivered in a frame of its own.
    void down(eng::Vec2 p) { h.down(p); h.frame(); }
    void move(eng::Vec2 p) { h.move(p); h.frame(); }
    void up(eng::Vec2 p) { h.up(p); h.frame(); }
    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    eng::Vec2 stored(int i) const { return {h.store().getFloat(keys::objectX(i)), h.store().getFloat(keys::objectY(i))}; }
    int storedZ(int i) const { return h.store().getInt(keys::objectZ(i)); }
};

}  // namespace

// Stickers 1..StickerNumber (at most all eight) show in colour and hide their two
// not-earned pictures; the others show the two not-earned pictures.
TEST_F(StickerViewTest, EarnedStickersFollowStickerNumber) {
    struct Case {
        int32_t stickers;
        int earned;
    } cases[] = {{0, 0}, {3, 3}, {8, 8}, {12, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stickers);
        StickerView* book = show(c.stickers);
        ASSERT_NE(book, nullptr);
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(i);
            const bool earned = i <= c.earned;
            ASSERT_NE(book->earnedSticker(i), nullptr);
            EXPECT_EQ(book->earnedSticker(i)->getFileName(), "Object" + std::to_string(i) + "_3.png");
            EXPECT_EQ(book->notEarnedFirst(i)->getFileName(), "Object" + std::to_string(i) + "_1.png");
            EXPECT_EQ(book->notEarnedSecond(i)->getFileName(), "Object" + std::to_string(i) + "_2.png");
            EXPECT_EQ(book->earnedSticker(i)->isVisible(), earned);
            EXPECT_EQ(book->notEarnedFirst(i)->isVisible(), !earned);
            EXPECT_EQ(book->notEarnedSecond(i)->isVisible(), !earned);
        }
        EXPECT_EQ(book->earnedSticker(0), nullptr);
        EXPECT_EQ(book->earnedSticker(9), nullptr);
    }
}

TEST_F(StickerViewTest, BuildPlacesThePageFromTheStore) {
    // A sticker dropped in an earlier visit comes back where it was, above the others.
    h.store().setFloat(keys::objectX(4), 610);
    h.store().setFloat(keys::objectY(4), 320);
    h.store().setInt(keys::objectZ(4), 10);
    StickerView* book = show(8);
    ASSERT_NE(book, nullptr);

    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const eng::Vec2 place = i == 4 ? eng::Vec2{610, 320} : defaultPlace(i);
        EXPECT_EQ(StickerPos[static_cast<size_t>(i)], place);
        EXPECT_EQ(book->earnedSticker(i)->getPosition(), place);
        EXPECT_EQ(book->earnedSticker(i)->getLocalZOrder(), i == 4 ? 10 : 5);
        EXPECT_EQ(book->notEarnedFirst(i)->getPosition(), place);
        EXPECT_EQ(book->notEarnedFirst(i)->getLocalZOrder(), 0);
        if (i < 7) {
            EXPECT_EQ(book->notEarnedSecond(i)->getPosition(), place);
        }
    }
    EXPECT_EQ(book->notEarnedSecond(7)->getPosition(), eng::Vec2(723.576965f, 624.516785f));
    EXPECT_EQ(book->notEarnedSecond(8)->getPosition(), eng::Vec2(352.141876f, 651.429993f));

    ASSERT_NE(book->background(), nullptr);
    EXPECT_EQ(book->background()->getFileName(), "sticker_Background.png");
    EXPECT_EQ(book->background()->getPosition(), eng::Vec2(512, 384));

    ASSERT_NE(book->girl(), nullptr);
    EXPECT_EQ(book->girl()->getPosition(), eng::Vec2(800, -200));
    EXPECT_FLOAT_EQ(book->girl()->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(book->girl()->getScaleY(), 0.45f);
    EXPECT_EQ(book->girl()->getLocalZOrder(), 1);
    EXPECT_EQ(book->girl()->getCurrentAnimationName(0), book->girl()->firstAnimationName());

    // The glitter waits, stopped, for the first drop.
    ASSERT_NE(book->glitter(), nullptr);
    EXPECT_FALSE(book->glitter()->isActive());
    EXPECT_EQ(book->glitter()->getLocalZOrder(), 100);
    h.advance(1);
    EXPECT_EQ(book->glitter()->getParticleCount(), 0u);

    EXPECT_FALSE(book->isKeypadEnabled());
    h.advance(2.1);
    EXPECT_TRUE(book->isKeypadEnabled());
}

TEST_F(StickerViewTest, TallScreenTakesItsOwnBackgroundAndShiftsThePage) {
    eng::Harness tall{shelltest::options({1136, 640})};
    ASSERT_TRUE(tall.launch());
    tall.advance(1.6);
    isSticker_viewon = 0;
    StickerNumber = 0;
    eng::RefPtr<eng::Scene> scene = StickerView::scene();
    ASSERT_TRUE(scene);
    eng::Director::get().replaceScene(scene.get());
    tall.frame();
    auto* book = dynamic_cast<StickerView*>(tall.mainLayer());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->background()->getFileName(), "sticker_IphoneBg.png");
    EXPECT_FLOAT_EQ(book->background()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(book->getPositionX(), 44);
    // The back button keeps its place on screen: the page moved right, the button left.
    EXPECT_FLOAT_EQ(book->backMenu()->getPositionX(), 60 - 44);

    // As the Stickers level the panel sits 44 to the left inside the moved page.
    isSticker_viewon = 1;
    scene = StickerView::scene();
    ASSERT_TRUE(scene);
    eng::Director::get().replaceScene(scene.get());
    tall.frame();
    book = dynamic_cast<StickerView*>(tall.mainLayer());
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->panel(), nullptr);
    EXPECT_FLOAT_EQ(book->panel()->getPositionX(), -44);
    EXPECT_FLOAT_EQ(book->getPositionX(), 44);
}

// Pushed from the reward popup the book carries only the back button; opened as the level it
// carries the settings panel instead.
TEST_F(StickerViewTest, TheWayOfOpeningChoosesBackButtonOrPanel) {
    StickerView* book = show(2, 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->panel(), nullptr);
    ASSERT_NE(book->backButton(), nullptr);
    EXPECT_EQ(book->backButton()->getNormalImage()->getFileName(), "setting_prev.png");
    EXPECT_EQ(book->backButton()->getSelectedImage()->getFileName(), "setting_prev.png");
    EXPECT_EQ(book->backMenu()->getPosition(), eng::Vec2(60, 720));
    EXPECT_FLOAT_EQ(book->backButton()->getScaleX(), 1.0f);

    book = show(2, 1);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->backButton(), nullptr);
    EXPECT_EQ(book->backMenu(), nullptr);
    ASSERT_NE(book->panel(), nullptr) << "the Stickers level carries the settings panel";
    EXPECT_EQ(book->panel()->getParent(), book);
    EXPECT_EQ(book->panel()->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(book->panel()->getPositionX(), -static_cast<float>(I5_Width));
}

// A finger at (500, 400) holds the sticker at (500, 430); when it lifts the sticker stays
// above the others (10), glitters where it lies and the three keys are stored.
TEST_F(StickerViewTest, DragMovesAStickerAboveTheFingerAndStoresTheDrop) {
    StickerView* book = show(3);
    ASSERT_NE(book, nullptr);
    eng::Sprite* sticker = book->earnedSticker(2);
    down(defaultPlace(2));
    EXPECT_TRUE(book->isDragging());
    EXPECT_EQ(book->draggedSticker(), 2);
    EXPECT_EQ(sticker->getLocalZOrder(), 50);
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
    h.advance(0.3);
    EXPECT_NEAR(sticker->getScaleX(), 0.9f, 0.02f);

    move({300, 300});
    move({500, 400});
    EXPECT_EQ(sticker->getPosition(), eng::Vec2(500, 430));
    up({500, 400});
    EXPECT_FALSE(book->isDragging());
    EXPECT_EQ(sticker->getLocalZOrder(), 10);
    EXPECT_EQ(sticker->getPosition(), eng::Vec2(500, 430));
    EXPECT_EQ(stored(2), eng::Vec2(500, 430));
    EXPECT_EQ(storedZ(2), 10);
    EXPECT_TRUE(book->glitter()->isActive());
    EXPECT_EQ(book->glitter()->getPosition(), eng::Vec2(500, 430));
    h.advance(0.5);
    EXPECT_FLOAT_EQ(sticker->getScaleX(), 1.0f);

    // Written through: a fresh read of the store file has the drop.
    eng::SettingsStore fromFile(h.store().path());
    EXPECT_FLOAT_EQ(fromFile.getFloat(keys::objectX(2)), 500);
    EXPECT_FLOAT_EQ(fromFile.getFloat(keys::objectY(2)), 430);
    EXPECT_EQ(fromFile.getInt(keys::objectZ(2)), 10);
    // The others are untouched.
    EXPECT_EQ(stored(1), defaultPlace(1));
    EXPECT_EQ(storedZ(1), 5);
}

// The box is open: a point on or beyond an edge leaves the sticker where it last was, and
// lifting the finger there stores that last point.
TEST_F(StickerViewTest, AFingerOutsideTheBoxLeavesTheStickerAtItsLastPointInside) {
    struct Case {
        const char* name;
        eng::Vec2 outside;
    } cases[] = {
        {"beyond x 950", {980, 400}}, {"on x 950", {950, 400}}, {"on x 80", {80, 400}},
        {"below y 50", {500, 20}},    {"on y 660", {500, 660}}, {"above y 660", {500, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickerView* book = show(1);
        ASSERT_NE(book, nullptr);
        down(defaultPlace(1));
        move({900, 600});
        move(c.outside);
        EXPECT_EQ(book->earnedSticker(1)->getPosition(), eng::Vec2(900, 630));
        up(c.outside);
        EXPECT_EQ(stored(1), eng::Vec2(900, 630));
        EXPECT_EQ(storedZ(1), 10);
    }
}

TEST_F(StickerViewTest, ATapWithoutMovingKeepsThePlaceButStoresTheDrop) {
    StickerView* book = show(5);
    ASSERT_NE(book, nullptr);
    h.tap(defaultPlace(5));
    EXPECT_EQ(book->earnedSticker(5)->getPosition(), defaultPlace(5));
    EXPECT_EQ(book->earnedSticker(5)->getLocalZOrder(), 10);
    EXPECT_EQ(stored(5), defaultPlace(5));
    EXPECT_EQ(storedZ(5), 10);
}

// Not-earned places do not move, and nothing is stored for them.
TEST_F(StickerViewTest, NotEarnedStickersDoNotMove) {
    struct Case {
        int32_t stickers;
        int sticker;
    } cases[] = {{0, 1}, {0, 6}, {3, 4}, {3, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stickers << " earned, sticker " << c.sticker);
        StickerView* book = show(c.stickers);
        ASSERT_NE(book, nullptr);
        h.drag(defaultPlace(c.sticker), {500, 400}, 0.3);
        EXPECT_FALSE(book->isDragging());
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(book->earnedSticker(i)->getPosition(), defaultPlace(i));
            EXPECT_EQ(storedZ(i), 5);
        }
        EXPECT_EQ(timesPlayed("tap button.mp3"), 0u);
    }
}

// Where two earned stickers overlap, the lower number is taken even when the other lies on
// top of it.
TEST_F(StickerViewTest, LowestNumberWinsOnOverlap) {
    const eng::Vec2 spot = defaultPlace(3);
    h.store().setFloat(keys::objectX(6), spot.x + 20);
    h.store().setFloat(keys::objectY(6), spot.y);
    h.store().setInt(keys::objectZ(6), 10);
    StickerView* book = show(8);
    ASSERT_NE(book, nullptr);
    ASSERT_GT(book->earnedSticker(6)->getLocalZOrder(), book->earnedSticker(3)->getLocalZOrder());
    down({spot.x + 10, spot.y});
    EXPECT_EQ(book->draggedSticker(), 3);
    move({600, 300});
    up({600, 300});
    EXPECT_EQ(book->earnedSticker(3)->getPosition(), eng::Vec2(600, 330));
    EXPECT_EQ(book->earnedSticker(6)->getPosition(), eng::Vec2(spot.x + 20, spot.y));
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1u);
}

// Each expression: track 0 cleared, the animation once on track 1 with "Idle_Eb" looping
// after it, and the voice of the table (none for "Idle_Left").
TEST_F(StickerViewTest, RandomExpressionPlaysTheDrawnAnimationAndVoice) {
    StickerView* book = show(0);
    ASSERT_NE(book, nullptr);
    SkeletonNode* girl = book->girl();
    ASSERT_NE(girl, nullptr);
    std::set<size_t> seen;
    for (int n = 0; n < 200 && seen.size() < 6; ++n) {
        eng::Random next = eng::Director::get().random();
        const size_t expected = next.next32() % 6;
        h.audio()->clear();
        book->Random_Expression();
        const StickerView::Expression& e = StickerView::kExpressions[expected];
        SCOPED_TRACE(e.animation);
        EXPECT_EQ(girl->getCurrentAnimationName(0), "");
        EXPECT_EQ(girl->getCurrentAnimationName(1), e.animation);
        EXPECT_FALSE(girl->state().current(1)->loop());
        EXPECT_EQ(girl->state().queuedCount(1), 1u);
        const std::vector<std::string> played = h.audio()->played();
        if (*e.voice) {
            EXPECT_EQ(played, std::vector<std::string>{e.voice});
        } else {
            EXPECT_TRUE(played.empty());
        }
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 6u);

    girl->setAnimation(1, "Happy_Down", false);
    girl->addAnimation(1, "Idle_Eb", true, 0);
    h.advance(girl->getAnimationDuration("Happy_Down") + 0.1);
    EXPECT_EQ(girl->getCurrentAnimationName(1), "Idle_Eb");
    EXPECT_TRUE(girl->state().current(1)->loop());

    const StickerView::Expression expected[] = {
        {"Happy_Down", "Girl_sound1.mp3"}, {"Happy_Left", "Girl_sound2.mp3"}, {"Happy_Right", "Girl_sound3.mp3"},
        {"Idle_Left", ""},                 {"Idle_Right", "Girl_sound5.mp3"}, {"Idle_Up", "Girl_sound4.mp3"},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(StickerView::kExpressions[i].animation, expected[i].animation);
        EXPECT_STREQ(StickerView::kExpressions[i].voice, expected[i].voice);
    }
}

// The first expression 2 s after the build, then one every 3 s.
TEST_F(StickerViewTest, ExpressionsAreScheduledEveryThreeSecondsAfterTwo) {
    StickerView* book = show(0);
    ASSERT_NE(book, nullptr);
    SkeletonNode* girl = book->girl();
    ASSERT_NE(girl, nullptr);
    h.advance(1.9);
    EXPECT_EQ(girl->getCurrentAnimationName(1), "");
    h.advance(0.2);
    EXPECT_NE(girl->getCurrentAnimationName(1), "");
    girl->clearTrack(1);
    h.advance(2.8);
    EXPECT_EQ(girl->getCurrentAnimationName(1), "");
    h.advance(0.2);
    EXPECT_NE(girl->getCurrentAnimationName(1), "");
}

// The back key, once on after 3 s, leaves for the level screen through a round fade of 1 s,
// unless a share or the reward popup holds it.
TEST_F(StickerViewTest, BackKeyLeavesForTheLevelScreen) {
    struct Case {
        const char* name;
        bool share, reward;
        bool leaves;
    } cases[] = {{"free", false, false, true}, {"share on", true, false, false}, {"popup on", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickerView* book = show(1, 0);
        ASSERT_NE(book, nullptr);
        h.back();
        h.advance(2.9);
        EXPECT_EQ(h.sceneName(), "StickerView") << "the key waits 3 s";
        h.advance(0.2);
        Share_On = c.share;
        Reward_On = c.reward;
        h.back();
        auto* fade = dynamic_cast<eng::Transition*>(h.runningScene());
        EXPECT_EQ(fade != nullptr, c.leaves);
        if (fade) {
            EXPECT_EQ(fade->kind(), eng::Transition::Kind::RoundFade);
        }
        h.advance(1.1);
        EXPECT_EQ(h.sceneName(), c.leaves ? "LevelScreen" : "StickerView");
        Share_On = false;
        Reward_On = false;
    }
}
