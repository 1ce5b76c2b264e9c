/*
 * Runs one game session inside a web page and connects it to the page's clock, canvas, input and
 * storage. launch() restores the settings file, starts the session and builds the stepper and the
 * pointer mapper, so events that come earlier are dropped. Input becomes commands queued on the
 * stepper, which later fixed steps take up. After stepping, draw() composes the frame, converts
 * the changed boxes and sends them to the page, and the storage is then checked for a changed
 * settings file.
 */
#include "host/web/WebRun.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <random>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "game/shell/GameHooks.h"
#include "host/web/WebAudioEngine.h"

// The page's canvas (page/pemblewick-page.js, `pwPage`): sized once to the frame, then given
// the boxes of each frame that changed (x0 y0 x1 y1 each) out of the frame's RGBA pixels.
EM_JS(void, pw_page_frame_size, (int w, int h, int windowW, int windowH), {
    if (globalThis.pwPage) pwPage.frameSize(w, h, windowW, windowH);
});
// HEAP32 is indexed in four-byte units, hence the shift of the boxes' address. Both arrays are
// views of the program's memory, not copies, and the next draw() overwrites what they show.
EM_JS(void, pw_page_present, (const uint8_t* rgba, int w, int h, const int32_t* boxes, int count), {
    if (globalThis.pwPage)
        pwPage.present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, HEAP32.subarray(boxes >> 2, (boxes >> 2) + count * 4));
});
EM_JS(void, pw_page_title, (const char* title), { document.title = UTF8ToString(title); });

namespace pwhost {

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";

PointerMapper::Button buttonOf(int b) {
    // The page's MouseEvent.button: 0 the main button, 2 the secondary one.
    if (b == 0) return PointerMapper::Button::Left;
    if (b == 2) return PointerMapper::Button::Right;
    return PointerMapper::Button::Other;
}

}  // namespace

WebRun::WebRun(WebOptions options) : options_(std::move(options)), storage_(kDataDir, {"settings.xml"}) {}

// Teardown runs from user to used: the mapper's callback pushes to the stepper, and the stepper
// refers to the session. keep() comes last so that a settings file written during the teardown
// still reaches the browser.
WebRun::~WebRun() {
    mapper_.reset();
    stepper_.reset();
    session_.reset();
    storage_.keep();
}

bool WebRun::launch() {
    ::mkdir(kDataDir, 0755);
    // This has to come before the session launches, or the game would start without the saved
    // settings.
    storage_.restore();

    SessionOptions so;
    so.window = options_.window;
    so.language = options_.language;
    // Without a requested seed a random one is drawn. The log line below prints the value used, so
    // a run can be repeated with ?seed=.
    so.seed = options_.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    so.assetsDir = kAssetsDir;
    so.dataDir = kDataDir;
    so.hooks = pemblewickHooks();
    so.hooks.registerHost = [this](eng::NativeBridge& b) { bridge_.install(b); };
    // The director is looked up when the session asks for its audio, not while these options are
    // being filled in.
    so.makeAudio = [] { return std::make_unique<WebAudioEngine>(eng::Director::get().files()); };
    session_ = std::make_unique<GameSession>(so);
    if (!session_->launch()) {
        eng::log::error("page: the game did not launch");
        return false;
    }
    eng::Director& d = eng::Director::get();
    frame_ = std::make_unique<eng::Surface>(d.framePixelsWide(), d.framePixelsHigh());
    rgba_.assign(static_cast<size_t>(frame_->width()) * frame_->height() * 4, 0);
    stepper_ = std::make_unique<FrameStepper>(*session_, nullptr);
    // The callback uses stepper_ unchecked, so the stepper is made first.
    mapper_ = std::make_unique<PointerMapper>([](eng::Vec2 v) { return eng::Director::get().convertToGL(v); },
                                              [this](HostCommand c) { stepper_->push(std::move(c)); });
    // The page learns the canvas size before the first draw() sends it pixels.
    pw_page_frame_size(frame_->width(), frame_->height(), static_cast<int>(options_.window.width),
                       static_cast<int>(options_.window.height));
    eng::log::info("page: " + std::to_string(static_cast<int>(options_.window.width)) + "x" +
                   std::to_string(static_cast<int>(options_.window.height)) + ", language " + so.language + ", seed " +
                   std::to_string(so.seed) + (options_.manualClock ? ", manual clock" : ""));
    draw();
    return true;
}

void WebRun::animationFrame(double nowMs) {
    if (!session_) return;
    if (!options_.manualClock) {
        // A negative lastMs_ means there is no earlier frame to measure from, so no time has
        // passed. Otherwise 1000 followed by 1016 gives 0.016 seconds, which the budget turns into
        // a number of whole fixed steps.
        const double elapsed = lastMs_ < 0 ? 0.0 : (nowMs - lastMs_) / 1000.0;
        lastMs_ = nowMs;
        const int steps = budget_.steps(elapsed);
        for (int i = 0; i < steps; ++i) stepper_->step();
    }
    // However many steps ran, one picture is drawn, and with no changes draw() sends nothing.
    draw();
    storage_.keep();
    const std::string title = bridge_.title();
    if (title != title_) {
        title_ = title;
        pw_page_title(title_.c_str());
    }
}

