#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LanguageSelection.h"
#include "game/shell/Globals.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "tests/game/ShellTestKit.h"
#include "tests/support/TempDir.h"

namespace {

// The popup's pictures at known sizes, and a localisation file whose French entry differs.
class PopupAssets {
public:
    PopupAssets() {
        EXPECT_TRUE(tmp_.ok());
        picture(LanguageSelection::kBackgroundPicture, 1024, 768);
        picture(LanguageSelection::kBoxPicture, 600, 400);
        picture(LanguageSelection::kClosePicture, 80, 80);
        // 120 x 90 on screen at the buttons' scale 0.6: well apart from each other.
        for (int tag = 0; tag <= 10; ++tag) picture(LanguageSelection::languagePicture(tag), 200, 150);

        std::ofstream f(tmp_.path() / kMultiLanguageFile);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Hospital</key><array>";
        for (int i = 0; i < 55; ++i) f << "<string>" << (i == 19 ? "Hôpital" : "Hospital") << "</string>";
        f << "</array></dict></plist>\n";
    }
    std::string dir() const { return tmp_.path().string(); }

private:
    void picture(const std::string& name, int w, int h) {
        EXPECT_TRUE(shelltest::writePicture(tmp_.path(), name, w, h, 0xFF8080C0u)) << name;
    }
    testsupport::TempDir tmp_{"pw_lang_popup"};
};

eng::HarnessOptions popupOptions(const std::string& assets, eng::Size window = {1024, 768}) {
    eng::HarnessOptions o = shelltest::options(window, "de");
    o.assetsDir = assets;
    return o;
}

using shelltest::methods;
using shelltest::timesPlayed;

// Language buttons as the child sees them: tag, the index it sets, its place.
struct Button { int tag; int32_t index; eng::Vec2 place; };
const Button kButtons[] = {
    {0, 54, {269, 594}}, {1, 19, {440, 594}}, {2, 10, {605, 594}}, {3, 15, {765, 594}},
    {4, 41, {269, 393}}, {5, 29, {440, 393}}, {6, 26, {605, 393}}, {7, 34, {765, 393}},
    {8, 2, {269, 201}},  {9, 21, {440, 201}}, {10, 13, {605, 201}},
};
constexpr eng::Vec2 kClose{880, 691};
constexpr eng::Vec2 kFrench{440, 594};
constexpr eng::Vec2 kBareBackground{100, 100};
// The main screen's layer ends its pan at (0, -768); the popup goes where it shows.
constexpr eng::Vec2 kOverMainScreen{0, 768};

// The first node with `tag` inside the popup (the screen under it has tagged buttons too).
eng::Node* inPopup(eng::Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (auto& c : node->getChildren())
        if (eng::Node* found = inPopup(c.get(), tag)) return found;
    return nullptr;
}

struct LanguagePopupTest : ::testing::Test {
    PopupAssets assets;
    eng::Harness h{popupOptions(assets.dir())};

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        // Past the splash, the main screen's pan and its own delayed host calls and touch switch.
        h.advance(4.6);
        ASSERT_EQ(h.sceneName(), "MainScreen");
    }
    // Opens the popup over the main screen, as its languages button does, and lets it grow.
    LanguageSelection* openOnMain() {
        isMultiLanguagePopupOpen = true;
        LanguageSelection* popup = LanguageSelection::openOn(h.mainLayer(), kOverMainScreen, language1);
        h.advance(0.35);
        return popup;
    }
    // A stand-in for the level screen: a plain screen that is not the main screen.
    eng::Layer* showLevelStandIn() {
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::RefPtr<eng::Layer> layer = eng::Layer::create();
        scene->addChild(layer.get());
        eng::Director::get().replaceScene(scene.get());
        h.frame();
        isMainScreen = false;
        return layer.get();
    }
};

}  // namespace

TEST_F(LanguagePopupTest, OpensOverTheScreenAndGrows) {
    h.native().clearCalls();
    LanguageSelection* popup = LanguageSelection::openOn(h.mainLayer(), kOverMainScreen, language1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(language1, popup);
    EXPECT_EQ(popup->getParent(), h.mainLayer());
    EXPECT_EQ(popup->getTag(), 2373);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_EQ(methods(h), (std::vector<std::string>{"hideMore", "mainScreenFalse"}));

    // Hidden at scale 0 while it waits; a tap on a language then chooses nothing.
    EXPECT_EQ(popup->getScale(), 0.0f);
    h.advance(0.1);
    h.tap(kFrench);
    EXPECT_EQ(LanguageID, 10);
    h.advance(0.12);
    EXPECT_EQ(popup->getScale(), 0.0f);
    h.advance(0.1);
    EXPECT_EQ(popup->getScaleX(), 1.0f);
    EXPECT_EQ(popup->getScaleY(), 1.0f);

    // The background button, widened, carries the box at its centre, turned on its side.
    auto* background = dynamic_cast<eng::MenuItemImage*>(inPopup(popup, LanguageSelection::kBackgroundTag));
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1.0f);
    EXPECT_EQ(background->convertToWorldSpace({512, 384}), (eng::Vec2{512, 384}));
    const auto boxes = h.spritesShowing(LanguageSelection::kBoxPicture);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getParent(), background);
    EXPECT_EQ(boxes[0]->getRotation(), 90.0f);
    EXPECT_EQ(boxes[0]->getPosition(), (eng::Vec2{512, 384}));

    auto* closeButton = inPopup(popup, LanguageSelection::kCloseTag);
    ASSERT_NE(closeButton, nullptr);
    EXPECT_EQ(closeButton->getParent()->getLocalZOrder(), 10);
    for (const Button& b : kButtons) {
        auto* button = dynamic_cast<eng::MenuItemImage*>(inPopup(popup, b.tag));
        ASSERT_NE(button, nullptr) << b.tag;
        EXPECT_EQ(button->getNormalImage()->getFileName(), LanguageSelection::languagePicture(b.tag));
    }
}

