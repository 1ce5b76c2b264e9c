/*
 * Drives an app from test code: launches it, queues touches and keys, steps frames of a fixed
 * length, and inspects the scenes, settings and pictures that result. Nearly everything goes
 * through the one Director, so launch() comes before input, frames and queries. Input is only
 * queued, and frame() runs the main loop, so the gestures alternate the two. The data folder
 * belongs to the Harness rather than to a launch, which lets restart() bring up an app that finds
 * its earlier settings.
 */
#include "engine/testing/Harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/base/TextParse.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EngineLaunch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/FrameScale.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// kind tells which one of the fields below holds the value; None means the text was refused.
struct StoreLiteral {
    enum class Kind { None, Bool, String, Int, Float } kind = Kind::None;
    bool flag = false;
    std::string text;
    int integer = 0;
    float real = 0;
};

// Digits with at most a sign in front: written as a whole number, so it is read as one or
// refused, never quietly turned into a real.
bool wholeNumberText(const std::string& v) {
    size_t i = !v.empty() && (v[0] == '-' || v[0] == '+') ? 1 : 0;
    // Refuses both the empty string and a lone sign, where no digit is left to check.
    if (i == v.size()) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

// The first matching form wins: "12" in quotes is a string, 12 an integer and 12.0 a real. why is
// written only when the result is None.
StoreLiteral readStoreLiteral(const std::string& v, std::string& why) {
    StoreLiteral out;
    if (v == "true" || v == "false") {
        out.kind = StoreLiteral::Kind::Bool;
        out.flag = v == "true";
        return out;
    }
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one. The text between the quotes is taken as it stands, without unescaping.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        out.kind = StoreLiteral::Kind::String;
        out.text = v.substr(1, v.size() - 2);
        return out;
    }
    if (wholeNumberText(v)) {
        // Read into a wider type so that 2147483648, one past the 32-bit maximum, can be
        // recognised and refused.
        long long i = 0;
        // A whole number the store cannot hold is refused, not cut to 32 bits.
        if (!parseNumber(v, i) || i < INT32_MIN || i > INT32_MAX) {
            why = "the integer " + v + " does not fit in 32 bits";
            return out;
        }
        out.kind = StoreLiteral::Kind::Int;
        out.integer = static_cast<int>(i);
        return out;
    }
    float f = 0;
    // Infinity and NaN are refused even if the parser accepts them.
    if (parseNumber(v, f) && std::isfinite(f)) {
        out.kind = StoreLiteral::Kind::Float;
        out.real = f;
        return out;
    }
    why = v + " is not true/false, an integer, a real or a \"string\"";
    return out;
}

}  // namespace

bool isStoreLiteral(const std::string& literal, std::string& why) {
    return readStoreLiteral(literal, why).kind != StoreLiteral::Kind::None;
}

// Returns false and leaves the store alone when the literal is refused. The reason is dropped
// here; isStoreLiteral() gives it.
bool presetStoreValue(SettingsStore& store, const std::string& key, const std::string& v) {
    std::string why;
    const StoreLiteral l = readStoreLiteral(v, why);
    switch (l.kind) {
        case StoreLiteral::Kind::Bool: store.setBool(key, l.flag); return true;
        case StoreLiteral::Kind::String: store.setString(key, l.text); return true;
        case StoreLiteral::Kind::Int: store.setInt(key, l.integer); return true;
        case StoreLiteral::Kind::Float: store.setFloat(key, l.real); return true;
        case StoreLiteral::Kind::None: return false;
    }
    return false;
}

namespace {

// Where a throwaway writable folder goes. One on a memory file system makes the game's durable
// writes (the settings store and saved pictures are synced, then renamed into place) cost
// microseconds instead of the disk's milliseconds, which on a busy machine took most of a
// headless run's time; the same code runs either way. TMPDIR, when set, is obeyed.
fs::path scratchRoot() {
    const char* chosen = std::getenv("TMPDIR");
    std::error_code ec;
    // Creating entries in a folder takes both write and search permission, hence W_OK and X_OK. An
    // empty TMPDIR counts as unset.
    if ((!chosen || !*chosen) && fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    // The library looks at TMPDIR itself, which is how a set one is obeyed. The error_code form
    // returns an empty path instead of throwing.
    return fs::temp_directory_path(ec);
}

}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        std::string tmpl = (scratchRoot() / "pemblewick-XXXXXX").string();
        // mkdtemp() writes the final name over the X's in tmpl, so it needs the string's own
        // buffer. Only a folder made here is marked as owned and later deleted; one given by the
        // caller stays.
        if (char* made = mkdtemp(tmpl.data())) {
            dataDir_ = made;
            ownsDataDir_ = true;
        }
    } else {
        dataDir_ = options_.dataDir;
    }
}

