// What the Kitchen's scenes share: each builds on every screen class with the
// pictures it needs, shifts its layer as its group does on tall screens, and leaves for the
// level screen by the back key once that is on.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"
#include "game/levels/kitchen/Kitchen_View_Decorate.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/shell/Globals.h"
#include "tests/game/ShellTestKit.h"

namespace {

struct SceneCase {
    const char* name;
    eng::RefPtr<eng::Scene> (*make)();
    // The layer's x on a 1136 x 640 window: the toaster adds I5_Width, the others 44.
    float tallShift;
    // What the scene writes to Dressup_View (the lunch box is the share's second kind).
    int32_t dressup = 0;
};

const SceneCase kScenes[] = {
    {"ToastBreadView", &ToastBreadView::scene, 44},
    {"Kitchen_View_BreadCollect", &Kitchen_View_BreadCollect::scene, 44},
    {"Kitchen_View_ButterApply", &Kitchen_View_ButterApply::scene, 44},
    {"Kitchen_View_FruitCollect", &Kitchen_View_FruitCollect::scene, 44},
    {"Kitchen_breadView", &Kitchen_breadView::scene, 44},
    {"Kitchen_View_Decorate", &Kitchen_View_Decorate::scene, 44, 2},
};

void runOn(eng::Harness& h, const SceneCase& c) {
    eng::RefPtr<eng::Scene> scene = c.make();
    ASSERT_TRUE(scene) << c.name;
    eng::Director::get().runWithScene(scene.get());
    h.frame();
    ASSERT_EQ(h.sceneName(), c.name);
}

TEST(KitchenFrame, EachSceneBuildsOnBothScreenClassesWithEveryPicture) {
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1136, 640}}) {
        for (const SceneCase& c : kScenes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(window.width)));
            eng::log::clearMissingAssets();
            eng::Harness h{shelltest::options(window)};
            ASSERT_TRUE(h.launch());
            h.advance(3);
            runOn(h, c);
            EXPECT_EQ(Dressup_View, c.dressup);
            EXPECT_FLOAT_EQ(h.mainLayer()->getPositionX(), window.width == 1136 ? c.tallShift : 0.0f);
            h.advance(1.5);
            EXPECT_TRUE(eng::log::missingAssets().empty())
                << "first missing: " << (eng::log::missingAssets().empty() ? "" : eng::log::missingAssets().front());
        }
    }
}

TEST(KitchenFrame, TheBackKeyIsOffForThreeSecondsThenLeavesForTheLevelScreen) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        eng::Harness h{shelltest::options()};
        ASSERT_TRUE(h.launch());
        h.advance(3);
        runOn(h, c);
        h.advance(2.5);
        h.back();
        h.advance(1.5);
        EXPECT_EQ(h.sceneName(), c.name);
        h.advance(1.0);
        h.back();
        h.advance(1.2);
        EXPECT_EQ(h.sceneName(), "LevelScreen");
    }
}

}  // namespace
