#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/Reward_screen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/SettingsKeys.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/CaptureTestKit.h"
#include "tests/game/PanelTestLevel.h"
#include "tests/game/ShellTestKit.h"

namespace fs = std::filesystem;
using paneltest::PanelTestLevel;

namespace {

constexpr eng::Vec2 kGear{60, 720};
constexpr eng::Vec2 kFanMenu{160, 720};
constexpr eng::Vec2 kFanMusic{260, 720};
constexpr eng::Vec2 kFanEffects{360, 720};
constexpr eng::Vec2 kFanShare{460, 720};
constexpr eng::Vec2 kNext{950, 720};
constexpr eng::Vec2 kPrev{60, 620};
constexpr char kShareMethod[] = "SaveImageAndroidJNI";

using capturetest::near;
using capturetest::pixelAt;

// A harness past the splash with the fixture pictures on the search path, and a way to show
// the test level with the panel under chosen globals.
struct Rig {
    explicit Rig(eng::Size window = {1024, 768}) : h(shelltest::options(window)) {}

    bool start() {
        if (!h.launch()) return false;
        h.advance(1.6);
        paneltest::writeFixturePictures(fs::path(h.dataDir()) / "fixtures");
        return true;
    }

    // Running_View and the stored bar as a level would find them; the level is on screen and
    // the recordings are empty when this returns.
    void showLevel(int32_t runningView, int fill = 0) {
        Running_View = runningView;
        h.store().setInt(keys::progress_fill, fill);
        eng::RefPtr<PanelTestLevel> layer = view::build<PanelTestLevel>();
        ASSERT_TRUE(layer);
        ASSERT_TRUE(layer->panel) << "the panel must build";
        eng::Director::get().replaceScene(view::sceneWith(layer).get());
        h.frame();
        level = dynamic_cast<PanelTestLevel*>(h.mainLayer());
        ASSERT_NE(level, nullptr);
        panel = level->panel.get();
        h.audio()->clear();
        h.native().clearCalls();
    }

    // Opens the fan and forgets the gear's sound.
    void openFan() {
        h.tap(kGear);
        h.advance(1.1);
        h.audio()->clear();
    }

    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    size_t shareCalls() const { return shelltest::callsOf(h, kShareMethod).size(); }
    Reward_screen* popup() const {
        for (const auto& child : panel->getChildren())
            if (auto* p = dynamic_cast<Reward_screen*>(child.get())) return p;
        return nullptr;
    }
    std::vector<eng::Node*> sevenButtons() const {
        return {panel->gearButton(), panel->menuButton(), panel->musicButton(), panel->effectsButton(),
                panel->shareButton(), panel->nextButton(), panel->prevButton()};
    }
    std::vector<eng::Menu*> fanMenus() const {
        return {panel->menuMenu(), panel->musicMenu(), panel->effectsMenu(), panel->shareMenu()};
    }
    bool loadShare(eng::Image& out) const {
        return eng::loadPng((fs::path(h.dataDir()) / SettingPanel::kShareFile).string(), out);
    }

    eng::Harness h;
    PanelTestLevel* level = nullptr;
    SettingPanel* panel = nullptr;
};

struct SettingPanelTest : ::testing::Test {
    Rig rig;
    eng::Harness& h = rig.h;
    void SetUp() override { ASSERT_TRUE(rig.start()); }
};

}  // namespace

// ---- build ----

