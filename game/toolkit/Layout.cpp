/*
 * Turns positions and sizes given on the 1024 x 768 design into screen units, with one factor per
 * axis read from My_ScreenSize on each call, so nothing here is cached.
 */
#include "game/toolkit/Layout.h"

#include "game/shell/Globals.h"

float POSX() {
    // A square screen is neither portrait nor landscape, so both factors divide by 1024 there.
    const bool portrait = My_ScreenSize.width < My_ScreenSize.height;
    return My_ScreenSize.width / (portrait ? 768.0f : 1024.0f);
}

float POSY() {
    const bool landscape = My_ScreenSize.width > My_ScreenSize.height;
    return My_ScreenSize.height / (landscape ? 768.0f : 1024.0f);
}

float LayoutScale() { return (POSX() + POSY()) / 2; }

namespace layout {

float x(double designX) { return static_cast<float>(designX * static_cast<double>(POSX())); }
float y(double designY) { return static_cast<float>(designY * static_cast<double>(POSY())); }
eng::Vec2 point(double designX, double designY) { return {x(designX), y(designY)}; }
float scale(double s) { return static_cast<float>(s * static_cast<double>(LayoutScale())); }
eng::Vec2 centre() { return {My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f}; }

}  // namespace layout