Harness::~Harness() {
    // The app and the Director go before the folder they write to is removed. The error_code below
    // keeps remove_all() from throwing out of the destructor.
    teardown();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void Harness::teardown() {
    app_.reset();
    Director::destroy();
}

bool Harness::launch() {
    app_.reset();
    EngineConfig config;
    config.window = options_.window;
    config.language = options_.language;
    config.seed = options_.seed;
    config.assetsDir = options_.assetsDir;
    config.dataDir = dataDir_;
    config.registerHost = options_.hooks.registerHost;
    // The presets need the Director's settings, so they are passed as a callback. A refused
    // literal is logged and the remaining ones are still applied.
    EngineLaunch launched = launchEngine(config, options_.hooks.createApp, [this](Director& d) {
        for (auto& [key, literal] : options_.store) {
            std::string why;
            if (!isStoreLiteral(literal, why)) log::error("store preset for \"" + key + "\" refused: " + why);
            else presetStoreValue(d.settings(), key, literal);
        }
        if (!options_.store.empty()) d.settings().flush();
    });
    app_ = std::move(launched.app);
    return launched.ok;
}

bool Harness::restart() {
    // Flushed before the teardown so that the next launch can read values not yet written out.
    if (Director::exists()) Director::get().settings().flush();
    teardown();
    // The presets were a first-launch state; a restarted app finds what it stored itself.
    options_.store.clear();
    return launch();
}

Layer* Harness::runPlainScene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer.get());
    Director::get().runWithScene(scene.get());
    return layer.get();
}

void Harness::frame() {
    Director::get().mainLoop(static_cast<float>(kFrame));
    if (options_.afterFrame) options_.afterFrame();
}

long Harness::framesFor(double seconds) {
    // Compared before converting: a time past the long range has no frame count to round to.
    const double frames = seconds / kFrame;
    // Written as a negation so that NaN gives no frames, as zero and negative times do.
    if (!(frames > 0)) return 0;
    if (frames >= static_cast<double>(kMostFrames)) return kMostFrames;
    // Rounds to the nearest whole frame: 2.5 frames' worth of time gives 3, and 0.4 gives none.
    return std::lround(frames);
}

void Harness::advance(double seconds) {
    const long frames = framesFor(seconds);
    for (long i = 0; i < frames; ++i) frame();
}

Vec2 Harness::toView(Vec2 design) const { return Director::get().convertToUI(design); }

// These take design coordinates and only queue the touch; the app sees it when a frame runs.
void Harness::down(Vec2 p, int finger) { Director::get().queueTouches(TouchPhase::Began, {{finger, toView(p)}}); }
void Harness::move(Vec2 p, int finger) { Director::get().queueTouches(TouchPhase::Moved, {{finger, toView(p)}}); }
void Harness::up(Vec2 p, int finger) { Director::get().queueTouches(TouchPhase::Ended, {{finger, toView(p)}}); }

// The frame between the two keeps press and release from arriving together, so a tap takes two
// frames.
void Harness::tap(Vec2 p) {
    down(p);
    frame();
    up(p);
    frame();
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    // At least one move is sent even for zero seconds, which also keeps the division below away
    // from zero.
    long frames = std::max(1L, framesFor(seconds));
    down(from);
    frame();
    // Starts at 1 because the press already sits at from. With four frames t is 0.25, 0.5, 0.75
    // and 1, so the last move lands on to.
    for (long i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        move(from + (to - from) * t);
        frame();
    }
    up(to);
    frame();
}

void Harness::pinch(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, double seconds) {
    long frames = std::max(1L, framesFor(seconds));
    Director& d = Director::get();
    // Fingers go down one event at a time, as on a real screen.
    down(a0, 0);
    down(b0, 1);
    frame();
    for (long i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        // Both fingers travel in one event, so no half-moved pinch is queued.
        d.queueTouches(TouchPhase::Moved, {{0, toView(a0 + (a1 - a0) * t)}, {1, toView(b0 + (b1 - b0) * t)}});
        frame();
    }
    d.queueTouches(TouchPhase::Ended, {{0, toView(a1)}, {1, toView(b1)}});
    frame();
}

