/*
 * Defines the state that launch and the scenes share, and puts it back to its initial values in
 * one call, which AppController's constructor makes.
 */
#include "game/shell/Globals.h"

#include "engine/scene/Layer.h"

eng::Size My_ScreenSize{0, 0};
bool isIphone = false;
bool isIphone5 = false;
bool isIphone6 = false;
int32_t I5_Width = 0;
int32_t I5_Height = 0;

int32_t Running_View = 0;
int32_t percentage = 0;
int32_t StickerNumber = 0;
int32_t isSticker_viewon = 0;
// Stickers use slots 1..8, the same numbers as their settings keys.
std::array<eng::Vec2, 20> StickerPos{};
bool Reward_On = false;
bool Share_On = false;
int32_t Dressup_View = 0;
bool isCameraOpen = false;
bool photo_clecked = false;
int32_t count_photo = 0;
bool teaPourLoad = false;
bool isMainScreen = false;
bool isMultiLanguagePopupOpen = false;
// Index 10 is "de" in the device language table, but launch replaces it before the first scene
// runs.
int32_t LanguageID = 10;
int32_t effects = 1;
int32_t music = 1;
float ScalePixels = 100.0f;

// Weak pointers keep no layer alive, so test them before use.
eng::WeakPtr<eng::Layer> language1;
eng::WeakPtr<eng::Layer> language;
eng::WeakPtr<eng::Layer> setpanel;

// Repeats the initial values above. Change a value in both places, since this one wins once the
// application object exists, and add each new global here too.
void resetGlobals() {
    My_ScreenSize = {0, 0};
    isIphone = isIphone5 = isIphone6 = false;
    I5_Width = I5_Height = 0;
    Running_View = 0;
    percentage = 0;
    StickerNumber = 0;
    isSticker_viewon = 0;
    StickerPos.fill({0, 0});
    Reward_On = false;
    Share_On = false;
    Dressup_View = 0;
    isCameraOpen = false;
    photo_clecked = false;
    count_photo = 0;
    teaPourLoad = false;
    isMainScreen = false;
    isMultiLanguagePopupOpen = false;
    LanguageID = 10;
    effects = 1;
    music = 1;
    ScalePixels = 100.0f;
    language1.reset();
    language.reset();
    setpanel.reset();
}
