#include "host/desktop/DesktopRun.h"

#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/FrameScale.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/testing/SessionRecorder.h"
#include "host/desktop/DesktopHostBridge.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/FrameStepper.h"
#include "host/desktop/GameSession.h"
#include "host/desktop/PointerMapper.h"
#include "host/desktop/PointerRouting.h"
#include "host/desktop/Screenshot.h"
#include "host/desktop/SdlAudioEngine.h"
#include "host/desktop/StepBudget.h"
#include "host/desktop/UserPaths.h"
#include "host/desktop/WindowEvents.h"
#include "host/ReplayHint.h"
#include "host/StartChecks.h"

namespace pwhost {

namespace {

// SDL's lifetime: everything SDL made must be gone before this goes.
struct SdlSystem {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ~SdlSystem() { SDL_Quit(); }
};

std::string chooseDataDir(const CommandLine& cl) {
    if (!cl.dataDir.empty()) return cl.dataDir;
    if (!cl.recordFile.empty()) {
        // A replay starts from an empty store, so a recorded session must start from one too.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pemblewick-session-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            eng::log::info(std::string("recording: the session keeps its files in ") + made);
            return made;
        }
    }
    return user_paths::dataDirectory([](const char* n) { return getenv(n); });
}

// A folder nothing is kept in: the game still has somewhere to write while it runs.
std::string throwawayDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pemblewick-unsaved-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) return made;
    return "";
}

// Drivers that draw into memory only would run the game unseen.
bool showsWindows(const char* driver) {
    const std::string d = driver ? driver : "";
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

void noWindow(const std::string& why) {
    std::fprintf(stderr, "pemblewick: no window can be opened (%s)\n", why.c_str());
}

}  // namespace