// Every language button, tapped at its place, sets its own language and stores the choice;
// the main screen is built again each time.
TEST_F(LanguagePopupTest, EachLanguageButtonSetsItsLanguage) {
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.tag);
        ASSERT_NE(openOnMain(), nullptr);
        h.native().clearCalls();
        h.tap(b.place);
        EXPECT_EQ(LanguageID, b.index);
        EXPECT_EQ(h.store().getInt("MyMultiLanguageID"), b.index);
        const auto reported = shelltest::callsOf(h, "call_multilang");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].args, std::vector<eng::NativeValue>{std::to_string(b.index)});
        h.advance(0.3);
        ASSERT_EQ(h.sceneName(), "MainScreen");
        EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), nullptr);
        EXPECT_EQ(language1, nullptr);
        h.advance(4.6);  // the new main screen's pan
    }
}

// French on a German device: stored at once, the main screen follows 0.2 s later, and the
// choice outlives a restart.
TEST_F(LanguagePopupTest, ChoosingFrenchOnAGermanDevice) {
    ASSERT_EQ(LanguageID, 10);
    LanguageSelection* popup = openOnMain();
    ASSERT_NE(popup, nullptr);
    h.native().clearCalls();
    h.audio()->clear();
    h.tap(kFrench);

    EXPECT_EQ(LanguageID, 19);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(h.store().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(h.store().getInt("MyMultiLanguageID"), 19);
    EXPECT_EQ(methods(h), std::vector<std::string>{"call_multilang"});
    EXPECT_EQ(timesPlayed(h, shelltest::kButtonSound), 1u);
    EXPECT_EQ(popup->getPosition(), LanguageSelection::kOutOfSight);

    // The popup is out of reach: another language tapped meanwhile changes nothing.
    h.tap({605, 594});
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(shelltest::callsOf(h, "call_multilang").size(), 1u);

    // The delay counts from the frame of the choice: three frames so far, six more make
    // 0.15 s, and the old main screen is still there...
    h.advance(0.1);
    EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), popup);
    // ...and a fresh one, in French, right after.
    h.advance(0.05);
    ASSERT_EQ(h.sceneName(), "MainScreen");
    EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(language1, nullptr);
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Hôpital");

    ASSERT_TRUE(h.restart());
    EXPECT_EQ(LanguageID, 19);
    const auto reported = shelltest::callsOf(h, "call_multilang");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].args, std::vector<eng::NativeValue>{std::string("19")});
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Hôpital");
    EXPECT_EQ(LanguageID, 19);
}

// Closed over the main screen, the host hears that the home screen shows again.
TEST_F(LanguagePopupTest, CloseOverTheMainScreen) {
    ASSERT_NE(openOnMain(), nullptr);
    h.native().clearCalls();
    h.audio()->clear();
    h.tap(kClose);
    EXPECT_EQ(methods(h), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(timesPlayed(h, shelltest::kButtonSound), 1u);
    EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(language1, nullptr);
    EXPECT_FALSE(h.store().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(LanguageID, 10);
    // Closing is not choosing: no scene change follows.
    h.advance(0.5);
    EXPECT_EQ(h.sceneName(), "MainScreen");
}

// Closed over the level screen, it does not claim the home screen shows.
TEST_F(LanguagePopupTest, CloseOverTheLevelScreen) {
    eng::Layer* levelStandIn = showLevelStandIn();
    isMultiLanguagePopupOpen = true;
    ASSERT_NE(LanguageSelection::openOn(levelStandIn, {0, 0}, language), nullptr);
    ASSERT_NE(language, nullptr);
    h.advance(0.35);
    h.native().clearCalls();
    h.tap(kClose);
    EXPECT_EQ(methods(h), std::vector<std::string>{"showMore"});
    EXPECT_FALSE(isMainScreen);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(language, nullptr);
    EXPECT_EQ(levelStandIn->getChildByTag(LanguageSelection::kTag), nullptr);
}

// Whichever screen it was opened from, a choice leads to the main screen.
TEST_F(LanguagePopupTest, ChoiceOverTheLevelScreenOpensTheMainScreen) {
    eng::Layer* levelStandIn = showLevelStandIn();
    ASSERT_NE(LanguageSelection::openOn(levelStandIn, {0, 0}, language), nullptr);
    h.advance(0.35);
    h.tap(kButtons[5].place);  // Korean
    EXPECT_EQ(LanguageID, 29);
    h.advance(0.2);
    EXPECT_EQ(h.sceneName(), "MainScreen");
    EXPECT_EQ(language, nullptr);
}

// The background takes the touches that reach it: neither the popup nor the screen under it
// reacts.
TEST_F(LanguagePopupTest, BackgroundTouchesDoNothing) {
    auto* main = dynamic_cast<SceneFrame*>(h.mainLayer());
    ASSERT_NE(main, nullptr);
    const eng::Vec2 before = main->touchPoint();
    ASSERT_NE(before, kBareBackground);
    LanguageSelection* popup = openOnMain();
    ASSERT_NE(popup, nullptr);
    h.native().clearCalls();
    h.audio()->clear();

    h.tap(kBareBackground);
    EXPECT_EQ(main->touchPoint(), before);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), popup);
    EXPECT_TRUE(h.native().calls().empty());
    EXPECT_TRUE(h.audio()->played().empty());

    // Without the popup the same tap reaches the screen.
    h.tap(kClose);
    h.tap(kBareBackground);
    // The screen keeps its touch point in its own (panned) space.
    EXPECT_EQ(main->touchPoint(), main->convertToNodeSpace(kBareBackground));
}

