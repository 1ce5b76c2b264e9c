/*
 * Sets up, links and closes a layer that opens over the tea party. beginCloseUp builds the base
 * level and borrows the party's settings panel, and finishCloseUp ends the build. When the
 * activity is over, reportAndLeave releases the shared teaPourLoad flag, lets the caller tell the
 * party its result and takes the layer out of the tree. party() connects both ends and may give
 * null, so each use here tests it first.
 */
#include "game/levels/tea_party/TeaCloseUp.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"

TeaCloseUp::TeaCloseUp() : LevelScene(DressupKind::None) {}

// Looked up afresh on each call, so no pointer to the party is stored. A child with the right tag
// but another type fails the cast and falls through to the parent.
TeaParty* TeaCloseUp::party() const {
    if (eng::Scene* running = eng::Director::get().getRunningScene())
        if (auto* p = dynamic_cast<TeaParty*>(running->getChildByTag(TeaParty::kLayerTag))) return p;
    return dynamic_cast<TeaParty*>(getParent());
}

bool TeaCloseUp::beginCloseUp(const std::string& screenName, int particlesZ) {
    LevelSetup setup;
    setup.screenName = screenName;
    setup.withPanel = false;
    setup.particlesZ = particlesZ;
    setup.keyBackDelay = -1;
    // On false nothing below has run: touch is not switched on and panel_ is not linked, so the
    // caller must give up its own build as well.
    if (!beginLevel(setup)) return false;
    TouchActiveDelay(0);
    // Not owned in the tree: the panel stays the party's child; this only keeps it reachable
    // for the fills while the close-up lives, and the close-up never outlives the party.
    if (TeaParty* p = party()) panel_ = p->panel();
    return true;
}

void TeaCloseUp::finishCloseUp() {
    finishLevel();
    if (!isMainScreen) demoClass::VEXOPromotion_ShowHomeScreenPopup(false);
}

// The flag is cleared before the report runs, so a report that sets it again for a next stage
// keeps its value.
void TeaCloseUp::reportAndLeave(const std::function<void(TeaParty&)>& report) {
    teaPourLoad = false;
    eng::RefPtr<TeaCloseUp> keep(this);  // removal must not free this before the call ends
    if (TeaParty* p = party()) report(*p);
    removeFromParent();
}

void TeaCloseUp::buildGarden() {
    createSprite(this, isIphone5 ? "Garden_clean_Sky I5.png" : "Garden_clean_Sky.png", layout::point(512.972778, 438.799225), 0);
    createSprite(this, isIphone5 ? "Garden_clean_Background-I5.png" : "Garden_clean_Background.png", layout::centre(),
                 isIphone5 ? 0 : 1);
    createSprite(this, isIphone5 ? "Garden_clean_Background_Up_I5.png" : "Garden_clean_Background_Up.png",
                 layout::point(512, 16.537048), 1);
    createSprite(this, "School.png", {layout::x(907.267883) + static_cast<float>(I5_Width), layout::y(718.3078)}, 0);
    createSprite(this, "Garden_clean_Tree1.png", {layout::x(170.558578) - static_cast<float>(I5_Width), layout::y(620.544678)},
                 1);
    createSprite(this, "Garden_clean_Tree_.png", {layout::x(860.412903) + static_cast<float>(I5_Width), layout::y(674.452209)},
                 1);
}

void TeaCloseUp::playRandomVocal() {
    static constexpr const char* kVoices[6] = {"WOW .mp3",       "FANTASTIC .mp3",
                                               "SUPER .mp3",     "THAT'S GREAT .mp3",
                                               "YOU DOING FINE WELL DONE .mp3", "SUPER JOB .mp3"};
    // The remainder stays within 0..5, the six entries: a draw of 13 leaves 1 and plays "FANTASTIC
    // .mp3". The space before the extension belongs to the file names.
    playEffect(kVoices[eng::Director::get().random().next32() % 6]);
}
