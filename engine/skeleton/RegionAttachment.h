#pragma once
#include <array>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"

namespace eng {

class Bone;

// A textured quad placed in a bone's space. x, y, rotation (degrees, counter-clockwise) and
// scale place the centre of the original picture, whose size is width x height; the part
// of the picture really stored (the region, possibly stripped of transparent margins and
// turned for packing) is positioned inside it by its offset.
class RegionAttachment : public Ref {
public:
    // Corner order used by vertices() and uvs().
    enum Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

    struct Placement {
        float x = 0, y = 0, rotation = 0;
        float scaleX = 1, scaleY = 1;
        float width = 0, height = 0;
    };

    // From an atlas region; `region` must belong to `atlas`.
    RegionAttachment(std::string name, const Placement& placement, const Atlas& atlas,
                     const Atlas::Region& region);

    // From a loose picture outside any atlas: the whole picture is the region, its size in
    // pixels is the attachment's width and height, and `regionOffset` (pixels) shifts the
    // drawn quad by offset x scale. Logs and returns null for a missing texture.
    [[nodiscard]] static RefPtr<RegionAttachment> fromTexture(std::string name, RefPtr<Texture> texture, float x, float y,
                                                float rotation, float scaleX, float scaleY,
                                                Vec2 regionOffset = {});

    const std::string& name() const { return name_; }
    const Placement& placement() const { return placement_; }
    float x() const { return placement_.x; }
    float y() const { return placement_.y; }
    float rotation() const { return placement_.rotation; }
    float scaleX() const { return placement_.scaleX; }
    float scaleY() const { return placement_.scaleY; }
    float width() const { return placement_.width; }
    float height() const { return placement_.height; }
    Color4F color() const { return color_; }
    void setColor(Color4F c) { color_ = c; }

    const Texture* texture() const { return texture_.get(); }
    // Corners in the bone's space and their texture coordinates (pixels from the top-left of
    // the texture), in Corner order.
    const std::array<Vec2, 4>& vertices() const { return offsets_; }
    const std::array<Vec2, 4>& uvs() const { return uvs_; }

    // The corners carried into skeleton space by the bone's world transform.
    std::array<Vec2, 4> worldVertices(const Bone& bone) const;

private:
    struct Source {
        float x = 0, y = 0, width = 0, height = 0;  // texture pixels of the stored region
        float regionWidth = 0, regionHeight = 0;
        float originalWidth = 0, originalHeight = 0;
        float offsetX = 0, offsetY = 0;
        bool rotate = false;
    };
    RegionAttachment(std::string name, const Placement& placement, RefPtr<Texture> texture, const Source& src);
    void computeGeometry(const Source& src);

    std::string name_;
    Placement placement_;
    Color4F color_;
    RefPtr<Texture> texture_;
    std::array<Vec2, 4> offsets_{};
    std::array<Vec2, 4> uvs_{};
};

}  // namespace eng
