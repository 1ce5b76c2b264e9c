#include "game/levels/tea_party/TeaCloseUp.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"

TeaCloseUp::TeaCloseUp() : LevelScene(DressupKind::None) {}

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

void TeaCloseUp::reportAndLeave(const std::function<void(TeaParty&)>& report) {
    teaPourLoad = false;
    eng::RefPtr<TeaCloseUp> keep(this);  // removal must not free this before the call ends
    if (TeaParty* p = party()) report(*p);
    removeFromParent();
}