TEST_F(SettingPanelTest, BuildPlacesEveryButtonWithPictureOrderAndTag) {
    effects = 1;
    music = 0;
    StickerNumber = 3;
    rig.showLevel(2);
    SettingPanel* p = rig.panel;
    EXPECT_EQ(p->fanState(), SettingPanel::kFolded);
    EXPECT_FALSE(p->rewardGate());
    EXPECT_FALSE(isMainScreen);
    EXPECT_TRUE(p->isTouchEnabled());

    struct Row {
        eng::MenuItemImage* button;
        eng::Menu* menu;
        const char* picture;
        int z;
        eng::Vec2 place;
        bool touch;
    };
    const Row rows[] = {
        {p->gearButton(), p->gearMenu(), "setting_setting.png", 505, kGear, true},
        {p->menuButton(), p->menuMenu(), "setting_menu.png", 504, kGear, false},
        {p->effectsButton(), p->effectsMenu(), "setting_vocal-on.png", 503, kGear, false},
        {p->musicButton(), p->musicMenu(), "setting_sound-off.png", 502, kGear, false},
        {p->shareButton(), p->shareMenu(), "setting_share.png", 501, kGear, false},
        {p->nextButton(), p->nextMenu(), "setting_next.png", 0, kNext, true},
        {p->prevButton(), p->prevMenu(), "setting_prev.png", 0, kPrev, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        ASSERT_NE(r.button, nullptr);
        ASSERT_NE(r.menu, nullptr);
        EXPECT_EQ(r.button->getNormalImage()->getFileName(), r.picture);
        EXPECT_EQ(r.button->getSelectedImage()->getFileName(), r.picture);
        EXPECT_EQ(r.menu->getParent(), p);
        EXPECT_EQ(r.menu->getLocalZOrder(), r.z);
        EXPECT_EQ(r.menu->getPosition(), r.place);
        EXPECT_FLOAT_EQ(r.button->getScale(), LayoutScale());
        EXPECT_EQ(r.menu->isTouchEnabled(), r.touch) << "the folded fan takes no touches";
    }
    EXPECT_EQ(p->nextButton()->getTag(), SettingPanel::kNextTag);
    EXPECT_EQ(p->prevButton()->getTag(), SettingPanel::kPrevTag);

    ASSERT_NE(p->progressFrame(), nullptr);
    EXPECT_EQ(p->progressFrame()->getFileName(), "Lodding-1.png");
    EXPECT_EQ(p->progressFrame()->getPosition(), eng::Vec2(650, 720));
    EXPECT_FLOAT_EQ(p->progressFrame()->getScale(), 0.7f);
    ASSERT_NE(p->progressStar(), nullptr);
    EXPECT_EQ(p->progressStar()->getParent(), p->progressFrame());
    EXPECT_EQ(p->progressStar()->getFileName(), "Star_progress.png");
    EXPECT_EQ(p->progressStar()->getPosition(), eng::Vec2(214.495255f, 56.501583f));
    ASSERT_NE(p->stickerLabel(), nullptr);
    EXPECT_EQ(p->stickerLabel()->getParent(), p->progressStar());
    EXPECT_EQ(p->stickerLabel()->getString(), "3");
    EXPECT_FLOAT_EQ(p->stickerLabel()->getFontSize(), 40);
    EXPECT_EQ(p->stickerLabel()->getPosition(), eng::Vec2(54, 60));
    ASSERT_NE(p->progressFill(), nullptr);
    EXPECT_EQ(p->progressFill()->getLocalZOrder(), 60);
    EXPECT_EQ(p->progressFill()->getSprite()->getFileName(), "Lodding-2.png");
    EXPECT_EQ(p->progressFill()->getPosition(), eng::Vec2(673.641541f, 722.360962f));
    EXPECT_FLOAT_EQ(p->progressFill()->getScale(), 0.7f);
}

TEST_F(SettingPanelTest, BuildHidesTheMoreButtonAndLoadsTheBar) {
    h.store().setInt(keys::progress_fill, 45);
    h.native().clearCalls();
    Running_View = 2;
    eng::RefPtr<SettingPanel> p = SettingPanel::create();
    ASSERT_TRUE(p);
    EXPECT_EQ(shelltest::callsOf(h, "hideMore").size(), 1u);
    EXPECT_EQ(percentage, 45);
    EXPECT_FLOAT_EQ(p->progressFill()->getPercentage(), 45);
    // The bar grows from the left edge at full height.
    const eng::Rect shown = p->progressFill()->visibleRect();
    const eng::Size whole = p->progressFill()->getContentSize();
    EXPECT_FLOAT_EQ(shown.origin.x, 0);
    EXPECT_FLOAT_EQ(shown.size.width, 0.45f * whole.width);
    EXPECT_FLOAT_EQ(shown.size.height, whole.height);
}

// A bar stored full earns its sticker at the build, before the first frame.
TEST_F(SettingPanelTest, BuildWithAFullStoredBarEarnsTheStickerAtOnce) {
    h.store().setInt(keys::progress_fill, 99);
    StickerNumber = 0;
    eng::RefPtr<SettingPanel> p = SettingPanel::create();
    ASSERT_TRUE(p);
    EXPECT_EQ(StickerNumber, 1);
    EXPECT_EQ(percentage, 0);
    EXPECT_EQ(p->stickerLabel()->getString(), "1");
    EXPECT_TRUE(p->rewardGate());
}

// The walk has no level before Hospital and none after Tea Party: those buttons are parked.
TEST_F(SettingPanelTest, EndsOfTheWalkParkTheirButtonOffScreen) {
    const eng::Rect screen(0, 0, 1024, 768);
    struct Case {
        int32_t view;
        bool prevShown, nextShown;
    };
    for (const Case c : {Case{1, false, true}, Case{3, true, true}, Case{5, true, false}}) {
        SCOPED_TRACE("Running_View " + std::to_string(c.view));
        rig.showLevel(c.view);
        for (auto [menu, shown] : {std::pair{rig.panel->prevMenu(), c.prevShown}, std::pair{rig.panel->nextMenu(), c.nextShown}}) {
            eng::MenuItemImage* button = static_cast<eng::MenuItemImage*>(menu->getChildren().front().get());
            const eng::Vec2 centre = button->convertToWorldSpace({45, 45});
            EXPECT_EQ(screen.containsPoint(centre), shown);
            if (!shown) {
                EXPECT_EQ(menu->getPosition(), eng::Vec2(10000, 10000));
            }
        }
    }
    // In Hospital a tap where the previous button would be does nothing.
    rig.showLevel(1);
    h.tap(kPrev);
    h.advance(1.2);
    EXPECT_EQ(Running_View, 1);
    EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 0u);
    EXPECT_EQ(h.mainLayer(), rig.level);
}