int runDesktop(const CommandLine& cl, eng::GameHooks hooks) {
    // A touch screen's fingers come as fingers only; SDL would also fake a mouse from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlSystem sdl;
    if (!sdl.ok) {
        noWindow(SDL_GetError());
        return 1;
    }
    // A driver that draws off the screen is refused only when SDL fell back on it: one asked
    // for by name (SDL_VIDEODRIVER, as the offscreen smoke test does) is what was wanted.
    const char* askedDriver = getenv("SDL_VIDEODRIVER");
    const bool driverAskedFor = askedDriver && SDL_GetCurrentVideoDriver() &&
                                SDL_strcasecmp(askedDriver, SDL_GetCurrentVideoDriver()) == 0;
    if (!driverAskedFor && !showsWindows(SDL_GetCurrentVideoDriver())) {
        const char* display = getenv("DISPLAY");
        const char* wayland = getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) noWindow("no display: DISPLAY and WAYLAND_DISPLAY are unset");
        else noWindow(std::string("the video driver '") + SDL_GetCurrentVideoDriver() + "' draws off the screen");
        return 1;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        noWindow("no screen");
        return 1;
    }
    const eng::Size size = cl.window.value_or(eng::Size(1024, 768));
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (cl.window) {
        SDL_Rect screen{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(0, &screen) != 0) screen = SDL_Rect{0, 0, 0, 0};
        const std::string problem = start_checks::windowSizeProblem(size, screen.w, screen.h);
        if (!problem.empty()) {
            std::fprintf(stderr, "pemblewick: bad --window %dx%d: %s\n", w, h, problem.c_str());
            return 2;
        }
    }

    SessionOptions so;
    so.window = size;
    so.language = cl.language.value_or(user_paths::language([](const char* n) { return getenv(n); }));
    // 32 bits are plenty for a play session, and stay exact in a scenario file.
    so.seed = cl.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    so.assetsDir = cl.assetsDir;
    so.dataDir = chooseDataDir(cl);
    // Screenshots are kept only in a data folder that keeps things: never in the scratch one.
    std::string shotFolder = so.dataDir, noShotFolder;
    if (const std::string problem = start_checks::dataDirProblem(so.dataDir); !problem.empty()) {
        shotFolder.clear();
        noShotFolder = problem;
        const std::string scratch = throwawayDataDir();
        eng::log::warn("data: " + problem + "; playing on without saving" +
                       (scratch.empty() ? std::string() : " (this session's files go to " + scratch + ")"));
        so.dataDir = scratch;
        if (so.dataDir.empty()) return 1;
    }

    DesktopHostBridge bridge(so.dataDir);
    hooks.registerHost = [&bridge](eng::NativeBridge& b) { bridge.install(b); };
    so.hooks = std::move(hooks);
    so.makeAudio = [] { return std::make_unique<SdlAudioEngine>(eng::Director::get().files()); };

    GameSession session(so);
    if (!session.launch()) {
        eng::log::error("window: the game did not launch");
        return 1;
    }
    // The game set its design size at launch; every frame is composed at it. The frame keeps
    // what it showed, so each new one is drawn and uploaded only where it changed.
    eng::Surface frame(eng::Director::get().framePixelsWide(), eng::Director::get().framePixelsHigh());
    eng::DamageTracker damage;
    DesktopWindow window;
    if (!window.open(w, h, frame.width(), frame.height(), bridge.title())) return 1;
    const WindowFit opened = window.fit();
    eng::log::info("window: " + std::to_string(w) + "x" + std::to_string(h) + " (" +
                   std::to_string(opened.picture().width) + "x" + std::to_string(opened.picture().height) +
                   " pixels), language " + so.language + ", seed " + std::to_string(so.seed) + ", data in " + so.dataDir);

    std::optional<eng::SessionRecorder> recorder;
    if (!cl.recordFile.empty()) {
        recorder.emplace(eng::SessionRecorder::Setup{size, so.language, so.seed,
                                                     replayCommand(cl.binaryPath, cl.assetsDir, cl.recordFile)});
        if (session.storeEntriesAtLaunch() > 0)
            eng::log::warn("recording: the store in " + so.dataDir +
                           " was not empty; a replay starts from an empty one and may end elsewhere");
    }

    FrameStepper stepper(session, recorder ? &*recorder : nullptr);
    PointerMapper mapper([](eng::Vec2 v) { return eng::Director::get().convertToGL(v); },
                         [&stepper](HostCommand c) { stepper.push(std::move(c)); });
    StepBudget budget(FrameStepper::kStep);
    bool running = true, shotTaken = false, screenshotAsked = false;
    WindowState windowState;
    // What the title shows, so that it is built again only when that changes, not every frame.
    std::optional<std::pair<DesktopHostBridge::State, bool>> titled;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();

    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (windowAction(e, windowState)) {
            case WindowAction::None: break;
            case WindowAction::Quit: running = false; break;
            case WindowAction::Back: stepper.push(HostCommand::of(HostCommand::Kind::Back)); break;
            case WindowAction::Background:
                mapper.releaseAll();
                stepper.push(HostCommand::of(HostCommand::Kind::Background));
                break;
            case WindowAction::Foreground:
                stepper.push(HostCommand::of(HostCommand::Kind::Foreground));
                window.showAgain();
                break;
            case WindowAction::BannerShown: stepper.push(HostCommand::inbound("ScaleMyView", "89")); break;
            case WindowAction::BannerHidden: stepper.push(HostCommand::inbound("ScaleMyView", "99")); break;
            case WindowAction::CtrlDown: mapper.ctrlDown(); break;
            case WindowAction::CtrlUp: mapper.ctrlUp(); break;
            case WindowAction::ToggleFullscreen:
                window.toggleFullscreen();
                window.showAgain();
                break;
            // Taken once this loop's frame is composed, so that it is the frame the key saw.
            case WindowAction::Screenshot: screenshotAsked = true; break;
            }
            routePointer(e, window.fit(), mapper);
            // The window's pixels may be gone or its picture moved: show the frame again even if
            // it did not change.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
                window.showAgain();
        }

        const uint64_t now = SDL_GetPerformanceCounter();
        const int steps = budget.steps(static_cast<double>(now - last) / freq);
        last = now;
        for (int i = 0; i < steps; ++i) stepper.step();
        // The back key at the game's root: a phone closes the app there, the desktop its window.
        if (bridge.leaveRequests() > 0) running = false;

        // In the background nothing is drawn at all; the frame and the window keep what they
        // showed, and coming back shows it again.
        bool presented = false;
        if (!windowState.backgrounded && cl.fullRedraw) {
            eng::Director::get().drawFrame(frame);
            window.present(frame);
            presented = true;
        } else if (!windowState.backgrounded) {
            eng::Director::get().drawFrame(frame, damage);
            presented = window.present(frame, damage.damage());
        }
        if (!titled || titled->first != bridge.state() || titled->second != windowState.banner) {
            titled.emplace(bridge.state(), windowState.banner);
            window.setTitle(bridge.title() + (windowState.banner ? " | banner" : ""));
        }

        if (cl.shotAt && !shotTaken && static_cast<double>(stepper.frames()) * FrameStepper::kStep >= *cl.shotAt) {
            shotTaken = true;
            // Written at the launch size, the screen the game was started for.
            const eng::Image shown = eng::scaledFrame(frame.image(), w, h);
            if (!shown.empty() && eng::savePng(shown, cl.shotFile))
                eng::log::info("window: frame written to " + cl.shotFile);
            else eng::log::error("window: could not write the frame to " + cl.shotFile);
        }
        if (screenshotAsked) {
            screenshotAsked = false;
            // At the launch size, as the other shots: the game's picture without the bars.
            screenshot::save(eng::scaledFrame(frame.image(), w, h), shotFolder, noShotFolder, std::time(nullptr));
        }
        // Without a present that waits for the display (no vsync, nothing changed, in the
        // background), wait out the rest of the frame instead of spinning.
        if (!window.vsync() || !presented) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < FrameStepper::kStep) SDL_Delay(static_cast<uint32_t>((FrameStepper::kStep - spent) * 1000));
        }
    }

    if (!recorder) return 0;
    const std::string scene = session.sceneName();
    if (!scene.empty()) recorder->expect("scene " + scene);
    std::ofstream out(cl.recordFile, std::ios::binary | std::ios::trunc);
    out << recorder->text();
    if (!out.flush()) {
        eng::log::error("recording: could not write " + cl.recordFile);
        return 1;
    }
    eng::log::info("recording: wrote " + cl.recordFile + " (" + std::to_string(recorder->replayFrames()) + " frames)");
    return 0;
}

}  // namespace pwhost
