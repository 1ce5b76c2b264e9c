// The browser page's program: reads what the page's address asks for, launches the game and
// runs it on the page's animation frames. The page's script (page/pemblewick.js) calls the
// pw_* functions below with the run's address, which it is given at launch.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/TextParse.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/shell/GameHooks.h"
#include "host/web/WebRun.h"

EM_JS(char*, pw_page_param, (const char* name), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null ? 0 : allocateUTF8(v);
});
EM_JS(char*, pw_page_language, (), {
    const l = (navigator.language || "en").split("-")[0].toLowerCase();
    return allocateUTF8(l || "en");
});
EM_JS(void, pw_page_started, (pwhost::WebRun* run), {
    if (globalThis.pwPage) pwPage.started(run);
});
EM_JS(void, pw_page_scenario_done, (const char* name, int status), {
    if (globalThis.pwPage) pwPage.scenarioDone(UTF8ToString(name), status);
});

namespace {

std::string param(const char* name, bool& present) {
    char* v = pw_page_param(name);
    present = v != nullptr;
    std::string out = v ? v : "";
    std::free(v);
    return out;
}

pwhost::WebOptions pageOptions() {
    pwhost::WebOptions o;
    bool present = false;
    char* lang = pw_page_language();
    o.language = lang;
    std::free(lang);
    if (std::string l = param("lang", present); present && !l.empty()) o.language = l;
    if (std::string w = param("window", present); present) {
        int width = 0, height = 0;
        if (eng::parseDimensions(w, width, height) && width <= 8192 && height <= 8192)
            o.window = eng::Size(static_cast<float>(width), static_cast<float>(height));
        else eng::log::warn("page: window=" + w + " is not a size such as 1024x768; playing at 1024x768");
    }
    if (std::string s = param("seed", present); present) {
        uint64_t seed = 0;
        if (eng::parseNumber(s, seed)) o.seed = seed;
        else eng::log::warn("page: seed=" + s + " is not a whole number; a random seed is used");
    }
    o.manualClock = param("clock", present) == "manual";
    return o;
}

void frame(void* run) {
    static_cast<pwhost::WebRun*>(run)->animationFrame(emscripten_get_now());
}

pwhost::WebRun::PointerKind kindOf(int k) {
    switch (k) {
    case 0: return pwhost::WebRun::PointerKind::Down;
    case 1: return pwhost::WebRun::PointerKind::Move;
    case 2: return pwhost::WebRun::PointerKind::Up;
    default: return pwhost::WebRun::PointerKind::Cancel;
    }
}

}  // namespace

extern "C" {

// kind: 0 down, 1 move, 2 up, 3 cancel; points in launch-window pixels.
EMSCRIPTEN_KEEPALIVE void pw_mouse(pwhost::WebRun* run, int kind, int button, double x, double y, int ctrl) {
    run->mouse(kindOf(kind), button, {static_cast<float>(x), static_cast<float>(y)}, ctrl != 0);
}
EMSCRIPTEN_KEEPALIVE void pw_finger(pwhost::WebRun* run, int kind, double id, double x, double y) {
    run->finger(kindOf(kind), static_cast<int64_t>(id), {static_cast<float>(x), static_cast<float>(y)});
}
EMSCRIPTEN_KEEPALIVE void pw_ctrl(pwhost::WebRun* run, int down) { run->ctrl(down != 0); }
EMSCRIPTEN_KEEPALIVE void pw_back(pwhost::WebRun* run) { run->back(); }
EMSCRIPTEN_KEEPALIVE void pw_visibility(pwhost::WebRun* run, int hidden) { run->visibility(hidden != 0); }
EMSCRIPTEN_KEEPALIVE void pw_http_probe(pwhost::WebRun* run, const char* url) { run->probeHttp(url ? url : ""); }
EMSCRIPTEN_KEEPALIVE char* pw_http_probe_answer(pwhost::WebRun* run) { return strdup(run->httpProbeAnswer().c_str()); }
EMSCRIPTEN_KEEPALIVE void pw_leaving(pwhost::WebRun* run) { run->leaving(); }
EMSCRIPTEN_KEEPALIVE void pw_step(pwhost::WebRun* run, int frames) { run->step(frames); }
EMSCRIPTEN_KEEPALIVE double pw_frames(pwhost::WebRun* run) { return static_cast<double>(run->frames()); }
// The running scene's main layer class, a copy the caller frees.
EMSCRIPTEN_KEEPALIVE char* pw_scene(pwhost::WebRun* run) { return strdup(run->sceneName().c_str()); }
// A global of the game by name as text ("" when unknown), a copy the caller frees.
EMSCRIPTEN_KEEPALIVE char* pw_global(pwhost::WebRun* run, const char* name) {
    return strdup(run->global(name ? name : "").c_str());
}

}  // extern "C"

// ?script=NAME plays the pack's copy of a scenario file on the harness's manual clock, in the
// page's own WebAssembly, and tells the page how it ended: the check that the game plays in a
// browser as it does on the desktop.
int playScenario(const std::string& name) {
    eng::log::setMinLevel(eng::LogLevel::Warn);
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        eng::log::error("page: script=" + name + " is not the name of a scenario file");
        pw_page_scenario_done(name.c_str(), 2);
        return 2;
    }
    eng::HarnessOptions options;
    options.assetsDir = "/assets";
    ::mkdir("/scenario-shots", 0755);
    options.hooks = pemblewickHooks();
    eng::ScenarioRunner runner(options);
    runner.setShotDir("/scenario-shots");
    const int rc = runner.runFile("/scenarios/" + name);
    if (rc == 0) std::printf("%s: ok\n", name.c_str());
    pw_page_scenario_done(name.c_str(), rc);
    return rc;
}

int main() {
    bool scripted = false;
    if (const std::string script = param("script", scripted); scripted) return playScenario(script);
    eng::log::setMinLevel(eng::LogLevel::Info);
    // The run lives as long as the page: the main loop never returns to here.
    auto* run = new pwhost::WebRun(pageOptions());
    if (!run->launch()) {
        EM_ASM({ if (globalThis.pwPage) pwPage.failed("The game did not start; the console says why."); });
        return 1;
    }
    pw_page_started(run);
    emscripten_set_main_loop_arg(frame, run, 0, false);
    return 0;
}