// ---- the fan ----

TEST_F(SettingPanelTest, GearOpensTheFanInARowIgnoresPressesWhileItMovesAndFoldsItAgain) {
    rig.showLevel(2);
    const std::vector<eng::Menu*> menus = rig.fanMenus();
    h.tap(kGear);
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kOpen);
    EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);
    for (eng::Menu* m : menus) EXPECT_TRUE(m->isTouchEnabled());

    // The share button, farthest out, leaves first; back-to-levels, the nearest, last.
    h.advance(0.3);
    EXPECT_GT(rig.panel->shareMenu()->getPositionX(), 60.0f);
    EXPECT_EQ(rig.panel->menuMenu()->getPosition(), eng::Vec2(60, 720));

    // The gear's pulse is over by now but the fan still moves: the press does nothing.
    h.advance(0.4);
    EXPECT_EQ(rig.panel->gearButton()->getNumberOfRunningActions(), 0u);
    h.tap(kGear);
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kOpen);
    EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);

    h.advance(0.5);
    for (size_t k = 0; k < menus.size(); ++k) {
        EXPECT_NEAR(menus[k]->getPositionX(), 160.0f + 100.0f * float(k), 1e-3f) << "k = " << k + 1;
        EXPECT_NEAR(menus[k]->getPositionY(), 720.0f, 1e-3f) << "k = " << k + 1;
        EXPECT_EQ(menus[k]->getNumberOfRunningActions(), 0u);
    }

    h.tap(kGear);
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kFolded);
    for (eng::Menu* m : menus) EXPECT_FALSE(m->isTouchEnabled()) << "the folding fan takes no touches at once";
    h.advance(1.3);
    for (eng::Menu* m : menus) EXPECT_EQ(m->getPosition(), eng::Vec2(60, 720));
    // Every button ends upright after its full turn.
    for (eng::Node* b : {static_cast<eng::Node*>(rig.panel->menuButton()), static_cast<eng::Node*>(rig.panel->shareButton())})
        EXPECT_NEAR(std::fmod(b->getRotation(), 360.0f), 0.0f, 1e-3f);
}

TEST_F(SettingPanelTest, FoldingButtonsCannotBePressedOnTheirWayHome) {
    rig.showLevel(2);
    rig.openFan();
    h.tap(kGear);
    // The share button waits 0.7 s before it leaves its place: a tap on it must not share.
    h.tap(kFanShare);
    EXPECT_EQ(rig.shareCalls(), 0u);
    EXPECT_FALSE(Share_On);
}

// ---- sound buttons ----

TEST_F(SettingPanelTest, SoundButtonsToggleTheirGlobalVolumeAndPictures) {
    struct Case {
        const char* name;
        int32_t* global;
        eng::Vec2 place;
        eng::MenuItemImage* (*button)(const SettingPanel&);
        float (*volume)(const eng::RecordingAudioEngine&);
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"effects", &effects, kFanEffects, [](const SettingPanel& p) { return p.effectsButton(); }, [](const eng::RecordingAudioEngine& a) { return a.effectsVolume(); },
         "setting_vocal-on.png", "setting_vocal-off.png"},
        {"music", &music, kFanMusic, [](const SettingPanel& p) { return p.musicButton(); }, [](const eng::RecordingAudioEngine& a) { return a.musicVolume(); },
         "setting_sound-on.png", "setting_sound-off.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.global = 1;
        rig.showLevel(2);
        rig.openFan();
        eng::MenuItemImage* button = c.button(*rig.panel);
        auto pictures = [&] {
            return std::pair{button->getNormalImage()->getFileName(), button->getSelectedImage()->getFileName()};
        };
        EXPECT_EQ(pictures(), std::pair(std::string(c.on), std::string(c.on)));

        h.tap(c.place);
        EXPECT_EQ(*c.global, 0);
        EXPECT_FLOAT_EQ(c.volume(*h.audio()), 0.0f);
        EXPECT_EQ(pictures(), std::pair(std::string(c.off), std::string(c.off)));
        EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);

        // Still squeezing: a second press is ignored.
        h.advance(0.1);
        h.tap(c.place);
        EXPECT_EQ(*c.global, 0);

        h.advance(0.5);
        h.tap(c.place);
        EXPECT_EQ(*c.global, 1);
        EXPECT_FLOAT_EQ(c.volume(*h.audio()), 1.0f);
        EXPECT_EQ(pictures(), std::pair(std::string(c.on), std::string(c.on)));
        h.advance(0.5);
        EXPECT_FLOAT_EQ(button->getScale(), LayoutScale()) << "the squeeze ends at the button's scale";
    }
}

