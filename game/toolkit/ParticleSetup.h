#pragma once
// The layer through which a level scene plays its two success sparkles with their sounds.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Touch;
}

class ParticleSetup : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<ParticleSetup> create();
    bool init() override;

    // One burst after `delay` seconds: the phase-complete one when `phaseComplete`, else the
    // tool-complete one at `point`. A call while a burst is pending replaces its kind, point
    // and delay (counted from this call), so only one burst fires.
    void ResetParticle(bool phaseComplete, eng::Vec2 point, float delay);

    bool pendingKind() const { return phaseComplete_; }
    eng::Vec2 pendingPoint() const { return point_; }
    bool hasPendingBurst() const;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override { storeTouch(touches); }

    static constexpr char kToolSound[] = "particle 1.mp3";
    static constexpr char kToolParticle[] = "Tool_Completion_Particle.plist";
    static constexpr int kToolZ = 10000;
    static constexpr char kPhaseSound[] = "particle 2.mp3";
    static constexpr char kPhaseParticle[] = "PhaseCompleteParticle.plist";
    static constexpr int kPhaseZ = 9990;

private:
    void burst();

    bool phaseComplete_ = false;
    eng::Vec2 point_;
};
