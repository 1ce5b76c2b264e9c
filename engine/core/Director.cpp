#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistCache.h"
#include "engine/io/SettingsStore.h"
#include "engine/native/NativeBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/DrawList.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/text/TextRenderer.h"

namespace eng {

namespace {
Director* g_director = nullptr;  // the engine's single instance
}

Director& Director::get() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

bool Director::exists() { return g_director != nullptr; }

void Director::destroy() {
    if (!g_director) return;
    Director* d = g_director;
    // Scenes go first, while the services their nodes unregister from still exist.
    if (d->transition_) {
        d->transition_->cleanup();
        d->transition_ = nullptr;
    }
    d->pending_.clear();
    while (!d->stack_.empty()) {
        RefPtr<Scene> s = d->stack_.back();
        d->stack_.pop_back();
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    // Held fingers keep their menus; pending requests hold nodes. Let go of both while the
    // dispatchers those nodes unregister from still exist.
    d->touches_.reset();
    d->input_.clear();
    HttpClient::destroy();
    delete d;
    g_director = nullptr;
}

Director::Director()
    : files_(std::make_unique<FileUtils>()),
      audio_(std::make_unique<RecordingAudioEngine>()),
      native_(std::make_unique<NativeBridge>()) {
    textures_ = std::make_unique<TextureCache>(*files_);
}

Director::~Director() = default;

SettingsStore& Director::settings() {
    if (!settings_) {
        std::string path = files_->writableFullPath("settings.xml");
        settings_ = std::make_unique<SettingsStore>(path);
    }
    return *settings_;
}

PlistCache& Director::plists() {
    if (!plists_) plists_ = std::make_unique<PlistCache>();
    return *plists_;
}

TextRenderer& Director::textRenderer() {
    if (!text_) text_ = std::make_unique<TextRenderer>();
    return *text_;
}

Compositor& Director::compositor() {
    if (!compositor_) compositor_ = std::make_unique<Compositor>();
    return *compositor_;
}

void Director::setSettingsStore(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }
void Director::setAudioEngine(std::unique_ptr<AudioEngine> audio) {
    if (audio) audio_ = std::move(audio);
}

Vec2 Director::convertToGL(Vec2 view) const {
    float sx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 1;
    float sy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 1;
    return {view.x * sx, designSize_.height - view.y * sy};
}

Vec2 Director::convertToUI(Vec2 design) const {
    float sx = designSize_.width > 0 ? frameSize_.width / designSize_.width : 1;
    float sy = designSize_.height > 0 ? frameSize_.height / designSize_.height : 1;
    return {design.x * sx, (designSize_.height - design.y) * sy};
}

// ---- scenes ----

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        log::error("runWithScene: no scene");
        return;
    }
    if (!stack_.empty() || transition_) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) {
        log::error("replaceScene: no scene (the scene failed to build)");
        return;
    }
    pending_.push_back({Pending::Op::Replace, scene});
}

void Director::pushScene(RefPtr<Scene> scene) {
    if (!scene) {
        log::error("pushScene: no scene");
        return;
    }
    pending_.push_back({Pending::Op::Push, scene});
}

void Director::popScene() { pending_.push_back({Pending::Op::Pop, nullptr}); }

void Director::dropScenesUnderRunning() { pending_.push_back({Pending::Op::DropUnder, nullptr}); }

Scene* Director::getRunningScene() const {
    if (transition_) return transition_.get();
    return stack_.empty() ? nullptr : stack_.back().get();
}

bool Director::isInTransition() const { return transition_ != nullptr; }

void Director::finishTransition() {
    RefPtr<Transition> t = transition_;
    transition_ = nullptr;
    if (Scene* out = t->outgoing()) {
        out->onExit();
        out->cleanup();
    }
    if (!stack_.empty()) stack_.back() = t->incoming();
    else stack_.emplace_back(t->incoming());
    t->onExit();
    t->incoming()->onEnterTransitionDidFinish();
}

void Director::applySceneChange() {
    // A change asked for while a transition runs waits until it ends.
    while (!pending_.empty() && !transition_) {
        Pending p = pending_.front();
        pending_.pop_front();
        touches_.reset();
        if (p.op == Pending::Op::Pop) {
            if (stack_.size() <= 1) {
                log::warn("popScene: nothing under the running scene");
                continue;
            }
            RefPtr<Scene> top = stack_.back();
            stack_.pop_back();
            top->onExit();
            top->cleanup();
            stack_.back()->onEnter();
            continue;
        }
        if (p.op == Pending::Op::DropUnder) {
            // Scenes under the running one were exited when they were covered.
            while (stack_.size() > 1) {
                RefPtr<Scene> under = stack_.front();
                stack_.erase(stack_.begin());
                under->cleanup();
            }
            continue;
        }
        if (p.op == Pending::Op::Push) {
            if (!stack_.empty()) stack_.back()->onExit();
            stack_.push_back(p.scene);
            p.scene->onEnter();
            p.scene->onEnterTransitionDidFinish();
            continue;
        }
        if (auto* t = dynamic_cast<Transition*>(p.scene.get())) {
            transition_ = t;
            t->begin(stack_.empty() ? nullptr : stack_.back().get());
            t->onEnter();
            continue;
        }
        if (!stack_.empty()) {
            RefPtr<Scene> old = stack_.back();
            old->onExit();
            old->cleanup();
            stack_.back() = p.scene;
        } else {
            stack_.push_back(p.scene);
        }
        p.scene->onEnter();
        p.scene->onEnterTransitionDidFinish();
    }
}

