#pragma once
#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

// The game's application object: the launch sequence, and the background / foreground
// notifications, which only stop and restart drawing and pause and resume the audio.
class AppController : public eng::Application {
public:
    // Puts the program-wide globals at their initial values: one application object per
    // process, and a restarted app is a new process.
    AppController();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The language index of the device's two-letter language code (English when unknown).
    static int32_t deviceLanguageIndex();

    static constexpr eng::Size kDesignSize{1024, 768};
    // Default positions of stickers 1..8 on the sticker-book page, design points.
    static constexpr std::array<eng::Vec2, 8> kStickerDefaults{{
        {183.528809f, 618.518066f},
        {100.681442f, 465.706146f},
        {92.737175f, 283.039886f},
        {182.556046f, 101.411018f},
        {428.179871f, 83.414818f},
        {928.344543f, 554.639648f},
        {711.579468f, 607.493347f},
        {350.254578f, 646.397705f},
    }};
    static constexpr int kStickerZ = 5;

private:
    void restoreLanguageAndProgress();
    void resetStickerLayout();
};
