#pragma once
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {

class Skeleton;

// Turns a posed skeleton into drawing commands and measures it (see Skeleton).
class SkeletonGeometry {
public:
    static void appendTriangles(const Skeleton& skeleton, DrawList& out, const AffineTransform& skeletonToDesign,
                                Color4F tint, bool premultipliedAlpha);
    static Rect bounds(const Skeleton& skeleton);
    // Channels clamped to [0, 1], rounded to bytes; rgb multiplied by alpha when asked.
    static Color4B vertexColor(Color4F c, bool premultipliedAlpha);
};

}  // namespace eng
