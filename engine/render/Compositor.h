#pragma once
#include <pixman.h>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendPath.h"
#include "engine/render/CompositeAffine.h"
#include "engine/render/CompositeBox.h"
#include "engine/render/CompositePicture.h"
#include "engine/render/CompositeScratch.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Surface.h"

namespace eng {

// Draws a draw list into a surface with pixman. Quads that are only moved (no scale, no
// rotation) go through pixman's unscaled fast paths at whole-pixel positions; only quads that
// really are scaled or rotated pay for bilinear filtering. See BlendPath.h for how blend pairs
// are read on premultiplied pixels.
class Compositor {
public:
    Compositor() = default;
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // `designToTarget` maps design points (origin bottom-left, y up) to target pixels.
    void draw(const DrawList& list, Surface& target, const AffineTransform& designToTarget);
    // The same, with only the pixels inside `only` changed: each of them comes out exactly as
    // the full draw would make it (the samples are taken as for the whole frame and cut at the
    // region), and items that miss the region are skipped before any work is done for them.
    // False, nothing drawn, when pixman cannot take the region (out of memory).
    bool draw(const DrawList& list, Surface& target, const AffineTransform& designToTarget, const DamageRegion& only);

    // Exact fit: the design area stretched over w x h pixels, y flipped so that design y up
    // lands on rows counted from the top. A render texture of w x h points uses design (w, h).
    static AffineTransform designToPixels(Size design, int w, int h);

    // The fast paths (CompositorFast.cpp) give the same pixels as the general ones; switched
    // off, every item takes the general path, which tests use as the reference.
    void setFastPaths(bool on) { fastPaths_ = on; }
    bool fastPaths() const { return fastPaths_; }
    // True when the list's first item is an opaque picture drawn as a copy over the whole of a
    // w x h target: whatever the target held before is overwritten, so it needs no clearing.
    bool firstCoversTarget(const DrawList& list, int w, int h, const AffineTransform& designToTarget) const;

private:
    struct Triangle {
        CompositePoint pts[3];
        CompositeAffine toTexel;  // target pixel -> texture texel
        Color4B color;
        CompositeBox box;
    };

    void drawQuad(const DrawQuad& q, Surface& target, const CompositeAffine& toTarget);
    void drawTriangles(const DrawTriangles& t, Surface& target, const CompositeAffine& toTarget);
    void drawTriangleGroup(const Triangle* tris, size_t count, BlendFunc blend, const CompositePicture::Region& src,
                           Surface& target);
    // A band's triangles through one mask (CompositorBand.cpp).
    void drawBand(const DrawTriangles& t, Surface& target, const CompositeAffine& toTarget);
    bool makeTriangle(const DrawVertex* v, const CompositeAffine& toTarget, const CompositeBox& clip, Triangle& out) const;
    // Two triangles making one upright rectangle (a region attachment of an unturned bone)
    // through a pixman operator: drawn as one transformed quad, its inside without a coverage
    // mask and its edge rows and columns through the coverage the rasterizer would give them;
    // false when the pair is not such a rectangle (CompositorFast.cpp).
    bool drawConvexPair(const Triangle* tris, BlendPath path, Color4B color, const CompositePicture::Region& src,
                        const CompositeBox& box, Surface& target);
    // `sample` for a part of `box`: the same source mapping as for the whole box, so every
    // pixel gets exactly the value a draw over the whole box gives it.
    void samplePart(pixman_op_t op, const CompositePicture::Region& src, const CompositeAffine& toSource,
                    pixman_image_t* mask, pixman_image_t* dst, const CompositeBox& box, const CompositeBox& part);

    // Composites `src`, sampled through `toSource` (target pixel -> region texel), over `box`
    // of the target; the pixels land in `dst` at (dstX, dstY). `mask` is solid (opacity, tint)
    // or a box-local coverage mask, or null.
    bool sample(pixman_op_t op, const CompositePicture::Region& src, const CompositeAffine& toSource,
                pixman_image_t* mask, pixman_image_t* dst, int dstX, int dstY, const CompositeBox& box);
    // `sample` for a turned source onto an a8r8g8b8 image, done without pixman but with its
    // pixels (BilinearComposite.h); false when this draw is not one it can take.
    bool sampleBilinear(pixman_op_t op, const CompositePicture::Region& src, const pixman_transform_t& toSource,
                      pixman_image_t* mask, pixman_image_t* dst, int dstX, int dstY, const CompositeBox& box);
    // The per-pixel path for blend pairs pixman has no operator for.
    void blendGeneric(BlendFunc blend, const CompositePicture::Region& src, const CompositeAffine& toSource,
                      pixman_image_t* srcMask, bool useCoverage, const CompositeBox& box, Surface& target);

    // Writes blendBlock's results into the target, cut at the damage region while one is set.
    void blendInto(BlendFunc blend, const uint32_t* src, int srcStride, const uint8_t* coverage, int coverageStride,
                   Surface& target, const CompositeBox& box);
    bool outsideClip(const CompositeBox& box) const { return clip_ && !clip_->intersects(box); }

    CompositeScratch scratch_;
    const DamageRegion* clip_ = nullptr;  // set for the length of a clipped draw
    pixman_image_t* clipped_ = nullptr;   // the image that clip is set on, meanwhile
    std::vector<Triangle> group_;
    std::vector<CompositeBox> reach_;  // per band of rows, the columns a band draws in
    std::vector<uint64_t> bilinearColumns_;  // sampleBilinear's working room
    bool fastPaths_ = true;
};

}  // namespace eng
