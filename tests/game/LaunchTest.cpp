#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/shell/AppController.h"
#include "game/shell/Globals.h"
#include "tests/game/ShellTestKit.h"

using shelltest::callsOf;
using shelltest::options;
using Kind = eng::RecordingAudioEngine::Event::Kind;

namespace {

// The values the launch leaves in the store, read back from the file, so each one must have
// been flushed.
void expectLaunchWrites(const eng::Harness& h) {
    eng::SettingsStore disk(h.store().path());
    EXPECT_FLOAT_EQ(disk.getFloat("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(disk.getBool("Ad_Gravity_Bottom"));
    for (int d = 1; d <= 8; ++d) {
        const eng::Vec2 p = shelltest::stickerDefault(d);
        EXPECT_EQ(disk.getFloat("objectX_" + std::to_string(d)), p.x) << d;
        EXPECT_EQ(disk.getFloat("objectY_" + std::to_string(d)), p.y) << d;
        EXPECT_EQ(disk.getInt("objectZ_" + std::to_string(d)), 5) << d;
    }
}

size_t countOf(const eng::RecordingAudioEngine& audio, Kind kind) {
    size_t n = 0;
    for (const auto& e : audio.events()) n += e.kind == kind;
    return n;
}

}  // namespace

TEST(Launch, WritesTheStoreAndRunsTheSplash) {
    eng::Harness h(options());
    ASSERT_TRUE(h.launch());
    expectLaunchWrites(h);
    EXPECT_EQ(h.sceneName(), "SplashScreen");
    EXPECT_EQ(My_ScreenSize, eng::Size(1024, 768));
    EXPECT_FLOAT_EQ(h.audio()->musicVolume(), 0.0f);
    EXPECT_DOUBLE_EQ(eng::Director::get().getAnimationInterval(), 1.0 / 60);
    for (int d = 1; d <= 8; ++d)
        EXPECT_EQ(StickerPos[static_cast<size_t>(d)], shelltest::stickerDefault(d));
    EXPECT_EQ(StickerPos[0], eng::Vec2(0, 0));
    EXPECT_EQ(StickerPos[9], eng::Vec2(0, 0));

    // The splash hides the host's "more" button and says the home screen is not showing.
    EXPECT_EQ(callsOf(h, "hideMore").size(), 1u);
    EXPECT_EQ(callsOf(h, "mainScreenFalse").size(), 1u);
    // The language is reported during the launch, before the splash is built.
    std::vector<std::string> order;
    for (const auto& c : h.native().calls()) order.push_back(c.method);
    EXPECT_EQ(order, (std::vector<std::string>{"call_multilang", "hideMore", "mainScreenFalse"}));
    eng::Layer* splash = h.mainLayer();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isTouchEnabled());
    bool logoCentred = false;
    for (auto& c : splash->getChildren())
        if (dynamic_cast<eng::Sprite*>(c.get()) && c->getPosition() == eng::Vec2(512, 384)) logoCentred = true;
    EXPECT_TRUE(logoCentred);
}

TEST(Launch, SplashGivesWayToTheMainScreenAfterOneAndAHalfSeconds) {
    eng::Harness h(options());
    ASSERT_TRUE(h.launch());
    h.advance(1.4);
    EXPECT_EQ(h.sceneName(), "SplashScreen");
    h.tap({512, 384});  // touches on the splash do nothing
    EXPECT_EQ(h.sceneName(), "SplashScreen");
    h.advance(0.1);
    EXPECT_EQ(h.sceneName(), "MainScreen");
    EXPECT_FALSE(eng::Director::get().isInTransition());  // replaced directly
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(h.audio()->currentMusic(), "MAIN SCREEN.mp3");
}

// Stickers moved in an earlier run go back to their defaults, with drawing order 5.
TEST(Launch, StickerLayoutIsResetOnEveryLaunch) {
    eng::Harness h(options({1024, 768}, "en", {{"objectX_3", "5.5"}, {"objectY_3", "7.25"}, {"objectZ_3", "9"}}));
    ASSERT_TRUE(h.launch());
    EXPECT_EQ(h.store().getFloat("objectX_3"), 92.737175f);
    EXPECT_EQ(h.store().getFloat("objectY_3"), 283.039886f);
    EXPECT_EQ(h.store().getInt("objectZ_3"), 5);
}

TEST(Launch, LanguageAndProgress) {
    struct Case {
        const char* name;
        std::string device;
        std::vector<std::pair<std::string, std::string>> store;
        int languageID;
        int percentage;
        int progressFill;
    } cases[] = {
        // a language chosen in the app wins, and the bar starts empty
        {"chosen", "de", {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "19"}, {"progress_fill", "42"}}, 19, 0, 0},
        // otherwise the device language, and the stored progress comes back
        {"device", "hr", {{"progress_fill", "42"}}, 22, 42, 42},
        {"device lv", "lv", {{"IsLocalAppLanguage", "false"}, {"MyMultiLanguageID", "19"}}, 31, 0, 0},
        {"first launch, unknown code", "xyz", {}, 13, 0, 0},
        {"empty code", "", {}, 13, 0, 0},
        // a damaged store: a language index off the table falls back to the device's
        {"bad index", "th", {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "99"}}, 49, 0, 0},
        {"negative index", "fr", {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "-1"}}, 19, 0, 0},
        // and progress outside 0..100 is brought back into it
        {"progress too high", "en", {{"progress_fill", "250"}}, 13, 100, 250},
        {"progress negative", "en", {{"progress_fill", "-7"}}, 13, 0, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Harness h(options({1024, 768}, c.device, c.store));
        ASSERT_TRUE(h.launch());
        EXPECT_EQ(LanguageID, c.languageID);
        EXPECT_EQ(percentage, c.percentage);
        EXPECT_EQ(eng::SettingsStore(h.store().path()).getInt("progress_fill"), c.progressFill);
        auto told = callsOf(h, "call_multilang");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].classPath, "com/korvell/pemblewick/Pemblewick");
        EXPECT_EQ(told[0].signature, "(Ljava/lang/String;)V");
        ASSERT_EQ(told[0].args.size(), 1u);
        EXPECT_EQ(std::get<std::string>(told[0].args[0]), std::to_string(c.languageID));
    }
}

