#include "game/shell/ScreenClass.h"

#include "game/shell/Globals.h"

namespace {

struct Row {
    float w, h;
    bool tall;   // isIphone5 (with the 44-point offset) rather than isIphone
    bool large;  // also isIphone6
};

// Landscape sizes; the portrait rows are the same sizes turned.
constexpr Row kRows[] = {
    {480, 320, false, false},  {960, 640, false, false},  {568, 320, true, false},
    {1136, 640, true, false},  {1334, 750, true, true},   {2208, 1242, true, true},
};

}  // namespace

ScreenClass ScreenClass::classify(float w, float h) {
    ScreenClass c;
    const bool landscape = w > h;
    for (const Row& r : kRows) {
        const bool match = landscape ? (w == r.w && h == r.h) : (w == r.h && h == r.w);
        if (!match) continue;
        if (r.tall) {
            c.isIphone5 = true;
            c.isIphone6 = r.large;
            (landscape ? c.I5_Width : c.I5_Height) = 44;
        } else {
            c.isIphone = true;
        }
        return c;
    }
    // An unlisted portrait screen with both sides at most 1000 counts as a small classic one;
    // tablets and large phones (W = 1536, H = 2048 or a side above 1000) are plain.
    if (!landscape && !(w == 1536 || h == 2048 || w > 1000 || h > 1000)) c.isIphone = true;
    return c;
}

void ScreenClass::apply() const {
    ::isIphone = isIphone;
    ::isIphone5 = isIphone5;
    ::isIphone6 = isIphone6;
    ::I5_Width = I5_Width;
    ::I5_Height = I5_Height;
}
