#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/ActionManager.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace eng {

class AudioEngine;
class Compositor;
class DamageTracker;
class DrawList;
class FileUtils;
class HttpClient;
class NativeBridge;
class PlistCache;
class Scene;
class SettingsStore;
class Surface;
class TextureCache;
class TextRenderer;
class Transition;

// The engine's single instance: window and design sizes, the scene stack, the frame loop and
// the services every scene reaches (files, textures, settings, audio, host bridge, random).
class Director {
public:
    static Director& get();
    static bool exists();
    // Tears everything down (scenes, services, state) so the next get() starts fresh.
    static void destroy();

    // Window size in pixels and the design size in points (exact fit: stretched, no aspect).
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(Size points) { designSize_ = points; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    // Window pixels (origin top-left, y down) to design points (origin bottom-left, y up).
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 design) const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }

    // Scenes. Changes take effect in the frame loop, after the timers of the current frame.
    void runWithScene(RefPtr<Scene> scene);
    void replaceScene(RefPtr<Scene> scene);
    void pushScene(RefPtr<Scene> scene);
    void popScene();
    // Drops every scene under the running one, once the changes asked for before it are done
    // (after a replace through a transition: once that transition ends). A scene that left
    // another paused under it for good calls it, so the paused scene does not live on.
    void dropScenesUnderRunning();
    // The scene on screen; while a transition runs, the transition itself.
    Scene* getRunningScene() const;
    size_t sceneStackSize() const { return stack_.size(); }
    bool isInTransition() const;

    // The frame: input, actions, per-frame updates, timers, scene change.
    void mainLoop(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t pass() const { return pass_; }
    // Order of arrival among siblings (equal z draws in this order); only needs to grow.
    uint64_t nextArrival() { return ++arrivals_; }
    double time() const { return time_; }
    uint64_t frames() const { return frames_; }
    // Visits the running scene into a draw list in design points.
    void drawScene(DrawList& out);
    // Every frame is composed at the design size, one pixel per point, whatever the window:
    // unscaled pictures then take the compositor's 1:1 paths, and the host stretches the
    // frame over the window when it presents it. Whole pixels, at least one each way.
    int framePixelsWide() const;
    int framePixelsHigh() const;
    // Clears `target` to opaque black and composes the running scene over all of it (the
    // design area stretched over the target when its size is not the design size).
    void drawFrame(Surface& target);
    // The same for a target that still shows the last frame drawn through `damage`: only the
    // pixels that changed since then are cleared and composed again (see DamageTracker); what
    // they were is left in the tracker's damage(), empty when nothing changed.
    void drawFrame(Surface& target, DamageTracker& damage);

    // Input, queued by the host and delivered at the start of the next frame.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> points);
    void queueBackKey();

    // Services.
    ActionManager& actionManager() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    TouchDispatcher& touchDispatcher() { return touches_; }
    KeyDispatcher& keyDispatcher() { return keys_; }
    FileUtils& files() { return *files_; }
    TextureCache& textureCache() { return *textures_; }
    // Property lists read at run time again and again (the localisation file), kept parsed.
    PlistCache& plists();
    SettingsStore& settings();
    // The store lives in the writable directory; it is opened on first use.
    void setSettingsStore(std::unique_ptr<SettingsStore> store);
    AudioEngine& audio() { return *audio_; }
    void setAudioEngine(std::unique_ptr<AudioEngine> audio);
    NativeBridge& native() { return *native_; }
    Random& random() { return random_; }
    TextRenderer& textRenderer();
    Compositor& compositor();
    const std::string& deviceLanguage() const { return language_; }
    void setDeviceLanguage(std::string code) { language_ = std::move(code); }

private:
    // The frame list over the whole target, cleared first unless an opaque background covers it.
    void composeWhole(Surface& target, const AffineTransform& toTarget);
    friend class HttpClient;
    Director();
    ~Director();
    void deliverInput();
    void applySceneChange();
    void finishTransition();

    struct Pending {
        enum class Op { Replace, Push, Pop, DropUnder } op;
        RefPtr<Scene> scene;
    };
    struct QueuedInput {
        bool back = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchPoint> points;
    };

    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    double interval_ = 1.0 / 60;
    bool stats_ = false;
    bool animating_ = true;
    uint64_t pass_ = 0;
    uint64_t arrivals_ = 0;
    uint64_t frames_ = 0;
    double time_ = 0;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Transition> transition_;
    std::deque<Pending> pending_;
    std::deque<QueuedInput> input_;
    // Reused by every frame, so a steady frame allocates nothing for its draw list.
    DrawList frameList_;

    ActionManager actions_;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<PlistCache> plists_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<NativeBridge> native_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Compositor> compositor_;
    std::unique_ptr<HttpClient> http_;
    Random random_;
    std::string language_ = "en";
};

}  // namespace eng