void Harness::back() {
    Director::get().queueBackKey();
    frame();
}

void Harness::background() {
    if (app_) app_->applicationDidEnterBackground();
}

void Harness::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool Harness::inbound(const std::string& name, const std::string& arg) {
    return options_.hooks.inbound && options_.hooks.inbound(name, arg);
}

Scene* Harness::runningScene() const { return Director::get().getRunningScene(); }

Scene* Harness::shownScene() const {
    Scene* s = runningScene();
    // During a transition the incoming scene counts as the shown one. With no running scene the
    // cast gives null and null is returned.
    if (auto* t = dynamic_cast<Transition*>(s)) s = t->incoming();
    return s;
}

// Takes the first Layer among the scene's direct children; deeper layers are not considered.
Layer* Harness::mainLayer() const {
    Scene* s = shownScene();
    if (!s) return nullptr;
    for (auto& c : s->getChildren())
        if (auto* l = dynamic_cast<Layer*>(c.get())) return l;
    return nullptr;
}

std::string Harness::sceneName() const {
    Layer* l = mainLayer();
    return l ? l->className() : "";
}

static void walk(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (auto& c : n->getChildren()) walk(c.get(), fn);
}

// Matches a layer of that class at any depth, the main layer included.
bool Harness::hasOverlay(const std::string& className) const {
    Scene* s = shownScene();
    if (!s) return false;
    bool found = false;
    walk(s, [&](Node* n) {
        if (dynamic_cast<Layer*>(n) && n->className() == className) found = true;
    });
    return found;
}

// The order visit() draws in (children under zero first, then the node, then the rest), but
// through hidden subtrees too.
static void walkDrawn(Node* n, const std::function<void(Node*)>& fn) {
    const auto& kids = n->sortedChildren();
    size_t i = 0;
    // Relies on the children being sorted by z: with z of -1, 0 and 2 the order is -1, the node
    // itself, 0, 2.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walkDrawn(kids[i], fn);
    fn(n);
    for (; i < kids.size(); ++i) walkDrawn(kids[i], fn);
}

// The result follows drawing order, so the last sprite is the one drawn on top.
std::vector<Sprite*> Harness::spritesShowing(const std::string& picture) const {
    std::vector<Sprite*> out;
    Scene* s = shownScene();
    if (!s) return out;
    walkDrawn(s, [&](Node* n) {
        if (auto* sp = dynamic_cast<Sprite*>(n); sp && sp->getFileName() == picture) out.push_back(sp);
    });
    return out;
}

Node* Harness::findByTag(int tag) const {
    Node* found = nullptr;
    // Searches the running scene, not the shown one, so during a transition the walk starts at the
    // Transition itself. Parents come before children, and the first match is kept.
    if (Scene* s = runningScene())
        walk(s, [&](Node* n) {
            if (!found && n->getTag() == tag) found = n;
        });
    return found;
}

SettingsStore& Harness::store() const { return Director::get().settings(); }
// Null when the Director's audio engine is of another type.
RecordingAudioEngine* Harness::audio() const { return dynamic_cast<RecordingAudioEngine*>(&Director::get().audio()); }
NativeBridge& Harness::native() const { return Director::get().native(); }
double Harness::time() const { return Director::get().time(); }

std::optional<std::string> Harness::global(const std::string& name) const {
    if (!options_.hooks.global) return std::nullopt;
    return options_.hooks.global(name);
}

// Draws into a surface of its own without running the main loop, so taking a shot does not step a
// frame.
bool Harness::shot(const std::string& path) {
    Director& d = Director::get();
    Surface frame(d.framePixelsWide(), d.framePixelsHigh());
    d.drawFrame(frame);
    // A shot keeps the window's size: the design frame stretched once, as a screen shows it.
    const Size window = d.getFrameSize();
    const int w = static_cast<int>(window.width), h = static_cast<int>(window.height);
    if (w == frame.width() && h == frame.height()) return savePng(frame.image(), path);
    const Image shown = scaledFrame(frame.image(), w, h);
    // An empty picture from the scaling makes the shot fail before anything is saved.
    return !shown.empty() && savePng(shown, path);
}

}  // namespace eng