// A pressed button dips to nine tenths of its scale in 0.2 s and is back 0.25 s later; a
// scene-changing press then keeps it busy.
TEST_F(SettingPanelTest, PressedButtonsSqueezeToNineTenthsAndBack) {
    struct Case {
        const char* name;
        void (*press)(SettingPanel&);
        eng::MenuItemImage* (*button)(const SettingPanel&);
        bool heldAfter;
    };
    const Case cases[] = {
        {"sound effects", [](SettingPanel& p) { p.Sound(); }, [](const SettingPanel& p) { return p.effectsButton(); }, false},
        {"music", [](SettingPanel& p) { p.Sound_bg(); }, [](const SettingPanel& p) { return p.musicButton(); }, false},
        {"share", [](SettingPanel& p) { p.Share(); }, [](const SettingPanel& p) { return p.shareButton(); }, false},
        {"next", [](SettingPanel& p) { p.Next(); }, [](const SettingPanel& p) { return p.nextButton(); }, true},
    };
    const float s = LayoutScale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.showLevel(2);
        eng::MenuItemImage* button = c.button(*rig.panel);
        c.press(*rig.panel);
        h.advance(0.2);
        EXPECT_NEAR(button->getScale(), s - 0.1f * s, 0.01f);
        h.advance(0.25);
        EXPECT_NEAR(button->getScale(), s, 0.01f);
        h.advance(0.05);
        EXPECT_FLOAT_EQ(button->getScale(), s);
        EXPECT_EQ(button->getNumberOfRunningActions() > 0, c.heldAfter);
        h.advance(2.0);
    }
}

