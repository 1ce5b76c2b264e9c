// Building each scene of the game, with a cold texture cache (every picture decoded from its
// file) and a warm one (the scene built before and left, its pictures kept aside as they are
// when a child comes back to a scene), cold and warm alternating round by round. The time is
// the scene's construction, the switch to it and its first frame. First, headless start to
// the first frame: the engine set up, the game launched and one frame played, which must stay
// under 60 ms.
//
//   build/bench/load_bench [--rounds N]
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/levels/clean_desk/Desk_Dressup_View.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/levels/kitchen/Kitchen_View_BreadCollect.h"
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"
#include "game/levels/kitchen/Kitchen_View_Decorate.h"
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"
#include "game/levels/kitchen/Kitchen_breadView.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/levels/tea_party/DustRemoveView.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/levels/tea_party/TeaPartyEnding.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/MainScreen.h"
#include "game/menus/StickerView.h"
#include "game/shell/GameHooks.h"
#include "game/shell/SplashScreen.h"

namespace {

eng::HarnessOptions gameOptions() {
    eng::HarnessOptions o;
    o.assetsDir = PW_ASSETS;
    o.hooks = pemblewickHooks();
    return o;
}

struct SceneMaker {
    const char* name;
    eng::RefPtr<eng::Scene> (*make)();
};

const SceneMaker kScenes[] = {
    {"SplashScreen", &SplashScreen::scene},
    {"MainScreen", &MainScreen::scene},
    {"LevelScreen", &LevelScreen::scene},
    {"P2_Docter_view", &P2_Docter_view::scene},
    {"Kitchen_breadView", &Kitchen_breadView::scene},
    {"ToastBreadView", &ToastBreadView::scene},
    {"Kitchen_View_BreadCollect", &Kitchen_View_BreadCollect::scene},
    {"Kitchen_View_ButterApply", &Kitchen_View_ButterApply::scene},
    {"Kitchen_View_FruitCollect", &Kitchen_View_FruitCollect::scene},
    {"Kitchen_View_Decorate", &Kitchen_View_Decorate::scene},
    {"Desk_CleanUp_View", &Desk_CleanUp_View::scene},
    {"Desk_Dressup_View", &Desk_Dressup_View::scene},
    {"StickerView", &StickerView::scene},
    {"TeaParty", &TeaParty::scene},
    {"DustRemoveView", &DustRemoveView::scene},
    {"TeaPartyEnding", &TeaPartyEnding::scene},
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArg(argc, argv, 7);

    // Start to first frame, each run a fresh engine; the teardown is not counted. Once with the
    // harness's own data folder (memory-backed where it can be) and once with one on the disk,
    // as a device has it: launch writes the settings store, synced.
    std::string diskTmpl = (std::filesystem::temp_directory_path() / "pw-load-bench-XXXXXX").string();
    const bool haveDisk = mkdtemp(diskTmpl.data()) != nullptr;
    std::vector<bench::Job> start;
    std::unique_ptr<eng::Harness> h;
    int diskRun = 0;
    start.push_back({"start_to_first_frame",
                     [&] {
                         h = std::make_unique<eng::Harness>(gameOptions());
                         h->launch();
                         h->frame();
                     },
                     {},
                     [&] { h.reset(); }});
    if (haveDisk)
        start.push_back({"start_to_first_frame_data_on_disk",
                         [&] {
                             eng::HarnessOptions o = gameOptions();
                             // A fresh folder each run: a first launch, as on a new device.
                             o.dataDir = diskTmpl + "/" + std::to_string(diskRun++);
                             std::filesystem::create_directories(o.dataDir);
                             h = std::make_unique<eng::Harness>(o);
                             h->launch();
                             h->frame();
                         },
                         {},
                         [&] { h.reset(); }});
    bench::alternate(start, rounds);
    h.reset();
    std::printf("Headless start to first frame: median %.2f ms  (target < 60 ms)\n", start[0].median());
    if (haveDisk) {
        std::printf("  with the data folder on disk:  median %.2f ms  (target < 60 ms)\n", start[1].median());
        std::error_code ec;
        std::filesystem::remove_all(diskTmpl, ec);
    }

    h = std::make_unique<eng::Harness>(gameOptions());
    h->launch();
    h->advance(3);
    eng::Director& d = eng::Director::get();
    auto leave = [&] {
        // What was running goes away, and with it the references its nodes held.
        h->runPlainScene();
        h->frame();
        h->frame();
    };
    std::vector<bench::Job> jobs;
    for (const SceneMaker& s : kScenes) {
        auto build = [&h, &d, make = s.make] {
            eng::RefPtr<eng::Scene> scene = make();
            if (scene) d.replaceScene(scene);
            h->frame();
        };
        jobs.push_back({std::string(s.name) + "/cold", build, {}, [&, leave] {
                            leave();
                            d.textureCache().removeAll();
                            d.textureCache().setKeptBudget(0);
                            d.textureCache().setKeptBudget(eng::TextureCache::kDefaultKeptBytes);
                        }});
        jobs.push_back({std::string(s.name) + "/warm", build, {}, [&, leave, build] {
                            leave();
                            d.textureCache().removeAll();
                            build();
                            leave();
                            d.textureCache().removeUnused();
                        }});
    }
    bench::alternate(jobs, rounds);
    std::printf("\n%-28s %10s %10s %8s\n", "scene", "cold ms", "warm ms", "warm/cold");
    double cold = 0, warm = 0;
    for (size_t i = 0; i + 1 < jobs.size(); i += 2) {
        const double c = jobs[i].median(), w = jobs[i + 1].median();
        cold += c;
        warm += w;
        std::printf("%-28s %10.2f %10.2f %8.2f\n", kScenes[i / 2].name, c, w, w / c);
    }
    std::printf("%-28s %10.2f %10.2f %8.2f\n", "all scenes", cold, warm, warm / cold);
    return 0;
}
