#include "game/menus/LevelFirstScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/menus/StickerView.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/levels/tea_party/DustRemoveView.h"

namespace {

using SceneMaker = eng::RefPtr<eng::Scene> (*)();

// Each level's first screen, by identifier. A level that has no scene yet has no maker; when
// its first scene class exists, its scene() goes here (as under 1 and 3) and nothing else has
// to change.
SceneMaker makerFor(int32_t runningView) {
    switch (runningView) {
        case 1: return &P2_Docter_view::scene;  // Hospital
        case 2: return &Desk_CleanUp_View::scene;  // Clean Desk
        case 3: return &StickerView::scene;  // Stickers
        case 4: return &ToastBreadView::scene;  // Kitchen
        case 5: return &DustRemoveView::scene;  // Tea Party
        default: return nullptr;
    }
}

bool knownLevel(int32_t runningView) { return runningView >= 1 && runningView <= 5; }

}  // namespace

eng::RefPtr<eng::Scene> LevelFirstScene(int32_t runningView) {
    if (!knownLevel(runningView)) {
        eng::log::error("LevelFirstScene: no level " + std::to_string(runningView));
        return nullptr;
    }
    SceneMaker maker = makerFor(runningView);
    return maker ? maker() : nullptr;
}

bool LevelIsAvailable(int32_t runningView) { return knownLevel(runningView) && makerFor(runningView) != nullptr; }