TEST(Launch, RestartKeepsTheChosenLanguageAndEmptiesTheBar) {
    eng::Harness h(options({1024, 768}, "de", {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "19"}}));
    ASSERT_TRUE(h.launch());
    h.advance(2);
    percentage = 60;
    h.store().setInt("progress_fill", 60);
    Running_View = 4;
    ASSERT_TRUE(h.restart());
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(percentage, 0);
    EXPECT_EQ(h.store().getInt("progress_fill"), 0);
    EXPECT_EQ(Running_View, 0);  // a new process starts with fresh globals
    EXPECT_EQ(h.sceneName(), "SplashScreen");
}

TEST(Launch, BackgroundAndForegroundPauseAndResumeTheAudio) {
    eng::Harness h(options());
    ASSERT_TRUE(h.launch());
    h.advance(2.5);
    auto& audio = *h.audio();
    const uint32_t loop = audio.playEffect("Shower.mp3", true);
    ASSERT_NE(loop, 0u);
    const double before = h.time();

    h.background();
    EXPECT_FALSE(eng::Director::get().isAnimating());
    EXPECT_EQ(countOf(audio, Kind::PauseMusic), 1u);
    EXPECT_EQ(countOf(audio, Kind::PauseAll), 1u);
    h.advance(1);
    EXPECT_EQ(h.time(), before);  // nothing moves while drawing is stopped

    h.foreground();
    EXPECT_TRUE(eng::Director::get().isAnimating());
    EXPECT_EQ(countOf(audio, Kind::ResumeMusic), 1u);
    EXPECT_EQ(countOf(audio, Kind::ResumeAll), 1u);
    h.frame();
    EXPECT_GT(h.time(), before);
    // Nothing was stopped: the music and the loop go on where they were.
    EXPECT_EQ(audio.currentMusic(), "MAIN SCREEN.mp3");
    EXPECT_EQ(countOf(audio, Kind::StopAll), 0u);
    EXPECT_EQ(countOf(audio, Kind::StopMusic), 1u);  // only the main screen's own restart
    // The store and the globals are untouched by either notification.
    EXPECT_TRUE(isMainScreen);
}
