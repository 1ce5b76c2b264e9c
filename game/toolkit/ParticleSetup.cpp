/*
 * Plays a success sound and its sparkle from a timer. ResetParticle() stores the kind and the
 * point in fields and schedules burst(), which reads them only when it fires, so the latest call
 * decides what is played. Both fields keep their values afterwards; hasPendingBurst() tells
 * whether they are still waiting.
 */
#include "game/toolkit/ParticleSetup.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"

namespace {
constexpr char kBurstKey[] = "ParticleSetup.burst";
}

eng::RefPtr<ParticleSetup> ParticleSetup::create() { return view::build<ParticleSetup>(); }

bool ParticleSetup::init() {
    if (!SceneFrame::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool phaseComplete, eng::Vec2 point, float delay) {
    // NaN fails every comparison, so the sign test alone would let it through to the scheduler.
    if (!std::isfinite(delay) || delay < 0) {
        eng::log::warn("ParticleSetup::ResetParticle: delay " + std::to_string(delay) + " taken as 0");
        delay = 0;
    }
    phaseComplete_ = phaseComplete;
    point_ = point;
    // The same key replaces a pending burst: never two bursts from one run of calls.
    scheduleOnce(kBurstKey, [this](float) { burst(); }, delay);
}

bool ParticleSetup::hasPendingBurst() const { return isScheduled(kBurstKey); }

void ParticleSetup::burst() {
    // Played before the particle system is created, so the sound is still asked for when there is
    // no sparkle to show.
    eng::Director::get().audio().playEffect(phaseComplete_ ? kPhaseSound : kToolSound, false);
    eng::RefPtr<eng::ParticleSystem> system = eng::ParticleSystem::create(phaseComplete_ ? kPhaseParticle : kToolParticle);
    if (!system) return;
    system->setScale(POSX(), POSY());
    if (phaseComplete_) {
        // The phase burst starts at the middle of the top edge and leaves point_ unused.
        system->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height);
        addChild(system.get(), kPhaseZ);
    } else {
        system->setPosition(point_);
        addChild(system.get(), kToolZ);
    }
    system->resetSystem();
}
