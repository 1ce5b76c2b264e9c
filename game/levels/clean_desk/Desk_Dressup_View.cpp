#include "game/levels/clean_desk/Desk_Dressup_View.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/ViewFactory.h"

eng::RefPtr<eng::Scene> Desk_Dressup_View::scene() { return view::sceneWith(create()); }

eng::RefPtr<Desk_Dressup_View> Desk_Dressup_View::create() { return view::build<Desk_Dressup_View>(); }

bool Desk_Dressup_View::init() {
    if (!SceneFrame::init()) return false;
    eng::log::info("Desk_Dressup_View: built (placeholder, nothing to decorate yet)");
    return true;
}