// A count of zero or less runs no step but still draws and checks the storage.
void WebRun::step(int frames) {
    if (!session_) return;
    for (int i = 0; i < frames; ++i) stepper_->step();
    draw();
    storage_.keep();
}

std::string WebRun::global(const std::string& name) const {
    if (!session_ || !session_->options().hooks.global) return "";
    return session_->options().hooks.global(name).value_or("");
}

void WebRun::probeHttp(const std::string& url) {
    if (!eng::Director::exists()) return;
    // Clears the last answer, so that "" again means the new one is still awaited.
    httpProbe_.clear();
    auto request = eng::HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback(nullptr, [this](eng::HttpClient&, eng::HttpRequest&, const eng::HttpResponse& r) {
        httpProbe_ = r.succeeded ? std::to_string(r.responseCode) + " " + r.data : "error " + r.errorBuffer;
    });
    eng::HttpClient::get().send(request);
}

void WebRun::draw() {
    eng::Director::get().drawFrame(*frame_, damage_);
    const eng::DamageRegion& changed = damage_.damage();
    if (changed.empty()) return;
    const auto& px = frame_->image().pixels;
    const int w = frame_->width();
    boxes_.clear();
    for (const eng::CompositeBox& b : changed.boxes()) {
        // The box indexes the pixel arrays directly, so it is clipped to the frame first: {-4, 0,
        // 10, 5} becomes {0, 0, 10, 5}. The right and bottom edges are exclusive.
        const eng::CompositeBox box = b.intersect({0, 0, w, frame_->height()});
        if (box.empty()) continue;
        // The window shows the frame opaque, whatever its alpha, and so does the canvas.
        for (int y = box.y0; y < box.y1; ++y) {
            // In a frame 1024 wide, a row at y = 2 from x0 = 10 starts at pixel 2058, which is
            // byte 8232 of rgba_.
            const uint32_t* in = px.data() + static_cast<size_t>(y) * w + box.x0;
            uint8_t* out = rgba_.data() + (static_cast<size_t>(y) * w + box.x0) * 4;
            // Turns each packed pixel into bytes in canvas order: 0x80FF4010 becomes FF 40 10 FF.
            for (int x = box.x0; x < box.x1; ++x, ++in) {
                *out++ = static_cast<uint8_t>(*in >> 16);
                *out++ = static_cast<uint8_t>(*in >> 8);
                *out++ = static_cast<uint8_t>(*in);
                *out++ = 255;
            }
        }
        boxes_.insert(boxes_.end(), {box.x0, box.y0, box.x1, box.y1});
    }
    pw_page_present(rgba_.data(), w, frame_->height(), boxes_.data(), static_cast<int>(boxes_.size() / 4));
}

void WebRun::mouse(PointerKind kind, int button, eng::Vec2 at, bool ctrl) {
    if (!mapper_) return;
    switch (kind) {
    case PointerKind::Down: mapper_->mouseDown(buttonOf(button), at, ctrl); break;
    case PointerKind::Move: mapper_->mouseMove(at); break;
    case PointerKind::Up: mapper_->mouseUp(buttonOf(button), at); break;
    // Cancelling the mouse lets go of everything held, whichever button was named; a cancelled
    // finger below lifts just that finger.
    case PointerKind::Cancel: mapper_->releaseAll(); break;
    }
}

void WebRun::finger(PointerKind kind, int64_t id, eng::Vec2 at) {
    if (!mapper_) return;
    switch (kind) {
    case PointerKind::Down: mapper_->fingerDown(id, at); break;
    case PointerKind::Move: mapper_->fingerMove(id, at); break;
    case PointerKind::Up:
    case PointerKind::Cancel: mapper_->fingerUp(id, at); break;
    }
}

void WebRun::ctrl(bool down) {
    if (!mapper_) return;
    if (down) mapper_->ctrlDown();
    else mapper_->ctrlUp();
}

void WebRun::back() {
    if (stepper_) stepper_->push(HostCommand::of(HostCommand::Kind::Back));
}

void WebRun::visibility(bool hidden) {
    // A repeated report of the same state is ignored, so the game gets one command for each
    // change.
    if (!stepper_ || hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        mapper_->releaseAll();
        stepper_->push(HostCommand::of(HostCommand::Kind::Background));
        // A hidden page gets no animation frames, but its sound plays on: the fingers are
        // lifted and the game sent to the background now, a frame each as usual.
        while (stepper_->pending() > 0) stepper_->step();
        // Comes after the steps above, so that settings the game changes on its way to the
        // background are saved too.
        leaving();
    } else {
        stepper_->push(HostCommand::of(HostCommand::Kind::Foreground));
        // Forgets the last frame's time, so that the time spent hidden is not counted as elapsed
        // play.
        lastMs_ = -1;
    }
}

void WebRun::leaving() {
    // The flush must come first: keep() looks at the file on disk and would miss settings still in
    // memory.
    if (eng::Director::exists()) eng::Director::get().settings().flush();
    storage_.keep();
}

}  // namespace pwhost