// ---- frame ----

void Director::queueTouches(TouchPhase phase, std::vector<TouchPoint> points) {
    input_.push_back({false, phase, std::move(points)});
}

void Director::queueBackKey() { input_.push_back({true, TouchPhase::Began, {}}); }

void Director::deliverInput() {
    while (!input_.empty()) {
        QueuedInput in = std::move(input_.front());
        input_.pop_front();
        bool blocked = transition_ != nullptr;
        if (in.back) {
            if (!blocked) keys_.dispatchBack();
            continue;
        }
        touches_.dispatch(in.phase, in.points, getRunningScene(), blocked);
    }
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    deliverInput();
    // Finished HTTP requests report on the main thread, with the input of the frame.
    if (HttpClient::exists()) HttpClient::get().pollCompletions();
    ++pass_;
    ++frames_;
    time_ += dt;
    audio_->advance(time_);
    actions_.update(dt, pass_);
    scheduler_.runUpdates(dt, pass_);
    scheduler_.runTimers(dt, pass_);
    if (transition_ && transition_->advance(dt)) finishTransition();
    applySceneChange();
}

void Director::drawScene(DrawList& out) {
    if (Scene* s = getRunningScene()) s->visit(out, AffineTransform::identity());
}

namespace {
int wholePixels(float points) {
    // A design size that is not a finite positive number still gets a drawable frame.
    if (!(points >= 1) || !std::isfinite(points)) return 1;
    return static_cast<int>(std::min(std::lround(points), 16384L));
}
}  // namespace

int Director::framePixelsWide() const { return wholePixels(designSize_.width); }
int Director::framePixelsHigh() const { return wholePixels(designSize_.height); }

void Director::composeWhole(Surface& target, const AffineTransform& toTarget) {
    // An opaque background over the whole frame overwrites every pixel: clearing first is wasted.
    if (!compositor().firstCoversTarget(frameList_, target.width(), target.height(), toTarget))
        target.clear({0, 0, 0, 255});
    compositor().draw(frameList_, target, toTarget);
}

void Director::drawFrame(Surface& target) {
    if (target.empty()) return;
    frameList_.clear();
    drawScene(frameList_);
    composeWhole(target, Compositor::designToPixels(designSize_, target.width(), target.height()));
    // The list points at textures; let them go with their nodes.
    frameList_.clear();
}

void Director::drawFrame(Surface& target, DamageTracker& damage) {
    if (target.empty()) return;
    frameList_.clear();
    drawScene(frameList_);
    const AffineTransform toTarget = Compositor::designToPixels(designSize_, target.width(), target.height());
    const DamageRegion& changed = damage.update(frameList_, target.width(), target.height(), toTarget);
    if (changed.area() * 3 >= int64_t(target.width()) * target.height()) {
        // A third or more of the frame changed: the items inside are most of what the frame
        // costs (the idle title screen's damage, half of it, cost 1.1 of a whole frame drawn
        // through 130 clip boxes), so the frame is drawn whole, with the same pixels.
        composeWhole(target, toTarget);
    } else {
        // Under an opaque background over the whole frame the damaged boxes are overwritten
        // whole, as the full frame is: clearing them first is wasted.
        if (!compositor().firstCoversTarget(frameList_, target.width(), target.height(), toTarget)) {
            const uint32_t black = Surface::premultiply({0, 0, 0, 255});
            Image& pixels = target.image();
            for (const CompositeBox& b : changed.disjoint())
                for (int y = b.y0; y < b.y1; ++y)
                    std::fill_n(pixels.pixels.begin() + static_cast<ptrdiff_t>(y) * pixels.width + b.x0, b.width(),
                                black);
        }
        // The damaged boxes alone could not be drawn (pixman refused the clip): the whole frame
        // is, and the tracker keeps that as the frame shown.
        if (!compositor().draw(frameList_, target, toTarget, changed)) composeWhole(target, toTarget);
    }
    frameList_.clear();
}

}  // namespace eng
