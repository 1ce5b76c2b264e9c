/*
 * Takes the app from process start to its first scene, and halts drawing and sound while it is in
 * the background. The constructor resets the globals; applicationDidFinishLaunching() then applies
 * the screen class and design size, settles language, progress and sticker places, and only after
 * that runs the splash scene. Later scenes pick these values up from the globals and the settings
 * store, as the sticker book does with its places.
 */
#include "game/shell/AppController.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/shell/DeviceLanguage.h"
#include "game/shell/Globals.h"
#include "game/shell/ScreenClass.h"
#include "game/shell/SettingsKeys.h"
#include "game/shell/SettingsWrite.h"
#include "game/shell/SplashScreen.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/Layout.h"

AppController::AppController() { resetGlobals(); }

int32_t AppController::deviceLanguageIndex() {
    return device_language::indexOf(eng::Director::get().deviceLanguage());
}

bool AppController::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::get();
    const eng::Size window = director.getFrameSize();
    ScreenClass::classify(window.width, window.height).apply();

    settings::writeFloat(keys::Scale_Ratio, 1.0f);
    settings::writeBool(keys::Ad_Gravity_Bottom, true);

    My_ScreenSize = kDesignSize;
    director.setDesignResolution(kDesignSize);

    // The main screen turns it up when music is on.
    director.audio().setMusicVolume(0);

    // This and the sticker reset must come before runWithScene(), so that the first scene already
    // finds settled values.
    restoreLanguageAndProgress();
    resetStickerLayout();

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(SplashScreen::scene().get());
    return true;
}

// A language chosen in the app wins over the device's, and that branch also clears the progress.
// Either way LanguageID is set before it is handed to demoClass.
void AppController::restoreLanguageAndProgress() {
    eng::SettingsStore& store = eng::Director::get().settings();
    if (store.getBool(keys::IsLocalAppLanguage)) {
        const int chosen = store.getInt(keys::MyMultiLanguageID);
        // The index picks entries of the localisation arrays: a stored value outside the
        // table (a damaged store) would read past them.
        if (device_language::isValidIndex(chosen)) {
            LanguageID = chosen;
        } else {
            eng::log::warn("launch: stored language index " + std::to_string(chosen) +
                           " is not a language; using the device language");
            LanguageID = deviceLanguageIndex();
        }
        demoClass::My_LanguageCodeIs(LanguageID);
        // The bar starts empty at every launch of an app with its own language.
        percentage = 0;
        // Cleared in the store as well, so that it agrees with percentage.
        settings::writeInt(keys::progress_fill, 0);
    } else {
        const int stored = store.getInt(keys::progress_fill);
        // A stored 130 becomes 100 and -5 becomes 0. Only the global is corrected; the store keeps
        // its value.
        percentage = std::clamp(stored, 0, 100);
        if (percentage != stored)
            eng::log::warn("launch: stored progress " + std::to_string(stored) + " is outside 0..100; using " +
                           std::to_string(percentage));
        LanguageID = deviceLanguageIndex();
        demoClass::My_LanguageCodeIs(LanguageID);
    }
}

// Gives the global and the store the same places. The defaults count from 0 and StickerPos from 1,
// hence d - 1: sticker 1 takes entry 0.
void AppController::resetStickerLayout() {
    for (int d = 1; d <= 8; ++d) {
        const eng::Vec2 p = kStickerDefaults[static_cast<size_t>(d - 1)];
        StickerPos[static_cast<size_t>(d)] = layout::point(p.x, p.y);
    }
    // Sticker positions chosen in an earlier run are not kept across launches.
    for (int d = 1; d <= 8; ++d) {
        settings::writeFloat(keys::objectX(d), StickerPos[static_cast<size_t>(d)].x);
        settings::writeFloat(keys::objectY(d), StickerPos[static_cast<size_t>(d)].y);
        // Without this a sticker dropped in the last run would return to its default place but
        // still lie at order 10, above the others.
        settings::writeInt(keys::objectZ(d), kStickerZ);
    }
}

void AppController::applicationDidEnterBackground() {
    eng::Director& director = eng::Director::get();
    director.stopAnimation();
    director.audio().pauseMusic();
    director.audio().pauseAllEffects();
}

// Answers applicationDidEnterBackground() call for call. Whatever is stopped there needs its
// restart here, or it stays stopped when the player returns.
void AppController::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::get();
    director.startAnimation();
    director.audio().resumeMusic();
    director.audio().resumeAllEffects();
}
