#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Surface.h"
#include "host/desktop/FrameStepper.h"
#include "host/desktop/GameSession.h"
#include "host/desktop/PointerMapper.h"
#include "host/desktop/StepBudget.h"
#include "host/web/WebHostBridge.h"
#include "host/web/WebStorage.h"

namespace pwhost {

// What the page asked for in its address (?seed=7&lang=fr&window=1136x640&clock=manual).
struct WebOptions {
    eng::Size window{1024, 768};
    std::string language = "en";
    std::optional<uint64_t> seed;
    // The page steps the frames itself (step()) instead of following the real time: for checks
    // that compare the page with a headless run frame for frame.
    bool manualClock = false;
};

// The game in a browser page: one session on the director, fixed frames taken out of the
// real elapsed time on each animation frame, the composed frame's changed parts put on the page's canvas, the
// page's pointer, key and visibility events turned into host commands, the settings store
// kept in the browser's storage.
class WebRun {
public:
    explicit WebRun(WebOptions options);
    ~WebRun();
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    bool launch();

    // One animation frame of the page; `nowMs` is the page's clock.
    void animationFrame(double nowMs);
    // Manual clock: runs this many fixed frames now (then draws).
    void step(int frames);

    // Page events, points in launch-window pixels (top-left origin).
    enum class PointerKind { Down, Move, Up, Cancel };
    void mouse(PointerKind kind, int button, eng::Vec2 at, bool ctrl);
    void finger(PointerKind kind, int64_t id, eng::Vec2 at);
    void ctrl(bool down);
    void back();
    void visibility(bool hidden);
    // The page is going away: the store is written and kept now.
    void leaving();

    std::string sceneName() const { return session_ ? session_->sceneName() : ""; }
    // A program-wide global of the game as text, "" when there is none of that name.
    std::string global(const std::string& name) const;
    // For checks: one GET through the engine's HTTP client; its answer arrives during a later
    // frame, as "CODE BODY" or "error MESSAGE" ("" until then).
    void probeHttp(const std::string& url);
    const std::string& httpProbeAnswer() const { return httpProbe_; }
    uint64_t frames() const { return stepper_ ? stepper_->frames() : 0; }
    const WebOptions& options() const { return options_; }

private:
    void draw();

    WebOptions options_;
    WebHostBridge bridge_;
    WebStorage storage_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<FrameStepper> stepper_;
    std::unique_ptr<PointerMapper> mapper_;
    std::unique_ptr<eng::Surface> frame_;
    // The canvas keeps what it was given: each frame only the pixels that changed are drawn
    // and sent to it.
    eng::DamageTracker damage_;
    std::vector<uint8_t> rgba_;
    std::vector<int32_t> boxes_;
    StepBudget budget_{FrameStepper::kStep};
    double lastMs_ = -1;
    bool hidden_ = false;
    std::string title_;
    std::string httpProbe_;
};

}  // namespace pwhost
