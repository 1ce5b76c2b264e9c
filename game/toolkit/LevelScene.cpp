/*
 * Builds the shared parts of a level in two halves, and the derived scene adds its own pieces
 * between them. beginLevel() keeps a copy of the setup and finishLevel() acts on that copy, so the
 * first must have run before the second. The small steps after that forward to the panel or the
 * particle holder and skip the call when that one is null.
 */
#include "game/toolkit/LevelScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

LevelScene::LevelScene(DressupKind kind) : dressupKind_(kind) {}

LevelScene::~LevelScene() = default;

bool LevelScene::beginLevel(const LevelSetup& setup) {
    if (!SceneFrame::init()) return false;
    setup_ = setup;
    beginLevelBuild();
    Dressup_View = static_cast<int32_t>(dressupKind_);
    if (setup.withParticles) {
        particles_ = ParticleSetup::create();
        if (particles_) addChild(particles_.get(), setup.particlesZ);
        else eng::log::error(className() + ": no particle holder");
    }
    if (setup.withPanel) {
        panel_ = SettingPanel::create();
        if (panel_) {
            addChild(panel_.get(), setup.panelZ);
            panel_->setPositionX(panel_->getPositionX() - static_cast<float>(I5_Width));
        } else {
            eng::log::error(className() + ": no settings panel");
        }
    }
    return true;
}

void LevelScene::finishLevel() {
    switch (setup_.offset) {
        case ScreenOffset::Standard: moveByScreenOffset(); break;
        case ScreenOffset::KeypadGroup: moveByScreenOffsetKeypadGroup(); break;
        case ScreenOffset::None: break;
    }
    if (!setup_.screenName.empty()) sendScreenName(setup_.screenName);
    if (setup_.keyBackDelay >= 0) scheduleKeyBack(setup_.keyBackDelay);
    if (setup_.entrySoundDelay >= 0) scheduleOnce("EntrySound", [this](float) { EntrySound(); }, setup_.entrySoundDelay);
}

void LevelScene::fillProgress() {
    ++fillCalls_;
    if (panel_) panel_->FillProgress();
}

void LevelScene::settingShow() {
    if (panel_) panel_->SettingShow();
}

void LevelScene::settingHide() {
    if (panel_) panel_->SettingHide();
}

void LevelScene::burst(eng::Vec2 at) {
    // A delay of 0 still goes through the holder's scheduler, so another burst asked for before it
    // fires replaces this one.
    if (particles_) particles_->ResetParticle(false, at, 0);
}

void LevelScene::burstPhase() {
    if (particles_) particles_->ResetParticle(true, {}, 0);
}

// The leading :: picks the free function; without it the method would call itself without end.
void LevelScene::playEffect(const std::string& file) { ::playEffect(file); }
