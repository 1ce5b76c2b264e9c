/*
 * Sets up the desk cleaning scene and holds the small steps its tasks share. init() opens the
 * level frame, runs the builders in a fixed order, schedules the opening voice and closes the
 * frame; Next_View() later swaps in the dress-up scene. The helpers between them play sounds,
 * burst particles, pause touches and show hand hints, and the numbered lookups give null for a
 * number out of range.
 */
#include "game/levels/clean_desk/Desk_CleanUp_View.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_Dressup_View.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

Desk_CleanUp_View::Desk_CleanUp_View() : LevelScene(DressupKind::None) { setKeyBackForm(KeyBackForm::Standard); }

Desk_CleanUp_View::~Desk_CleanUp_View() = default;

eng::RefPtr<eng::Scene> Desk_CleanUp_View::scene() { return view::sceneWith(create()); }

eng::RefPtr<Desk_CleanUp_View> Desk_CleanUp_View::create() { return view::build<Desk_CleanUp_View>(); }

bool Desk_CleanUp_View::init() {
    LevelSetup setup;
    setup.screenName = "Desk_CleanUp_View";
    setup.offset = ScreenOffset::KeypadGroup;
    setup.panelZ = 100;
    setup.particlesZ = 100;
    if (!beginLevel(setup)) return false;

    // The first builder to return false ends init(): if the table fails, the store room is not
    // tried and finishLevel() is not reached.
    if (!buildTable() || !buildStoreRoom()) return false;
    buildSorting();
    if (!buildCloseUps()) return false;
    buildTools();
    buildMarksAndFoam();
    buildTapGames();
    buildOverlays();

    scheduleOnce(
        "Start_Vocal", [this](float) { Start_Vocal(); }, 0.3);
    finishLevel();
    return true;
}

void Desk_CleanUp_View::Start_Vocal() { effect(kOpeningVoice); }

void Desk_CleanUp_View::set_touch_on() {
    settingShow();
    TouchOn();
}

void Desk_CleanUp_View::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Ignored); }

void Desk_CleanUp_View::Next_View() {
    // The next scene is built before the switch, so a null result leaves this one running.
    eng::RefPtr<eng::Scene> next = Desk_Dressup_View::scene();
    if (!next) {
        eng::log::error("Desk_CleanUp_View: the desk dress-up could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Shared small steps

void Desk_CleanUp_View::burstAt(eng::Vec2 at, float delay) {
    if (particles_) particles_->ResetParticle(false, at, delay);
}

uint32_t Desk_CleanUp_View::effect(const std::string& file, bool loop) {
    return eng::Director::get().audio().playEffect(file, loop);
}

// Touches stop at once; the timer ends the pause through set_touch_on(), which also calls
// settingShow().
void Desk_CleanUp_View::touchOffFor(float seconds) {
    TouchOff();
    scheduleOnce(
        "set_touch_on", [this](float) { set_touch_on(); }, seconds);
}

void Desk_CleanUp_View::hideHandHint() {
    if (hints_) hints_->HideHint();
}

// Takes design points and converts them through layout, while blinkHint() passes its point on
// unconverted. Both hide the current hint before starting another.
void Desk_CleanUp_View::oneWayHint(float delay, eng::Vec2 from, eng::Vec2 to) {
    if (!hints_) return;
    hints_->HideHint();
    hints_->OneWayHintAnimation(delay, layout::x(from.x), layout::y(from.y), layout::x(to.x), layout::y(to.y), -1, 1);
}

void Desk_CleanUp_View::blinkHint(eng::Vec2 at, float delay) {
    if (!hints_) return;
    hints_->HideHint();
    hints_->BlinkHint(at, delay);
}

// ---------------------------------------------------------------------------------------------
// Lookups

eng::Sprite* Desk_CleanUp_View::storeTool(int n) const { return n >= 1 && n <= 6 ? tools_[n].get() : nullptr; }
// Numbers index the array directly, so slot 0 is never returned: items_ has 7 slots, item(6) reads
// the last, and item(0) and item(7) give null.
eng::Sprite* Desk_CleanUp_View::item(int i) const { return i >= 1 && i <= 6 ? items_[i].get() : nullptr; }
eng::Sprite* Desk_CleanUp_View::bin(int j) const { return j >= 1 && j <= 3 ? bins_[j].get() : nullptr; }
eng::Sprite* Desk_CleanUp_View::binMouth(int j) const { return j >= 1 && j <= 3 ? mouths_[j].get() : nullptr; }
SkeletonNode* Desk_CleanUp_View::bee(int i) const { return i >= 1 && i <= 6 ? bees_[i].get() : nullptr; }
eng::Sprite* Desk_CleanUp_View::pen(int i) const { return i >= 1 && i <= 5 ? pens_[i].get() : nullptr; }
eng::Sprite* Desk_CleanUp_View::floatingBubble(int i) const { return i >= 1 && i <= 8 ? floaters_[i].get() : nullptr; }

// Uses the same numbers as storeTool() but returns the desk scene's own sprite: 3 gives sponge_
// here and tools_[3] there.
eng::Sprite* Desk_CleanUp_View::sceneTool(int n) const {
    switch (n) {
        case Shovel: return shovel_.get();
        case Eraser: return eraser_.get();
        case SpongeTool: return sponge_.get();
        case ShowerTool: return shower_.get();
        case TowelTool: return towel_.get();
        case PaintBrush: return paintTool_.get();
        default: return nullptr;
    }
}
