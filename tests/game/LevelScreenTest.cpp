#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/LevelFirstScene.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/LevelTable.h"
#include "game/menus/MainScreen.h"
#include "game/shell/Globals.h"
#include "game/toolkit/ViewFactory.h"
#include "tests/game/ShellTestKit.h"

namespace {

using Kind = eng::RecordingAudioEngine::Event::Kind;

// Where a level opened from the map lands in these tests: the levels' own scenes are not
// part of this screen.
class StubLevel : public eng::Layer {};

// The level screen with every level available, recording which ones it was asked for.
// A map whose every level fails to build its first scene.
class LevelScreenWithoutLevels : public LevelScreen {
protected:
    eng::RefPtr<eng::Scene> firstSceneOf(int32_t) override { return nullptr; }
};

class LevelScreenWithLevels : public LevelScreen {
public:
    std::vector<int32_t> asked;

protected:
    eng::RefPtr<eng::Scene> firstSceneOf(int32_t runningView) override {
        asked.push_back(runningView);
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        scene->addChild(eng::make<StubLevel>().get());
        return scene;
    }
};

// Points on the map, in design points.
constexpr eng::Vec2 kHome{41.666878f, 719.361633f};
constexpr eng::Vec2 kLanguage{41.666878f, 630.515503f};
constexpr eng::Vec2 kCleanDesk{300, 450};
constexpr eng::Vec2 kTeaParty{810.639648f, 186.284988f};
constexpr eng::Vec2 kHospital{280.319183f, 589.578186f};
constexpr eng::Vec2 kNowhere{520, 20};  // below every area

struct LevelScreenTest : ::testing::Test {
    eng::Harness h{shelltest::options()};

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);  // past the splash, well into the main screen
        ASSERT_EQ(h.sceneName(), "MainScreen");
    }

    // Shows a level screen of type T and runs its first frame.
    template <class T = LevelScreen>
    T* show() {
        eng::RefPtr<T> layer = view::build<T>();
        if (!layer) return nullptr;
        eng::Director::get().runWithScene(view::sceneWith(layer).get());
        h.native().clearCalls();
        h.audio()->clear();
        h.frame();
        return dynamic_cast<T*>(h.mainLayer());
    }

    std::vector<std::string> methods() const { return shelltest::methods(h); }
    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }
    size_t events(Kind kind) const {
        size_t n = 0;
        for (const auto& e : h.audio()->events()) n += e.kind == kind;
        return n;
    }
    std::vector<eng::ParticleSystem*> sparkles(eng::Node* layer) const {
        std::vector<eng::ParticleSystem*> out;
        for (const auto& c : layer->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) out.push_back(p);
        return out;
    }
    eng::Transition* transition() const { return dynamic_cast<eng::Transition*>(h.runningScene()); }
};

}  // namespace

TEST(LevelScreenArea, OpenRectangles) {
    const eng::Vec2 lo{10, 20}, hi{30, 40};
    struct Case {
        eng::Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{20, 30}, true},        {{10.001f, 20.001f}, true}, {{29.999f, 39.999f}, true},
        {{10, 30}, false},       {{30, 30}, false},          {{20, 20}, false},
        {{20, 40}, false},       {{10, 20}, false},          {{30, 40}, false},
        {{9, 30}, false},        {{20, 41}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelScreen::IsPointBetween(c.p, lo, hi), c.inside) << c.p.x << "," << c.p.y;
}

