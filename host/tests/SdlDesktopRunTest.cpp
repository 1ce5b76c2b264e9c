#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/shell/HostClasses.h"
#include "host/CommandLine.h"
#include "host/desktop/DesktopRun.h"
#include "host/tests/ProbeGame.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The probe game, playing a script of window events into the running window from its own
// timers (the events arrive at the window's next poll, as a user's would), and handing the
// back key to the host as the title screen does.
class ScriptedLayer : public probe::ProbeLayer {
public:
    using probe::ProbeLayer::ProbeLayer;
    void onKeyBackClicked() override {
        mark("K");
        eng::Director::get().native().call(host::kActivity, "getInstance", host::kReturnsActivity, {});
    }
};

class ScriptedApp : public eng::Application {
public:
    using Step = std::pair<double, std::function<void()>>;
    ScriptedApp(std::shared_ptr<std::string> log, std::vector<Step> steps)
        : log_(std::move(log)), steps_(std::move(steps)) {}
    bool applicationDidFinishLaunching() override {
        auto scene = eng::Scene::create();
        auto layer = eng::make<ScriptedLayer>(log_);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        for (size_t i = 0; i < steps_.size(); ++i)
            layer->scheduleOnce(
                "step" + std::to_string(i), [fn = steps_[i].second](float) { fn(); }, steps_[i].first);
        scene->addChild(layer.get());
        eng::Director::get().runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::shared_ptr<std::string> log_;
    std::vector<Step> steps_;
};

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void pushKey(SDL_Keycode sym) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
}

void pushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// The window loop itself, on SDL's dummy driver: a resize, clicks on a bar and on the picture,
// F12, and the back key that the game hands to the host, which closes the window.
TEST(DesktopRun, ResizedClickedShotAndClosedByTheBackKeyAtTheRoot) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempDir tmp("pw-desktop-run");
    ASSERT_TRUE(tmp.ok());
    pwhost::CommandLine cl;
    cl.assetsDir = PW_ASSETS;
    cl.dataDir = (tmp.path() / "data").string();
    cl.seed = 1;
    cl.language = "en";

    auto log = std::make_shared<std::string>();
    const std::vector<ScriptedApp::Step> steps = {
        // Launched at 1024 x 768, made square: bars of 128 pixels above and below.
        {0.05, [] { SDL_SetWindowSize(theWindow(), 1024, 1024); }},
        {0.15, [] { pushClick(512, 60); }},    // the bar above: nothing
        {0.25, [] { pushClick(512, 512); }},   // the picture's centre
        {0.35, [] { pushClick(256, 1000); }},  // the bar below: nothing
        {0.45, [] { pushKey(SDLK_F12); }},
        {0.55, [] { pushKey(SDLK_ESCAPE); }},
        // Only if the back key did not close the window.
        {3.0,
         [log] {
             *log += "still open;";
             SDL_Event q{};
             q.type = SDL_QUIT;
             SDL_PushEvent(&q);
         }},
    };
    eng::GameHooks hooks = probe::hooks(log);
    hooks.createApp = [log, steps] {
        return std::unique_ptr<eng::Application>(std::make_unique<ScriptedApp>(log, steps));
    };

    EXPECT_EQ(pwhost::runDesktop(cl, hooks), 0);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");

    // One tap reached the game, at the design centre; the presses on the bars none.
    std::vector<std::string> touches;
    for (size_t at = 0; (at = log->find_first_of("BME", at)) != std::string::npos; ++at)
        touches.push_back(log->substr(at, log->find('@', at) - at));
    EXPECT_EQ(touches, (std::vector<std::string>{"B0:512.00,384.00", "E0:512.00,384.00"})) << *log;
    EXPECT_NE(log->find("K@"), std::string::npos) << *log;
    EXPECT_EQ(log->find("still open"), std::string::npos) << *log;

    // The screenshot: in the data folder, at the launch size.
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(cl.dataDir))
        if (e.path().filename().string().rfind("screenshot-", 0) == 0) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    eng::Image shot;
    ASSERT_TRUE(eng::loadPng(shots[0].string(), shot));
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
}

}  // namespace
