#pragma once
// Real scenes of the built pack, each brought on the harness to a busy moment: the title with
// its skeletons and birds, the Hospital's doctor's room with the girl and the tool tray, and
// the Hospital dress-up with the girl dressed. Shared by the drawing tests (frames compared
// pixel for pixel) and the frame benchmark (the same scenes measured), so both look at the
// same pictures. Free of GoogleTest: a failed build returns false.
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Globals.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace realscenes {

enum class Which { Title, HospitalRoom, Dressup };

inline const char* nameOf(Which w) {
    switch (w) {
        case Which::Title: return "title";
        case Which::HospitalRoom: return "hospital_room";
        case Which::Dressup: return "dressup";
    }
    return "?";
}

inline eng::HarnessOptions options(const std::string& assets) {
    eng::HarnessOptions o;
    o.window = {1024, 768};
    o.language = "en";
    o.assetsDir = assets;
    o.hooks = pemblewickHooks();
    return o;
}

// Launches and brings the scene on. The harness must be fresh.
inline bool bringOn(eng::Harness& h, Which which) {
    if (!h.launch()) return false;
    // The title: its skeletons, birds and buttons all in and moving.
    h.advance(5);
    if (which == Which::Title) return true;
    Running_View = 1;
    eng::RefPtr<P2_Docter_view> view = P2_Docter_view::create();
    if (!view) return false;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(view.get());
    eng::Director::get().replaceScene(scene.get());
    h.advance(0.1);
    if (which == Which::HospitalRoom) {
        // The tap on the girl zooms into the room; the plucker comes in.
        h.advance(1.2);
        if (!view->girl()) return false;
        const eng::Rect box = view->girl()->getBoundingBox();
        h.tap({box.midX(), box.midY()});
        h.advance(1.0);
        return true;
    }
    if (!view->dressup()) return false;
    view->dressup_call();
    h.advance(1.5);
    return true;
}

}  // namespace realscenes
