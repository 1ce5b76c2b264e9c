#include "engine/base/Geometry.h"
#include "engine/skeleton/RegionAttachment.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Bone.h"

namespace eng {

RegionAttachment::RegionAttachment(std::string name, const Placement& placement, const Atlas& atlas,
                                   const Atlas::Region& region)
    : name_(std::move(name)), placement_(placement) {
    const Atlas::Page& page = atlas.pages()[region.page];
    texture_ = page.texture;
    // UVs are wanted in the texture's pixels; a page declared at another size than the
    // picture actually loaded (a stand-in drawn at a different resolution) is rescaled.
    float sx = 1, sy = 1;
    if (texture_ && page.width > 0 && page.height > 0) {
        sx = static_cast<float>(texture_->width()) / page.width;
        sy = static_cast<float>(texture_->height()) / page.height;
    }
    Source src;
    src.rotate = region.rotate;
    src.x = region.x * sx;
    src.y = region.y * sy;
    // The packed area of a turned region is as wide as the region is tall.
    src.width = (region.rotate ? region.height : region.width) * sx;
    src.height = (region.rotate ? region.width : region.height) * sy;
    src.regionWidth = static_cast<float>(region.width);
    src.regionHeight = static_cast<float>(region.height);
    src.originalWidth = static_cast<float>(region.originalWidth);
    src.originalHeight = static_cast<float>(region.originalHeight);
    src.offsetX = static_cast<float>(region.offsetX);
    src.offsetY = static_cast<float>(region.offsetY);
    computeGeometry(src);
}

RegionAttachment::RegionAttachment(std::string name, const Placement& placement, RefPtr<Texture> texture,
                                   const Source& src)
    : name_(std::move(name)), placement_(placement), texture_(std::move(texture)) {
    computeGeometry(src);
}

RefPtr<RegionAttachment> RegionAttachment::fromTexture(std::string name, RefPtr<Texture> texture, float x,
                                                       float y, float rotation, float scaleX, float scaleY,
                                                       Vec2 regionOffset) {
    if (!texture) {
        log::error("region attachment '" + name + "': no picture to build it from");
        return nullptr;
    }
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    Placement p{x, y, rotation, scaleX, scaleY, w, h};
    Source src;
    src.width = src.regionWidth = src.originalWidth = w;
    src.height = src.regionHeight = src.originalHeight = h;
    src.offsetX = regionOffset.x;
    src.offsetY = regionOffset.y;
    return RefPtr<RegionAttachment>(new RegionAttachment(std::move(name), p, std::move(texture), src));
}

void RegionAttachment::computeGeometry(const Source& src) {
    const Placement& p = placement_;
    // The attachment's box stands for the original picture; the stored region covers part
    // of it. Region pixels map to points by the box size over the original size, times scale.
    float regionScaleX = src.originalWidth > 0 ? p.width / src.originalWidth * p.scaleX : 0;
    float regionScaleY = src.originalHeight > 0 ? p.height / src.originalHeight * p.scaleY : 0;
    float left = -p.width / 2 * p.scaleX + src.offsetX * regionScaleX;
    float bottom = -p.height / 2 * p.scaleY + src.offsetY * regionScaleY;
    float right = left + src.regionWidth * regionScaleX;
    float top = bottom + src.regionHeight * regionScaleY;

    float rad = degreesToRadians(p.rotation);
    float cs = std::cos(rad), sn = std::sin(rad);
    auto place = [&](float lx, float ly) { return Vec2(lx * cs - ly * sn + p.x, lx * sn + ly * cs + p.y); };
    offsets_[BottomLeft] = place(left, bottom);
    offsets_[TopLeft] = place(left, top);
    offsets_[TopRight] = place(right, top);
    offsets_[BottomRight] = place(right, bottom);

    float u = src.x, v = src.y, u2 = src.x + src.width, v2 = src.y + src.height;
    if (src.rotate) {
        // Packed turned a quarter counter-clockwise: the picture's top edge runs up the
        // packed area's left side, so its top-left corner sits at the area's bottom-left.
        uvs_[BottomLeft] = {u2, v2};
        uvs_[TopLeft] = {u, v2};
        uvs_[TopRight] = {u, v};
        uvs_[BottomRight] = {u2, v};
    } else {
        uvs_[BottomLeft] = {u, v2};
        uvs_[TopLeft] = {u, v};
        uvs_[TopRight] = {u2, v};
        uvs_[BottomRight] = {u2, v2};
    }
}

std::array<Vec2, 4> RegionAttachment::worldVertices(const Bone& bone) const {
    std::array<Vec2, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = bone.localToWorld(offsets_[i]);
    return out;
}

}  // namespace eng