// Odd calls are logged and change nothing.
TEST_F(LanguagePopupTest, OddCallsAreLoggedAndHarmless) {
    shelltest::LogCapture log;
    isMultiLanguagePopupOpen = true;
    eng::WeakPtr<eng::Layer> slot;
    EXPECT_EQ(LanguageSelection::openOn(nullptr, {0, 0}, slot), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(log.hasPart("language popup: no screen"));

    LanguageSelection* popup = openOnMain();
    ASSERT_NE(popup, nullptr);
    h.native().clearCalls();
    popup->Button_TouchMethod(nullptr);
    eng::RefPtr<eng::Node> stray = eng::Node::create();
    stray->setTag(77);
    popup->Button_TouchMethod(stray.get());
    EXPECT_TRUE(log.hasPart("no button has tag 77"));
    EXPECT_TRUE(log.hasPart("without a button"));
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_TRUE(h.native().calls().empty());
    EXPECT_EQ(h.mainLayer()->getChildByTag(LanguageSelection::kTag), popup);
}

// With the game's own asset pack: nothing the popup shows is missing and its buttons are
// where the child taps.
TEST(LanguagePopupShippedAssets, BuildsAndChoosesWithThePack) {
    eng::Harness h(shelltest::options({1024, 768}, "de"));
    ASSERT_TRUE(h.launch());
    h.advance(4.6);
    eng::log::clearMissingAssets();
    ASSERT_NE(LanguageSelection::openOn(h.mainLayer(), kOverMainScreen, language1), nullptr);
    h.advance(0.35);
    for (const std::string& name : eng::log::missingAssets()) ADD_FAILURE() << "missing " << name;
    h.tap(kFrench);
    EXPECT_EQ(LanguageID, 19);
    h.advance(0.2);
    EXPECT_EQ(h.sceneName(), "MainScreen");
    EXPECT_EQ(language1, nullptr);
}

// On the small screen classes the close and language buttons are stretched vertically.
TEST(LanguagePopupScale, ButtonsFollowTheScreenClass) {
    struct Case { const char* what; eng::Size window; eng::Vec2 close, language; };
    const Case cases[] = {
        {"plain", {1024, 768}, {1, 1}, {0.6f, 0.6f}},
        {"small classic", {960, 640}, {1, 1.1f}, {0.6f, 0.66f}},
        {"tall narrow", {1136, 640}, {1, 1.2f}, {0.6f, 0.72f}},
    };
    PopupAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Harness h(popupOptions(assets.dir(), c.window));
        ASSERT_TRUE(h.launch());
        eng::RefPtr<LanguageSelection> popup = LanguageSelection::create();
        ASSERT_TRUE(popup);
        // Each button sits in its own menu, a direct child of the popup.
        eng::Node* closeButton = nullptr;
        int languageButtons = 0;
        for (const auto& child : popup->getChildren())
            if (eng::Node* n = child->getChildByTag(LanguageSelection::kCloseTag)) closeButton = n;
        ASSERT_NE(closeButton, nullptr);
        EXPECT_FLOAT_EQ(closeButton->getScaleX(), c.close.x);
        EXPECT_FLOAT_EQ(closeButton->getScaleY(), c.close.y);
        for (const auto& child : popup->getChildren())
            for (const Button& b : kButtons)
                if (eng::Node* n = child->getChildByTag(b.tag)) {
                    ++languageButtons;
                    EXPECT_FLOAT_EQ(n->getScaleX(), c.language.x) << b.tag;
                    EXPECT_FLOAT_EQ(n->getScaleY(), c.language.y) << b.tag;
                }
        EXPECT_EQ(languageButtons, 11);
    }
}