// While back-to-levels runs an action, none of the buttons that start something listens.
TEST_F(SettingPanelTest, ButtonsIgnorePressesWhileBackToLevelsIsBusy) {
    struct Case {
        const char* name;
        int32_t view;
        void (*press)(SettingPanel&);
    };
    const Case cases[] = {
        {"back to levels", 2, [](SettingPanel& p) { p.Menu(); }}, {"sound effects", 2, [](SettingPanel& p) { p.Sound(); }},
        {"music", 2, [](SettingPanel& p) { p.Sound_bg(); }},      {"share", 2, [](SettingPanel& p) { p.Share(); }},
        {"next", 2, [](SettingPanel& p) { p.Next(); }},           {"previous", 4, [](SettingPanel& p) { p.Prev(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects = 1;
        music = 1;
        rig.showLevel(c.view);
        rig.panel->menuMenu()->runAction(eng::DelayTime::create(5).get());
        c.press(*rig.panel);
        EXPECT_EQ(effects, 1);
        EXPECT_EQ(music, 1);
        EXPECT_EQ(Running_View, c.view);
        EXPECT_FALSE(Share_On);
        EXPECT_TRUE(h.audio()->events().empty());
        EXPECT_TRUE(rig.panel->shareMenu()->isEnabled());
        EXPECT_TRUE(rig.panel->menuMenu()->isEnabled());
        for (eng::Node* b : rig.sevenButtons()) EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
        h.advance(1.2);
        EXPECT_EQ(rig.shareCalls(), 0u);
        EXPECT_EQ(h.mainLayer(), rig.level) << "the scene stays";
    }
}

TEST_F(SettingPanelTest, SoundButtonsShowTheOffPicturesWhenOffAtBuild) {
    effects = 0;
    music = 0;
    rig.showLevel(4);
    EXPECT_EQ(rig.panel->effectsButton()->getNormalImage()->getFileName(), "setting_vocal-off.png");
    EXPECT_EQ(rig.panel->musicButton()->getNormalImage()->getFileName(), "setting_sound-off.png");
}

// ---- back to the level screen ----

TEST_F(SettingPanelTest, MenuGoesToTheLevelScreenOnceEvenOnADoublePress) {
    rig.showLevel(2);
    rig.openFan();
    h.tap(kFanMenu);
    EXPECT_TRUE(Share_On);
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kFolded);
    EXPECT_FALSE(rig.panel->menuButton()->isEnabled());
    EXPECT_FALSE(rig.panel->menuMenu()->isEnabled());
    for (eng::Menu* m : rig.fanMenus()) EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_FALSE(rig.panel->nextMenu()->isTouchEnabled());
    EXPECT_FALSE(rig.panel->prevMenu()->isTouchEnabled());
    EXPECT_GE(shelltest::callsOf(h, "hideMore").size(), 1u);
    // The second press, by touch and by a direct call, changes nothing.
    rig.panel->Menu();
    h.tap(kFanMenu);

    const auto& events = h.audio()->events();
    const auto stopAll = std::find_if(events.begin(), events.end(),
                                      [](const auto& e) { return e.kind == eng::RecordingAudioEngine::Event::Kind::StopAll; });
    EXPECT_NE(stopAll, events.end());
    EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);
    EXPECT_EQ(rig.timesPlayed(LevelScreen::kMusic), 1u) << "one level screen is built";
    h.advance(1.2);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
    EXPECT_EQ(eng::Director::get().sceneStackSize(), 1u);
}

// ---- walking between levels ----

TEST_F(SettingPanelTest, PrevAndNextTowardsAMissingLevelLeaveEverythingAsItWas) {
    struct Case {
        int32_t view;
        bool next;
    };
    // 0 and 6 lie outside the walk.
    for (const Case c : {Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(std::to_string(c.view) + (c.next ? " next" : " prev"));
        rig.showLevel(c.view);
        isSticker_viewon = 0;
        shelltest::LogCapture log;
        if (c.next) rig.panel->Next();
        else rig.panel->Prev();
        EXPECT_TRUE(log.hasPart("not available"));
        EXPECT_EQ(Running_View, c.view);
        EXPECT_EQ(isSticker_viewon, 0);
        EXPECT_FALSE(Share_On);
        EXPECT_TRUE(h.audio()->events().empty()) << "no sound, no effects stopped";
        EXPECT_EQ(rig.panel->menuMenu()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(rig.panel->nextButton()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(rig.panel->prevButton()->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(rig.panel->nextMenu()->isTouchEnabled());
        EXPECT_TRUE(rig.panel->prevMenu()->isTouchEnabled());
        h.advance(1.2);
        EXPECT_EQ(h.mainLayer(), rig.level) << "the scene stays";
    }
}

// Next from the Kitchen opens the Tea Party's garden.
TEST_F(SettingPanelTest, NextFromTheKitchenOpensTheTeaParty) {
    rig.showLevel(4);
    isSticker_viewon = 0;
    h.tap(kNext);
    EXPECT_EQ(Running_View, 5);
    EXPECT_TRUE(Share_On);
    h.advance(1.2);
    EXPECT_EQ(h.sceneName(), "DustRemoveView");
}

// Towards the sticker book, the one neighbour that has a scene today.
TEST_F(SettingPanelTest, PrevAndNextWalkToTheNeighbouringLevelOnce) {
    struct Case {
        int32_t from;
        bool next;
        eng::Vec2 place;
    };
    for (const Case c : {Case{2, true, kNext}, Case{4, false, kPrev}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " prev"));
        rig.showLevel(c.from);
        isSticker_viewon = 0;
        h.tap(c.place);
        EXPECT_EQ(Running_View, 3);
        EXPECT_EQ(isSticker_viewon, 1);
        EXPECT_TRUE(Share_On);
        EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);
        EXPECT_GT(rig.panel->menuMenu()->getNumberOfRunningActions(), 0u) << "back-to-levels is held busy";
        for (eng::Menu* m : rig.fanMenus()) EXPECT_FALSE(m->isTouchEnabled());
        EXPECT_FALSE(rig.panel->nextMenu()->isTouchEnabled());
        EXPECT_FALSE(rig.panel->prevMenu()->isTouchEnabled());
        // A second press is ignored: the walk goes one step.
        if (c.next) rig.panel->Next();
        else rig.panel->Prev();
        rig.panel->Menu();
        EXPECT_EQ(Running_View, 3);
        EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);
        h.advance(1.2);
        EXPECT_EQ(h.sceneName(), "StickerView");
        EXPECT_EQ(eng::Director::get().sceneStackSize(), 1u);
    }
}

// ---- progress and stickers ----

TEST_F(SettingPanelTest, FillFrom96ShowsNinetyNineThenEmptiesAndEarnsTheNextStickerWithinAFrame) {
    StickerNumber = 4;
    rig.showLevel(2, 96);
    EXPECT_FLOAT_EQ(rig.panel->progressFill()->getPercentage(), 96);
    rig.panel->FillProgress();
    EXPECT_EQ(percentage, 99);
    EXPECT_EQ(h.store().getInt(keys::progress_fill), 99);
    EXPECT_EQ(StickerNumber, 4);

    h.frame();
    EXPECT_EQ(percentage, 0);
    EXPECT_EQ(h.store().getInt(keys::progress_fill), 0);
    EXPECT_FLOAT_EQ(rig.panel->progressFill()->getPercentage(), 0);
    EXPECT_EQ(rig.panel->progressFill()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(StickerNumber, 5);
    EXPECT_EQ(rig.panel->stickerLabel()->getString(), "5");
    Reward_screen* popup = rig.popup();
    ASSERT_NE(popup, nullptr) << "the reward popup opens for the fifth sticker";
    EXPECT_EQ(popup->getLocalZOrder(), SettingPanel::kPopupZ);
    EXPECT_TRUE(Reward_On);
}

TEST_F(SettingPanelTest, FillProgressRunsTheBarUpAndStoresEachStep) {
    rig.showLevel(2, 10);
    rig.panel->FillProgress();
    EXPECT_EQ(h.store().getInt(keys::progress_fill), 13);
    h.advance(0.15);
    const float halfway = rig.panel->progressFill()->getPercentage();
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 13.0f);
    // A new step starts from where the bar stands, not from the old target.
    rig.panel->FillProgress();
    EXPECT_EQ(rig.panel->progressFill()->getNumberOfRunningActions(), 1u);
    h.advance(0.4);
    EXPECT_FLOAT_EQ(rig.panel->progressFill()->getPercentage(), 16);
    EXPECT_EQ(h.store().getInt(keys::progress_fill), 16);
}

TEST_F(SettingPanelTest, TheThirtyThirdFillFromEmptyEarnsASticker) {
    StickerNumber = 0;
    rig.showLevel(2, 0);
    for (int i = 1; i <= 32; ++i) {
        rig.panel->FillProgress();
        h.frame();
    }
    EXPECT_EQ(percentage, 96);
    EXPECT_EQ(StickerNumber, 0);
    rig.panel->FillProgress();
    h.frame();
    EXPECT_EQ(StickerNumber, 1);
    EXPECT_EQ(percentage, 0);
}

TEST_F(SettingPanelTest, OnlyTheFirstEightStickersOpenThePopupButTheCounterGoesOn) {
    struct Case {
        int32_t before;
        bool popup;
    };
    for (const Case c : {Case{0, true}, Case{7, true}, Case{8, false}, Case{20, false}}) {
        SCOPED_TRACE("stickers before: " + std::to_string(c.before));
        Reward_On = false;
        StickerNumber = c.before;
        rig.showLevel(2, 99);
        EXPECT_EQ(StickerNumber, c.before + 1);
        EXPECT_EQ(rig.panel->stickerLabel()->getString(), std::to_string(c.before + 1));
        EXPECT_EQ(rig.popup() != nullptr, c.popup);
    }
}

TEST_F(SettingPanelTest, RewardGateHoldsTwoSecondsAfterASticker) {
    StickerNumber = 10;  // no popup in the way
    rig.showLevel(2, 99);
    EXPECT_EQ(StickerNumber, 11);
    EXPECT_TRUE(rig.panel->rewardGate());
    percentage = 99;
    h.advance(1.9);
    EXPECT_EQ(StickerNumber, 11) << "a second full bar within 2 s waits";
    h.advance(0.2);
    EXPECT_EQ(StickerNumber, 12);
    EXPECT_TRUE(rig.panel->rewardGate());
}

// ---- hide, show and highlights ----

TEST_F(SettingPanelTest, SettingHideAndShowTouchTheSevenButtonsOnly) {
    rig.showLevel(2);
    rig.panel->SettingHide();
    for (eng::Node* b : rig.sevenButtons()) EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(rig.panel->progressFrame()->isVisible());
    EXPECT_TRUE(rig.panel->progressFill()->isVisible());
    rig.panel->SettingShow();
    for (eng::Node* b : rig.sevenButtons()) EXPECT_TRUE(b->isVisible());
}

TEST_F(SettingPanelTest, NextButtonHighlightPulsesForeverAndOnce) {
    rig.showLevel(2);
    const float s = LayoutScale();
    rig.panel->NextButton_Highlight();
    rig.panel->NextButton_Highlight();
    EXPECT_EQ(rig.panel->nextButton()->getNumberOfRunningActions(), 1u);
    h.advance(1.0);
    EXPECT_NEAR(rig.panel->nextButton()->getScale(), s + 0.1f, 0.01f);
    h.advance(1.0);
    EXPECT_NEAR(rig.panel->nextButton()->getScale(), s, 0.01f);
    h.advance(7.0);
    EXPECT_NEAR(rig.panel->nextButton()->getScale(), s + 0.1f, 0.01f);
    EXPECT_EQ(rig.panel->nextButton()->getNumberOfRunningActions(), 1u);
}

TEST_F(SettingPanelTest, OpenSettingPanelDoneOpensTheFanAndPulsesBackToLevels) {
    rig.showLevel(5);
    const float s = LayoutScale();
    rig.panel->OpenSettingPanel_Done();
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kOpen);
    h.advance(1.0);
    EXPECT_NEAR(rig.panel->menuMenu()->getPositionX(), 160.0f, 1e-3f);
    EXPECT_NEAR(rig.panel->menuButton()->getScale(), s - 0.1f, 0.01f);
    h.advance(1.0);
    EXPECT_NEAR(rig.panel->menuButton()->getScale(), s, 0.01f);
    // Folding stops the pulse and leaves the button at its own scale.
    h.advance(0.5);
    h.tap(kGear);
    EXPECT_EQ(rig.panel->fanState(), SettingPanel::kFolded);
    EXPECT_FLOAT_EQ(rig.panel->menuButton()->getScale(), s);
}

// ---- sharing ----

// The picture shows the scene whole and unsqueezed without the panel's buttons; the level's own
// overlays go only where the level asks for it; everything hidden comes back.
TEST_F(SettingPanelTest, ShareSavesTheSceneWithoutTheButtonsAndRestoresWhatItHid) {
    struct Case {
        int32_t runningView;
        int32_t dressupView;
        bool overlaysHidden;
        bool barInPicture;
    };
    const Case cases[] = {{2, 0, false, true}, {2, 1, true, true}, {4, 2, true, true}, {1, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Running_View " + std::to_string(c.runningView) + ", Dressup_View " + std::to_string(c.dressupView));
        rig.showLevel(c.runningView, 50);
        Dressup_View = c.dressupView;
        rig.openFan();
        h.native().clearCalls();
        fs::remove(fs::path(h.dataDir()) / SettingPanel::kShareFile);
        // A button the scene hid itself stays hidden afterwards.
        rig.panel->nextButton()->setVisible(false);
        rig.level->setScaleY(0.5f);
        shelltest::LogCapture log;
        rig.panel->Share();

        EXPECT_FLOAT_EQ(rig.level->getScaleY(), 0.5f);
        EXPECT_EQ(rig.level->hides, c.overlaysHidden ? 1 : 0);
        EXPECT_EQ(rig.level->shows, c.overlaysHidden ? 1 : 0);
        EXPECT_TRUE(rig.level->overlay->isVisible());
        const std::vector<eng::Node*> buttons = rig.sevenButtons();
        for (eng::Node* b : buttons) EXPECT_EQ(b->isVisible(), b != rig.panel->nextButton());
        EXPECT_TRUE(rig.panel->progressFrame()->isVisible());
        EXPECT_TRUE(rig.panel->progressFill()->isVisible());
        EXPECT_TRUE(log.has(SettingPanel::kCapturedLine));
        ASSERT_EQ(rig.shareCalls(), 1u);
        const auto args = shelltest::callsOf(h, kShareMethod).front().args;
        ASSERT_EQ(args.size(), 1u);
        EXPECT_EQ(std::get<std::string>(args.front()), "Image_Save.png");

        eng::Image picture;
        ASSERT_TRUE(rig.loadShare(picture));
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        // The open fan, the gear and the walk buttons are not in the picture (each looked at
        // inside its left half, clear of the bar's frame).
        for (eng::Vec2 p : {kGear, kFanMenu, kFanMusic, kFanEffects, kFanShare, kPrev, kNext})
            EXPECT_TRUE(near(pixelAt(picture, int(p.x) - 35, int(p.y)), paneltest::kUpper)) << p.x << "," << p.y;
        // Unsqueezed: both ends of the scene are there.
        EXPECT_TRUE(near(pixelAt(picture, 512, 20), paneltest::kLower));
        EXPECT_TRUE(near(pixelAt(picture, 512, 760), paneltest::kUpper));
        EXPECT_EQ(near(pixelAt(picture, 300, 300), paneltest::kOverlay), !c.overlaysHidden);
        // The bar's frame, right of the star and the fill.
        EXPECT_EQ(!near(pixelAt(picture, 835, 720), paneltest::kUpper), c.barInPicture);
    }
}

TEST_F(SettingPanelTest, ShareHoldsItsLockTwoSecondsThenEnablesEverything) {
    rig.showLevel(2);
    rig.openFan();
    h.tap(kFanShare);
    EXPECT_EQ(rig.shareCalls(), 1u);
    EXPECT_TRUE(Share_On);
    EXPECT_FALSE(rig.panel->shareButton()->isEnabled());
    EXPECT_FALSE(rig.panel->shareMenu()->isEnabled());
    for (eng::Menu* m : rig.fanMenus()) EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_FALSE(rig.panel->nextMenu()->isTouchEnabled());
    EXPECT_EQ(rig.timesPlayed(shelltest::kButtonSound), 1u);
    h.advance(0.6);
    h.tap(kFanShare);
    EXPECT_EQ(rig.shareCalls(), 1u) << "the disabled button takes no second share";
    h.advance(1.5);
    EXPECT_FALSE(Share_On);
    EXPECT_TRUE(rig.panel->shareButton()->isEnabled());
    EXPECT_TRUE(rig.panel->shareMenu()->isEnabled());
    for (eng::Menu* m : rig.fanMenus()) EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_TRUE(rig.panel->nextMenu()->isTouchEnabled());
    EXPECT_TRUE(rig.panel->prevMenu()->isTouchEnabled());
    h.tap(kFanShare);
    EXPECT_EQ(rig.shareCalls(), 2u);
}

// A picture that could not be written is not handed to the host.
TEST_F(SettingPanelTest, ShareThatCannotSaveLogsAndDoesNotCallTheHost) {
    rig.showLevel(1);
    // A directory in the picture's place makes the save fail, whoever runs the test.
    fs::create_directories(fs::path(h.dataDir()) / SettingPanel::kShareFile);
    shelltest::LogCapture log;
    rig.panel->Share();
    EXPECT_EQ(rig.shareCalls(), 0u);
    EXPECT_TRUE(log.hasPart("could not be saved"));
    EXPECT_FALSE(log.has(SettingPanel::kCapturedLine));
    for (eng::Node* b : rig.sevenButtons()) EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(rig.panel->progressFrame()->isVisible());
    EXPECT_TRUE(rig.panel->progressFill()->isVisible());
    // The lock still ends as usual.
    h.advance(2.1);
    EXPECT_FALSE(Share_On);
    EXPECT_TRUE(rig.panel->shareMenu()->isEnabled());
}

// On tall narrow screens the picture is the whole design area too, not one corner of it.
TEST(SettingPanelTallScreenTest, SharePictureIsTheWholeDesignArea) {
    Rig rig({1136, 640});
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(isIphone5);
    rig.showLevel(2);
    EXPECT_EQ(rig.panel->getPositionX(), -44.0f);
    rig.panel->Share();
    ASSERT_EQ(rig.shareCalls(), 1u);
    eng::Image picture;
    ASSERT_TRUE(rig.loadShare(picture));
    EXPECT_EQ(picture.width, 1024);
    EXPECT_EQ(picture.height, 768);
    // The layer sits 44 points to the right, as it shows on screen.
    EXPECT_TRUE(near(pixelAt(picture, 1000, 700), paneltest::kUpper));
    EXPECT_TRUE(near(pixelAt(picture, 1000, 20), paneltest::kLower));
    EXPECT_TRUE(near(pixelAt(picture, 600, 400), paneltest::kUpper));
    // The gear, at x 60 - 44 + 44 on screen, is not in it.
    EXPECT_TRUE(near(pixelAt(picture, 60, 720), paneltest::kUpper));
}

// Every button of the panel and of the reward popup shows whole on every screen class.
TEST(SettingPanelScreenClassTest, EveryButtonLiesInsideTheVisibleArea) {
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1136, 640}, eng::Size{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        Rig rig(window);
        ASSERT_TRUE(rig.start());
        rig.showLevel(2, 96);
        rig.panel->FillProgress();
        rig.h.frame();
        Reward_screen* popup = rig.popup();
        ASSERT_NE(popup, nullptr);
        std::vector<eng::Node*> buttons = rig.sevenButtons();
        buttons.push_back(popup->collectButton());
        buttons.push_back(popup->closeButton());
        const eng::Size visible = eng::Director::get().getVisibleSize();
        for (eng::Node* b : buttons) {
            const eng::Size size = b->getContentSize();
            ASSERT_GT(size.width, 0) << "a stand-in picture with no size proves nothing";
            const eng::Vec2 lowerLeft = b->convertToWorldSpace({0, 0});
            const eng::Vec2 upperRight = b->convertToWorldSpace({size.width, size.height});
            EXPECT_GE(std::min(lowerLeft.x, upperRight.x), 0) << b->getTag();
            EXPECT_GE(std::min(lowerLeft.y, upperRight.y), 0) << b->getTag();
            EXPECT_LE(std::max(lowerLeft.x, upperRight.x), visible.width) << b->getTag();
            EXPECT_LE(std::max(lowerLeft.y, upperRight.y), visible.height) << b->getTag();
        }
        if (window.width == 1136) {
            // The next button stands where it stands on every other screen.
            EXPECT_NEAR(rig.panel->nextButton()->convertToWorldSpace({0, 0}).x,
                        950 - rig.panel->nextButton()->getContentSize().width * rig.panel->nextButton()->getScaleX() / 2, 1);
        }
    }
}
