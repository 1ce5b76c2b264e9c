#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

namespace eng {

class Layer;
class NativeBridge;
class Node;
class RecordingAudioEngine;
class Scene;
class SettingsStore;
class Sprite;

// How the game plugs into the harness: the engine knows nothing of the game, so the host
// hands these in.
struct GameHooks {
    std::function<std::unique_ptr<Application>()> createApp;
    // A program-wide global of the game by name, as text ("3", "true", "1.5"); nullopt if unknown.
    std::function<std::optional<std::string>(const std::string&)> global;
    // An inbound host call by name with an optional argument; false if the name is unknown.
    std::function<bool(const std::string& name, const std::string& arg)> inbound;
    // Registers the host's static methods on the bridge (the recording host of headless runs).
    std::function<void(NativeBridge&)> registerHost;
};

struct HarnessOptions {
    Size window{1024, 768};
    std::string language = "en";
    uint64_t seed = 20261222;
    std::string assetsDir;
    // Writable directory; empty makes a temporary one that the harness deletes at the end.
    std::string dataDir;
    // Settings to preset before launch, as (key, literal) with literals as in scenario files.
    std::vector<std::pair<std::string, std::string>> store;
    GameHooks hooks;
    // Called after every frame the harness runs, for a test that watches each frame drawn.
    std::function<void()> afterFrame;
};

// Boots the game headless on a manual clock: every frame is exactly 1/60 s and nothing sleeps.
// Touches are given in design points.
class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Harness(HarnessOptions options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Sets up the engine (window, language, seed, assets, data, preset store) and calls the
    // application's launch. Without an application only the engine is set up.
    bool launch();
    // Ends the game as a closed app ends (settings and the writable directory stay) and
    // launches again.
    bool restart();

    // Runs a plain scene holding one plain layer and returns the layer, for tests that build
    // their own small scenes on it.
    Layer* runPlainScene();

    void frame();
    // Whole frames: seconds are rounded to the nearest frame count.
    void advance(double seconds);
    // The frames `seconds` of play take: none for a negative or non-number time, and at most
    // kMostFrames (a count of frames that still fits every integer it is kept in, a 32-bit
    // long too, as in the browser build: some 200 days of play).
    static long framesFor(double seconds);
    static constexpr long kMostFrames = 1L << 30;

    void down(Vec2 p, int finger = 0);
    void move(Vec2 p, int finger = 0);
    void up(Vec2 p, int finger = 0);
    void tap(Vec2 p);
    void drag(Vec2 from, Vec2 to, double seconds);
    void pinch(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, double seconds);
    void back();
    void background();
    void foreground();
    bool inbound(const std::string& name, const std::string& arg);

    // Queries.
    Scene* runningScene() const;
    // The scene's main layer: its first layer child (or, in a transition, the incoming one's).
    Layer* mainLayer() const;
    std::string sceneName() const;
    bool hasOverlay(const std::string& className) const;
    // In drawing order, hidden ones included.
    std::vector<Sprite*> spritesShowing(const std::string& picture) const;
    Node* findByTag(int tag) const;
    SettingsStore& store() const;
    RecordingAudioEngine* audio() const;
    NativeBridge& native() const;
    std::optional<std::string> global(const std::string& name) const;
    const std::string& dataDir() const { return dataDir_; }
    double time() const;
    // Draws the current frame as the game does (at the design size) and writes it as PNG at
    // the window size.
    bool shot(const std::string& path);

    const HarnessOptions& options() const { return options_; }

private:
    void teardown();
    Vec2 toView(Vec2 design) const;
    // The scene the queries look into: the running one, or the incoming one of a transition.
    Scene* shownScene() const;

    HarnessOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Application> app_;
};

// Applies a scenario-style literal (true/false, integer, real or "string") to the store.
// False, and nothing stored, for any other text, an integer outside 32 bits included.
bool presetStoreValue(SettingsStore& store, const std::string& key, const std::string& literal);
// Whether presetStoreValue takes the literal; when not, `why` says what is wrong with it.
bool isStoreLiteral(const std::string& literal, std::string& why);

}  // namespace eng
