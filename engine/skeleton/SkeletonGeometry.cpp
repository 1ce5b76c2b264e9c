/*
 * Turns a posed skeleton into textured triangles for a draw list, and measures the box around its
 * attachments. Both paths take corners from worldVertices, so the bones' world transforms must be
 * current beforehand. Drawing follows the skeleton's draw order and works out one colour per slot,
 * shared by its six vertices.
 */
#include "engine/skeleton/SkeletonGeometry.h"

#include <algorithm>
#include <limits>

#include "engine/skeleton/Skeleton.h"

namespace eng {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5, then 128, while 1 gives 255.5,
// cut to 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color4F times(Color4F x, Color4F y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

// The source factor must match vertexColor: premultiplied colours already contain alpha, so
// SrcAlpha would apply it twice. Additive keeps the destination at full strength.
BlendFunc blendFor(SlotData::Blend blend, bool premultipliedAlpha) {
    BlendFactor src = premultipliedAlpha ? BlendFactor::One : BlendFactor::SrcAlpha;
    if (blend == SlotData::Blend::Additive) return {src, BlendFactor::One};
    return {src, BlendFactor::OneMinusSrcAlpha};
}
}  // namespace

Color4B SkeletonGeometry::vertexColor(Color4F c, bool premultipliedAlpha) {
    // Alpha is clamped before it scales the channels, so an alpha of 2 cannot double them.
    // Premultiplied, red 1 at alpha 0.5 is stored as 128.
    float a = std::clamp(c.a, 0.0f, 1.0f);
    if (premultipliedAlpha) return {toByte(c.r * a), toByte(c.g * a), toByte(c.b * a), toByte(a)};
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(a)};
}

void SkeletonGeometry::appendTriangles(const Skeleton& skeleton, DrawList& out,
                                       const AffineTransform& skeletonToDesign, Color4F tint,
                                       bool premultipliedAlpha) {
    // Two triangles sharing the bottom-left to top-right diagonal.
    static constexpr int kCorners[6] = {RegionAttachment::BottomLeft, RegionAttachment::TopLeft,
                                        RegionAttachment::TopRight,   RegionAttachment::BottomLeft,
                                        RegionAttachment::TopRight,   RegionAttachment::BottomRight};
    for (int index : skeleton.drawOrder()) {
        const Slot& slot = skeleton.slot(index);
        const RegionAttachment* att = slot.attachment();
        if (!att || !att->texture()) continue;
        Color4B color = vertexColor(times(times(slot.color, att->color()), tint), premultipliedAlpha);
        // Tested after rounding, so a faint alpha such as 0.001 (0.255 + 0.5, cut to 0) is dropped
        // as well.
        if (color.a == 0) continue;
        auto world = att->worldVertices(slot.bone());
        const auto& uvs = att->uvs();
        DrawTriangles tris;
        tris.texture = att->texture();
        tris.blend = blendFor(slot.data().blend, premultipliedAlpha);
        tris.vertices.reserve(6);
        for (int c : kCorners) tris.vertices.push_back({skeletonToDesign.apply(world[c]), uvs[c], color});
        out.addTriangles(std::move(tris));
    }
}

Rect SkeletonGeometry::bounds(const Skeleton& skeleton) {
    // The limits start inverted, so the first corner replaces all four.
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool any = false;
    for (const Slot& slot : skeleton.slots()) {
        const RegionAttachment* att = slot.attachment();
        // Unlike drawing, measuring also counts attachments that lack a texture or are fully
        // transparent.
        if (!att) continue;
        for (Vec2 p : att->worldVertices(slot.bone())) {
            x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
        }
        any = true;
    }
    if (!any) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
