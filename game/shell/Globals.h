#pragma once
// The game's program-wide globals: how the scenes talk to each other across scene changes.
// They live for the whole process; resetGlobals() puts them back to their initial values.
#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Layer;
}

// Design size and screen classes, set once at launch.
extern eng::Size My_ScreenSize;  // (0, 0) until launch, then 1024 x 768
extern bool isIphone;            // small classic screen
extern bool isIphone5;           // tall narrow screen
extern bool isIphone6;           // large tall screen; always together with isIphone5
extern int32_t I5_Width;         // 44 on tall narrow screens in landscape, else 0
extern int32_t I5_Height;        // 44 on tall narrow screens in portrait, else 0

extern int32_t Running_View;     // level being played: 1 Hospital .. 5 Tea Party; 0 none
extern int32_t percentage;       // star bar, 0..100, mirrored in "progress_fill"
extern int32_t StickerNumber;    // stickers earned in this run
extern int32_t isSticker_viewon; // 1: sticker book opened as a level; 0: from the reward popup
// Default sticker positions on the book page; elements 1..8 are used.
extern std::array<eng::Vec2, 20> StickerPos;
extern bool Reward_On;           // the reward popup is on screen
extern bool Share_On;            // a share or a panel-started scene change is in progress
extern int32_t Dressup_View;     // 0 none, 1 desk dress-up, 2 lunch-box decorate
extern bool isCameraOpen;
extern bool photo_clecked;
extern int32_t count_photo;
extern bool teaPourLoad;
extern bool isMainScreen;
extern bool isMultiLanguagePopupOpen;
extern int32_t LanguageID;       // 10 until launch replaces it
extern int32_t effects;          // 1 on, 0 off
extern int32_t music;            // 1 on, 0 off
extern float ScalePixels;        // percent of the screen height left to the scene (100)

// Links to live overlays; each reads null once its overlay is gone.
extern eng::WeakPtr<eng::Layer> language1;  // the language popup opened from the main screen
extern eng::WeakPtr<eng::Layer> language;   // the language popup opened from the level screen
extern eng::WeakPtr<eng::Layer> setpanel;   // the settings panel of the party-ending scene

// Back to the values a fresh process starts with (a restarted app is a new process).
void resetGlobals();
