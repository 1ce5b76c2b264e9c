/*
 * Steers the running game with touches and back keys, waits for it to react, then judges the move
 * by the scene name or Running_View. The level map is the hub: openLevel refuses to start
 * elsewhere, and toTitle goes through the map unless the title already shows. Waits are stepped
 * through the monkey, so its frame count and ticker cover them too.
 */
#include "host/soak/SoakGuide.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/NodeTargets.h"
#include "game/menus/LevelTable.h"
#include "host/soak/Monkey.h"

namespace pwhost {

// Rounds to whole frames: at 60 a second, 0.6 s is 36 frames.
void SoakGuide::settle(double seconds) { monkey_.frames(std::lround(seconds / eng::Harness::kFrame)); }

std::string SoakGuide::settledScene() const {
    if (eng::Director::get().isInTransition()) return "";
    return h_.sceneName();
}

int SoakGuide::runningView() const {
    const auto v = h_.global("Running_View");
    // Text that is no number gives 0 as well, the same as a missing variable.
    return v ? std::atoi(v->c_str()) : 0;
}

bool SoakGuide::tapPicture(const std::string& picture) {
    const eng::Size screen = eng::Director::get().getWinSize();
    const eng::PictureChoice c = eng::choosePicture(h_.spritesShowing(picture), screen);
    if (!c.sprite || !eng::isShownOnScreen(*c.sprite)) return false;
    const eng::Vec2 p = eng::pointInBox(c.box, {0.5f, 0.5f}, {}, screen);
    // Press and release fall in separate frames, so the game runs a frame with the finger down.
    h_.down(p);
    monkey_.frames(1);
    h_.up(p);
    monkey_.frames(1);
    return true;
}

bool SoakGuide::restart() {
    // Counted before the attempt, so a failed restart shows in the total too.
    ++restarts_;
    eng::log::info("soak: starting the game again to reach the level map");
    if (!h_.restart()) return false;
    settle(6);
    return true;
}

bool SoakGuide::toLevelMap() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Full height again, whatever banner the monkey left: the map's areas are where they are.
        h_.inbound("ScaleMyView", "99");
        const std::string scene = settledScene();
        if (scene == kMapScene && !h_.hasOverlay("LanguageSelection")) return true;
        if (scene.empty()) {
            settle(0.5);
            continue;
        }
        // Even attempts try Play; odd ones fall through to the back key, so one unanswered tap is
        // not repeated forever.
        if (scene == kTitleScene && attempt % 2 == 0 && tapPicture(kPlayPicture)) {
            settle(3);
            continue;
        }
        // In a level the panel's gear opens the way back to the map; elsewhere (and when the
        // gear is busy) the back key, which closes popups and leaves levels.
        if (attempt % 3 == 2 && tapPicture(kGearPicture)) {
            // Gives the panel time to show its menu button; if none shows, the back key below
            // still gets its turn.
            settle(0.6);
            if (tapPicture(kMenuPicture)) {
                settle(3);
                continue;
            }
        }
        eng::Director::get().queueBackKey();
        settle(2.5);
    }
    if (!restart()) return false;
    for (int attempt = 0; attempt < 4 && settledScene() != kMapScene; ++attempt) {
        if (!tapPicture(kPlayPicture)) eng::Director::get().queueBackKey();
        settle(3);
    }
    // The loop also ends when its four attempts run out, so the scene is checked again.
    return settledScene() == kMapScene;
}

bool SoakGuide::toTitle() {
    if (settledScene() == kTitleScene) return true;
    if (!toLevelMap()) return false;
    eng::Director::get().queueBackKey();
    settle(2.5);
    return settledScene() == kTitleScene;
}

bool SoakGuide::openLevel(int choice) {
    const LevelEntry* e = levelEntryForChoice(choice);
    if (!e || settledScene() != kMapScene) return false;
    const eng::Vec2 p = (e->lowerLeft + e->upperRight) * 0.5f;
    h_.down(p);
    monkey_.frames(1);
    h_.up(p);
    monkey_.frames(1);
    settle(3.5);
    // Leaving the map is not enough: the identifier must be that of the level asked for.
    return settledScene() != kMapScene && runningView() == e->runningView;
}

bool SoakGuide::walk(bool next) {
    const int before = runningView();
    if (!tapPicture(next ? kNextPicture : kPrevPicture)) return false;
    settle(3.5);
    // An unchanged identifier means the tap led to no other level.
    return runningView() != before && !settledScene().empty();
}

}  // namespace pwhost
