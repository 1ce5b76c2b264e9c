#pragma once
// The layout rule: scenes place design points through the factors POSX / POSY, which are
// exactly 1.0 on the fixed 1024 x 768 design but are applied everywhere all the same.
#include "engine/base/Geometry.h"

// My_ScreenSize.width / (768 when portrait, else 1024).
float POSX();
// My_ScreenSize.height / (768 when landscape, else 1024).
float POSY();
// A uniform scale factor is applied as s x (POSX + POSY) / 2.
float LayoutScale();

namespace layout {

// A design x or y, placed: the product is formed in double precision, then rounded to float.
float x(double designX);
float y(double designY);
eng::Vec2 point(double designX, double designY);
float scale(double s);
// The centre of the design area, where full-screen pictures go.
eng::Vec2 centre();

}  // namespace layout
