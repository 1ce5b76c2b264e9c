#include "game/toolkit/SoundGate.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {
constexpr char kReopenKey[] = "SoundGate.reopen";
}

eng::RefPtr<SoundGate> SoundGate::create(eng::Node* parent, std::string file, float interval, Cut cut) {
    if (!parent) {
        eng::log::error("SoundGate \"" + file + "\": no parent");
        return nullptr;
    }
    if (!std::isfinite(interval) || interval < 0) {
        eng::log::warn("SoundGate \"" + file + "\": interval " + std::to_string(interval) + " taken as 0");
        interval = 0;
    }
    eng::RefPtr<SoundGate> gate = eng::make<SoundGate>();
    gate->file_ = std::move(file);
    gate->interval_ = interval;
    gate->cut_ = cut;
    parent->addChild(gate.get());
    return gate;
}

bool SoundGate::play() { return play(file_); }

bool SoundGate::play(const std::string& file) {
    if (!open_) return false;
    open_ = false;
    // A sound of the gate still playing (a Cut::Never one) gives way to the new one only when
    // it is cut; otherwise both play, as two drops would.
    if (cut_ == Cut::AtReopen) stopSound();
    id_ = eng::Director::get().audio().playEffect(file, false);
    sounding_ = true;
    scheduleOnce(kReopenKey, [this](float) { reopen(); }, interval_);
    return true;
}

void SoundGate::reopen() {
    unschedule(kReopenKey);
    open_ = true;
    if (cut_ == Cut::AtReopen) stopSound();
}

void SoundGate::stop() {
    unschedule(kReopenKey);
    open_ = true;
    stopSound();
}

void SoundGate::stopSound() {
    // Only the id this gate started: ids are not reused, so no other sound is cut.
    if (!sounding_) return;
    sounding_ = false;
    eng::Director::get().audio().stopEffect(id_);
}