// The map's areas as the level table holds them: on every top and bottom edge no area is hit,
// just inside the area is. (A touch goes through the window's flipped y and back, which moves
// a y by a rounding step, so the y edges are checked here on the table itself.)
TEST(LevelScreenArea, TableAreasHaveTheirEdges) {
    auto firstHit = [](eng::Vec2 p) {
        for (const LevelEntry& e : kLevelTable)
            if (LevelScreen::IsPointBetween(p, e.lowerLeft, e.upperRight)) return e.choice;
        return 0;
    };
    struct Case {
        eng::Vec2 p;
        int choice;
    };
    const Case cases[] = {
        {{300, 555.612427f}, 0}, {{300, 715.308411f}, 0}, {{300, 555.62f}, 1},  {{300, 715.3f}, 1},
        {{700, 544.668762f}, 0}, {{700, 719.361633f}, 0}, {{700, 544.67f}, 2},  {{700, 719.36f}, 2},
        {{200, 329.038635f}, 0}, {{200, 531.698547f}, 0}, {{200, 329.04f}, 3},  {{200, 531.69f}, 3},
        {{700, 340.955048f}, 0}, {{700, 530.644714f}, 0}, {{700, 340.96f}, 4},  {{700, 530.64f}, 4},
        {{800, 66.47245f}, 0},   {{800, 316.06839f}, 0},  {{800, 66.48f}, 5},   {{800, 316.06f}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(firstHit(c.p), c.choice) << c.p.x << "," << c.p.y;
}

TEST(LevelScreenArea, UnknownLevelsHaveNoScene) {
    shelltest::LogCapture log;
    EXPECT_EQ(LevelFirstScene(0), nullptr);
    EXPECT_EQ(LevelFirstScene(6), nullptr);
    EXPECT_TRUE(log.hasPart("no level 6"));
    EXPECT_FALSE(LevelIsAvailable(0));
    EXPECT_FALSE(LevelIsAvailable(-1));
}

// The build's own sounds and host calls, and the ones that follow one second later.
TEST_F(LevelScreenTest, BuildStartsMusicAndAsksTheHostForMoreAfterOneSecond) {
    Share_On = true;
    h.audio()->clear();
    h.native().clearCalls();
    eng::RefPtr<eng::Scene> scene = LevelScreen::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(isMainScreen);
    EXPECT_EQ(h.audio()->currentMusic(), LevelScreen::kMusic);
    EXPECT_TRUE(h.audio()->musicPlaying());
    EXPECT_FLOAT_EQ(h.audio()->musicVolume(), 1.0f);
    EXPECT_EQ(methods(), (std::vector<std::string>{"mainScreenFalse"}));
    // The music was stopped before the level screen's own started, looping.
    const auto& ev = h.audio()->events();
    auto play = std::find_if(ev.begin(), ev.end(), [](const auto& e) { return e.kind == Kind::PlayMusic; });
    ASSERT_NE(play, ev.end());
    EXPECT_TRUE(play->loop);
    EXPECT_NE(std::find_if(ev.begin(), play, [](const auto& e) { return e.kind == Kind::StopMusic; }), play);

    eng::Director::get().runWithScene(scene.get());
    h.native().clearCalls();
    h.advance(0.9);
    EXPECT_EQ(methods(), std::vector<std::string>{});
    h.advance(0.2);
    EXPECT_EQ(methods(), (std::vector<std::string>{"showMore", "mainScreenFalse", "showInterstitialAd"}));
    h.native().clearCalls();
    h.advance(3);
    EXPECT_EQ(methods(), std::vector<std::string>{});
    // The level screen's back key leaves Share_On alone.
    EXPECT_TRUE(h.mainLayer()->isKeypadEnabled());
    EXPECT_TRUE(Share_On);
}

TEST_F(LevelScreenTest, WithMusicOffTheMusicStartsSilent) {
    music = 0;
    eng::Director::get().audio().setMusicVolume(0);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(h.audio()->currentMusic(), LevelScreen::kMusic);
    EXPECT_FLOAT_EQ(h.audio()->musicVolume(), 0.0f);
}

// Each area chosen at its sparkle point: the sparkle, the sound, touch off, and 1.5 s later
// the level's first scene through a round fade of 1 s, with its Running_View.
TEST_F(LevelScreenTest, EachAreaOpensItsLevel) {
    struct Case {
        const char* level;
        eng::Vec2 sparkle;
        int choice;
        int32_t runningView;
    };
    const Case cases[] = {
        {"Hospital", {280.319183f, 589.578186f}, 1, 1},  {"Kitchen", {745.626343f, 609.519958f}, 2, 4},
        {"Clean Desk", {248.37999f, 405.887268f}, 3, 2}, {"Stickers", {780.645996f, 410.832184f}, 4, 3},
        {"Tea Party", {810.639648f, 186.284988f}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Running_View = 0;
        isSticker_viewon = 0;
        LevelScreenWithLevels* screen = show<LevelScreenWithLevels>();
        ASSERT_NE(screen, nullptr);
        h.tap(c.sparkle);
        EXPECT_EQ(screen->levelChoice(), c.choice);
        EXPECT_EQ(timesPlayed(LevelScreen::kSparkleSound), 1u);
        auto made = sparkles(screen);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getPosition(), c.sparkle);
        EXPECT_EQ(made[0]->getLocalZOrder(), LevelScreen::kSparkleZ);
        EXPECT_FALSE(screen->isTouchEnabled());
        EXPECT_EQ(methods(), std::vector<std::string>{"hideMore"});

        h.advance(1.3);
        EXPECT_EQ(Running_View, 0);
        EXPECT_EQ(transition(), nullptr);
        h.advance(0.3);
        EXPECT_EQ(Running_View, c.runningView);
        EXPECT_EQ(isSticker_viewon, c.runningView == 3 ? 1 : 0);
        EXPECT_EQ(screen->asked, std::vector<int32_t>{c.runningView});
        ASSERT_NE(transition(), nullptr);
        EXPECT_EQ(transition()->kind(), eng::Transition::Kind::RoundFade);
        h.advance(1.1);
        EXPECT_NE(dynamic_cast<StubLevel*>(h.mainLayer()), nullptr);
    }
}

TEST_F(LevelScreenTest, CleanDeskFromItsInnerPointWithASingleChoice) {
    LevelScreenWithLevels* screen = show<LevelScreenWithLevels>();
    ASSERT_NE(screen, nullptr);
    h.tap(kCleanDesk);
    EXPECT_EQ(screen->levelChoice(), 3);
    // Touch is off until the level opens: a second area cannot be chosen.
    h.advance(0.5);
    h.tap(kHospital);
    EXPECT_EQ(screen->levelChoice(), 3);
    EXPECT_EQ(sparkles(screen).size(), 1u);
    h.advance(1.0);
    EXPECT_EQ(Running_View, 2);
    EXPECT_EQ(isSticker_viewon, 0);
    EXPECT_EQ(screen->asked, std::vector<int32_t>{2});
}

// Touches exactly on an area's left or right edge choose nothing; just inside they do.
TEST_F(LevelScreenTest, TouchOnAnAreaEdgeChoosesNothing) {
    struct Case {
        eng::Vec2 p;
        int choice;
    };
    const Case cases[] = {
        {{23.832806f, 400}, 0},   {{433.043701f, 400}, 0},   {{617.869568f, 400}, 0},
        {{959.310974f, 400}, 0},  {{610.89801f, 200}, 0},    {{1002.274841f, 200}, 0},
        {{23.84f, 400}, 3},       {{959.3f, 400}, 4},        {{kNowhere}, 0},
        // The left and right edges of the two upper areas, each with a point just inside.
        {{105.54528f, 600}, 0},   {{506.97403f, 600}, 0},    {{106, 600}, 1},
        {{519.944275f, 600}, 0},  {{928.344543f, 600}, 0},   {{928.3f, 600}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        LevelScreen* screen = show();
        ASSERT_NE(screen, nullptr);
        h.tap(c.p);
        EXPECT_EQ(screen->levelChoice(), c.choice);
        EXPECT_EQ(timesPlayed(LevelScreen::kSparkleSound), c.choice ? 1u : 0u);
        EXPECT_EQ(screen->isTouchEnabled(), c.choice == 0);
    }
}

// With no scene for the level yet, the level is set, the map logs it and takes touches again.
TEST_F(LevelScreenTest, LevelWithoutSceneStaysOnTheMap) {
    shelltest::LogCapture log;
    LevelScreen* screen = show<LevelScreenWithoutLevels>();
    ASSERT_NE(screen, nullptr);
    h.tap(kTeaParty);
    h.advance(1.6);
    EXPECT_EQ(Running_View, 5);
    EXPECT_TRUE(log.hasPart("\"Tea Party\" (Running_View 5) is not available"));
    EXPECT_EQ(transition(), nullptr);
    ASSERT_EQ(h.mainLayer(), screen);
    EXPECT_TRUE(screen->isTouchEnabled());
    h.tap(kHospital);
    EXPECT_EQ(screen->levelChoice(), 1);
}

TEST_F(LevelScreenTest, HomeButtonGoesStraightToTheMainScreen) {
    LevelScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    h.down(kHome);
    h.frame();
    EXPECT_EQ(methods().front(), "hideMore");
    EXPECT_EQ(timesPlayed(SceneFrame::kOtherButton), 1u);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(h.sceneName(), "MainScreen");
    EXPECT_TRUE(isMainScreen);
}

// The language button opens the popup once; it rests 2 s, so a tap soon after the popup has
// been closed again does nothing, and one after the rest opens it again.
TEST_F(LevelScreenTest, LanguageButtonTwiceWithinTwoSecondsOpensOnce) {
    LevelScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    h.advance(2.1);  // the back key is on from now
    h.native().clearCalls();
    h.tap(kLanguage);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(timesPlayed(SceneFrame::kOtherButton), 1u);
    auto* popup = dynamic_cast<LanguageSelection*>(screen->getChildByTag(LanguageSelection::kTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(language, popup);
    EXPECT_EQ(popup->getLocalZOrder(), LanguageSelection::kZOrder);
    EXPECT_EQ(popup->getPosition(), (eng::Vec2{0, 0}));
    EXPECT_EQ(popup->getScale(), 0.0f);
    EXPECT_EQ(methods().front(), "hideMore");
    // While the popup waits to grow, the map under it ignores touches.
    h.tap(kCleanDesk);
    EXPECT_EQ(screen->levelChoice(), 0);
    h.advance(0.3);
    EXPECT_EQ(popup->getScale(), 1.0f);

    h.native().clearCalls();
    h.back();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(screen->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(language, nullptr);
    EXPECT_EQ(methods(), std::vector<std::string>{"showMore"});
    EXPECT_EQ(h.sceneName(), "LevelScreen");

    h.tap(kLanguage);  // still within 2 s of the first tap
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(screen->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(timesPlayed(SceneFrame::kOtherButton), 1u);

    h.advance(1.7);
    h.tap(kLanguage);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_NE(screen->getChildByTag(LanguageSelection::kTag), nullptr);
}

TEST_F(LevelScreenTest, BackKeyComesOnAfterTwoSecondsAndFadesHome) {
    LevelScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    h.advance(1.9);
    h.back();
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(h.mainLayer(), screen);
    EXPECT_EQ(events(Kind::StopAll), 0u);

    h.advance(0.2);
    h.native().clearCalls();
    h.back();
    EXPECT_EQ(methods().front(), "hideMore");
    EXPECT_EQ(events(Kind::StopAll), 1u);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isKeypadEnabled());
    ASSERT_NE(transition(), nullptr);
    EXPECT_EQ(transition()->kind(), eng::Transition::Kind::RoundFade);
    h.advance(0.9);
    ASSERT_NE(transition(), nullptr);
    h.advance(0.2);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(h.sceneName(), "MainScreen");
}

// A level chosen just before the back key does not open after the way home has begun, even
// when its delay runs out while the fade home is still going on.
TEST_F(LevelScreenTest, BackKeyRightAfterChoosingALevelGoesHomeOnly) {
    eng::RefPtr<LevelScreenWithLevels> screen(show<LevelScreenWithLevels>());
    ASSERT_NE(screen, nullptr);
    h.advance(2.1);
    h.tap(kCleanDesk);
    h.advance(1.0);
    h.back();
    ASSERT_NE(transition(), nullptr);
    h.advance(3);
    EXPECT_EQ(h.sceneName(), "MainScreen");
    EXPECT_EQ(Running_View, 0);
    EXPECT_TRUE(screen->asked.empty());
}
