#pragma once
#include <cstdint>

// The screen-class flags and layout offsets for a physical window of w x h pixels.
struct ScreenClass {
    bool isIphone = false;
    bool isIphone5 = false;
    bool isIphone6 = false;
    int32_t I5_Width = 0;
    int32_t I5_Height = 0;

    bool operator==(const ScreenClass&) const = default;

    // Sizes are compared with exact float equality, as the platform reports them.
    static ScreenClass classify(float w, float h);
    // Copies the result into the program-wide globals.
    void apply() const;
};
