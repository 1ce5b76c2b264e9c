#pragma once
// A stand-in game for the host's pipeline tests: one layer that writes every touch, back key,
// lifecycle call and inbound host call into a log, stamped with the director's frame, so two
// runs can be compared event for event.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace probe {

class ProbeLayer : public eng::Layer {
public:
    explicit ProbeLayer(std::shared_ptr<std::string> log) : log_(std::move(log)) {}
    void onTouchesBegan(const std::vector<eng::Touch*>& t) override { write('B', t); }
    void onTouchesMoved(const std::vector<eng::Touch*>& t) override { write('M', t); }
    void onTouchesEnded(const std::vector<eng::Touch*>& t) override { write('E', t); }
    void onKeyBackClicked() override { mark("K"); }
    void mark(const std::string& what) {
        *log_ += what + "@" + std::to_string(eng::Director::get().frames()) + ";";
    }

private:
    void write(char phase, const std::vector<eng::Touch*>& touches) {
        for (auto* t : touches) {
            char b[96];
            std::snprintf(b, sizeof b, "%c%d:%.2f,%.2f", phase, t->getId(), t->getLocation().x, t->getLocation().y);
            mark(b);
        }
    }
    std::shared_ptr<std::string> log_;
};

class ProbeApp : public eng::Application {
public:
    explicit ProbeApp(std::shared_ptr<std::string> log) : log_(std::move(log)) {}
    bool applicationDidFinishLaunching() override {
        eng::Director& d = eng::Director::get();
        d.touchDispatcher().setMultiTouch(true);
        auto scene = eng::Scene::create();
        layer_ = eng::make<ProbeLayer>(log_);
        layer_->setTouchEnabled(true);
        layer_->setKeypadEnabled(true);
        scene->addChild(layer_.get());
        d.runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {
        layer_->mark("G");
        eng::Director::get().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        layer_->mark("F");
        eng::Director::get().startAnimation();
    }
    ProbeLayer* layer() const { return layer_.get(); }

private:
    std::shared_ptr<std::string> log_;
    eng::RefPtr<ProbeLayer> layer_;
};

// Hooks of a probe game writing into `log`; the global "events" reads it back.
inline eng::GameHooks hooks(std::shared_ptr<std::string> log) {
    eng::GameHooks h;
    auto app = std::make_shared<ProbeApp*>(nullptr);
    h.createApp = [log, app] {
        auto a = std::make_unique<ProbeApp>(log);
        *app = a.get();
        return std::unique_ptr<eng::Application>(std::move(a));
    };
    h.global = [log](const std::string& name) -> std::optional<std::string> {
        if (name == "events") return *log;
        return std::nullopt;
    };
    h.inbound = [app](const std::string& name, const std::string& arg) {
        if (name != "Mark" || !*app) return false;
        (*app)->layer()->mark("H" + arg);
        return true;
    };
    return h;
}

}  // namespace probe
