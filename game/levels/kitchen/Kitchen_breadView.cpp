#include "game/levels/kitchen/Kitchen_breadView.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/ViewFactory.h"

eng::RefPtr<eng::Scene> Kitchen_breadView::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_breadView> Kitchen_breadView::create() { return view::build<Kitchen_breadView>(); }

bool Kitchen_breadView::init() {
    if (!SceneFrame::init()) return false;
    eng::log::info(kBuiltLine);
    return true;
}
