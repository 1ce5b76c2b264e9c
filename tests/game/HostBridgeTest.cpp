/*
 * Checks the game's outbound calls to its host, and how global variables read as text by name.
 * Each test launches its own harness, whose recording host keeps the calls made. One table of
 * expected calls drives two tests: one compares every field of each call, the other repeats the
 * calls once the host's methods are gone. The multi-touch test runs probe layers in successive
 * scenes and compares the finger ids they collect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/shell/GlobalsText.h"
#include "game/shell/demoClass.h"
#include "tests/game/ShellTestKit.h"

namespace {

// One row of the table: a deferred call and the exact record it must leave. Building a row calls
// nothing; the host is reached when `call` is invoked, so a harness must be running by then.
struct Expected {
    const char* what;
    std::function<void()> call;
    std::string classPath, method, signature;
    std::vector<eng::NativeValue> args;
};

const std::string kActivity = "com/korvell/pemblewick/Pemblewick";
// A JNI descriptor: no arguments, returns an object of the class in kActivity. The class path is
// spelled out in both strings, so they must change together.
const std::string kReturnsActivity = "()Lcom/korvell/pemblewick/Pemblewick;";

// Arguments are listed as the host receives them, not as the game passes them: language 54 goes in
// as an int and is expected as the string "54".
std::vector<Expected> outbound() {
    return {
        {"show more", [] { demoClass::VEXOPromotion_ShowMoreButton(); }, kActivity, "showMore", kReturnsActivity, {}},
        {"hide more", [] { demoClass::VEXOPromotion_HideMoreButton(); }, kActivity, "hideMore", kReturnsActivity, {}},
        {"home shown", [] { demoClass::VEXOPromotion_ShowHomeScreenPopup(true); }, kActivity, "mainScreenTrue", kReturnsActivity, {}},
        {"home hidden", [] { demoClass::VEXOPromotion_ShowHomeScreenPopup(false); }, kActivity, "mainScreenFalse", kReturnsActivity, {}},
        {"language", [] { demoClass::My_LanguageCodeIs(54); }, kActivity, "call_multilang", "(Ljava/lang/String;)V", {std::string("54")}},
        {"multi-touch on", [] { demoClass::setMultiTouchOn(true); }, "com/korvell/engine/EngineSurfaceView", "multitouchon", "()V", {}},
        {"multi-touch off", [] { demoClass::setMultiTouchOn(false); }, "com/korvell/engine/EngineSurfaceView", "multitouchoff", "()V", {}},
        {"full-screen ad", [] { demoClass::ShowFullScreenAd(); }, "com/korvell/engine/EngineActivity", "showInterstitialAd", "()V", {}},
        {"share", [] { demoClass::Open_Share_Sheet(); }, "com/korvell/pemblewick/HostBridge", "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {std::string("Image_Save.png")}},
        {"gallery", [] { demoClass::saveToGallry("Image_Save3.png"); }, "com/korvell/pemblewick/HostBridge", "SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("Image_Save3.png")}},
        {"quit decision", [] { demoClass::getInstance(); }, kActivity, "getInstance", kReturnsActivity, {}},
    };
}

// Records which fingers reach it; with `switchOn` it asks the host for multi-touch at build,
// as the dress-up scenes do.
class FingerProbe : public eng::Layer {
public:
    explicit FingerProbe(bool switchOn) {
        setTouchEnabled(true);
        // The request goes out during construction, before runProbe has put the probe's scene in
        // place.
        if (switchOn) demoClass::setMultiTouchOn(true);
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        for (eng::Touch* t : touches) fingers.insert(t->getId());
    }
    // Ids are kept across touches, and a repeated id counts once, so the size is the number of
    // distinct fingers seen.
    std::set<int> fingers;
};

// Returns once the probe's scene is running. The returned reference keeps the probe alive, so its
// fingers can still be read after another scene replaces it.
eng::RefPtr<FingerProbe> runProbe(eng::Harness& h, bool switchOn) {
    auto probe = eng::make<FingerProbe>(switchOn);
    auto scene = eng::Scene::create();
    scene->addChild(probe.get());
    eng::Director::get().replaceScene(scene.get());
    h.frame();
    return probe;
}

// Both fingers are down before the frame runs, so they overlap; both are lifted again so that the
// next probe starts with none held.
void twoFingers(eng::Harness& h) {
    h.down({300, 300}, 0);
    h.down({600, 300}, 1);
    h.frame();
    h.up({300, 300}, 0);
    h.up({600, 300}, 1);
    h.frame();
}

}  // namespace

// Every outbound operation calls exactly one host method, by class path, name and signature,
// and the recording host answers each of them.
TEST(HostBridge, OutboundOperationsReachTheirHostMethods) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    for (const Expected& e : outbound()) {
        SCOPED_TRACE(e.what);
        h.native().clearCalls();
        // Drops the calls of launch and of the previous row, so the count of one and calls()[0]
        // below belong to this row.
        e.call();
        // Must be an ASSERT: it leaves the test before calls()[0] would index an empty list.
        ASSERT_EQ(h.native().calls().size(), 1u);
        const auto& c = h.native().calls()[0];
        EXPECT_EQ(c.classPath, e.classPath);
        EXPECT_EQ(c.method, e.method);
        EXPECT_EQ(c.signature, e.signature);
        EXPECT_EQ(c.args, e.args);
        EXPECT_TRUE(c.handled);
    }
}

// Without a host the operations do nothing and the game goes on.
TEST(HostBridge, MissingHostMethodsDoNothing) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    // Takes away the host's methods, while calls are still recorded, now with `handled` false. The
    // next line empties the record itself.
    h.native().clear();
    h.native().clearCalls();
    for (const Expected& e : outbound()) e.call();
    EXPECT_EQ(h.native().calls().size(), outbound().size());
    for (const auto& c : h.native().calls()) EXPECT_FALSE(c.handled) << c.method;
    h.advance(2);
    EXPECT_EQ(h.sceneName(), "MainScreen");
}

// Before the request only one finger gets through; once a scene has asked for multi-touch,
// every later scene gets all fingers, because nothing switches it off again.
TEST(HostBridge, MultiTouchStaysOnAfterTheSceneThatAskedIsLeft) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    h.advance(1.6);
    auto before = runProbe(h, false);
    twoFingers(h);
    EXPECT_EQ(before->fingers.size(), 1u);

    auto dressUp = runProbe(h, true);
    EXPECT_EQ(shelltest::callsOf(h, "multitouchon").size(), 1u);
    auto after = runProbe(h, false);  // the asking scene is gone
    // Makes sure the touches below go to the last probe's scene.
    ASSERT_EQ(h.runningScene(), after->getParent());
    twoFingers(h);
    EXPECT_EQ(after->fingers, (std::set<int>{0, 1}));
    EXPECT_TRUE(shelltest::callsOf(h, "multitouchoff").empty());
}

TEST(HostBridge, RecordingHostLogsOneLinePerCall) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    // Capturing starts after launch, so the single line expected below is the one from this call.
    shelltest::LogCapture log;
    demoClass::saveToGallry("Image_Save1.png");
    EXPECT_TRUE(log.has("host: com/korvell/pemblewick/HostBridge.SaveImageToGallery(\"Image_Save1.png\")"));
    EXPECT_EQ(log.lines().size(), 1u);
}

// An unknown name, an index of 20 or -1, and a missing or empty index all give no value, which
// differs from a text such as "none".
TEST(GlobalsText, NamesReadAsText) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    Reward_On = true;
    ScalePixels = 90;
    struct Case {
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {"Running_View", "0"},       {"LanguageID", "13"},      {"Reward_On", "true"},
        {"Share_On", "false"},       {"ScalePixels", "90"},     {"My_ScreenSize", "1024x768"},
        {"effects", "1"},            {"StickerPos[1]", "183.52881,618.51807"}, {"StickerPos[0]", "0,0"},
        {"language1", "none"},       {"StickerPos[20]", std::nullopt},         {"StickerPos[-1]", std::nullopt},
        {"StickerPos[1", std::nullopt}, {"StickerPos[]", std::nullopt},        {"no_such_global", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(h.global(c.name), c.text) << c.name;
    // Globals outlive the harness, so the flag is put back for later tests.
    Reward_On = false;
}
