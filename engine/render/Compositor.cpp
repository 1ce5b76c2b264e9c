#include "engine/render/Compositor.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/CompositeSource.h"
#include "engine/render/BilinearComposite.h"

namespace eng {
namespace {
bool isWhite(Color3B c) { return c.r == 255 && c.g == 255 && c.b == 255; }

CompositeBox wholeTarget(const Surface& s) { return {0, 0, s.width(), s.height()}; }

// Rows per band when a turned quad is drawn band by band.
constexpr int kBandRows = 16;

// The x extent of a convex polygon within the horizontal slab y0..y1; false if it misses.
bool slabExtent(const CompositePoint* poly, int n, double y0, double y1, double& xmin, double& xmax) {
    xmin = INFINITY;
    xmax = -INFINITY;
    for (int i = 0; i < n; ++i) {
        CompositePoint p = poly[i], q = poly[(i + 1) % n];
        if (p.y > q.y) std::swap(p, q);
        if (q.y < y0 || p.y > y1) continue;
        const double dy = q.y - p.y;
        auto xAt = [&](double y) { return dy > 0 ? p.x + (q.x - p.x) * (y - p.y) / dy : p.x; };
        const double xa = xAt(std::max(p.y, y0)), xb = xAt(std::min(q.y, y1));
        xmin = std::min({xmin, xa, xb});
        xmax = std::max({xmax, xa, xb});
    }
    return xmin <= xmax;
}
}  // namespace

AffineTransform Compositor::designToPixels(Size design, int w, int h) {
    if (!(design.width > 0 && design.height > 0) || w <= 0 || h <= 0) {
        log::once(LogLevel::Warn, "compositor: no design-to-pixel mapping for an empty design area or target");
        return {0, 0, 0, 0, 0, 0};
    }
    float sx = static_cast<float>(w) / design.width, sy = static_cast<float>(h) / design.height;
    return {sx, 0, 0, -sy, 0, static_cast<float>(h)};
}

void Compositor::draw(const DrawList& list, Surface& target, const AffineTransform& designToTarget) {
    if (target.empty() || list.empty()) return;
    CompositeAffine toTarget = CompositeAffine::from(designToTarget);
    if (!toTarget.finite()) {
        log::once(LogLevel::Warn, "compositor: the design-to-target transform is not finite; nothing drawn");
        return;
    }
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Quad)
            drawQuad(c.quad, target, toTarget);
        else
            drawTriangles(c.triangles, target, toTarget);
    }
}

bool Compositor::draw(const DrawList& list, Surface& target, const AffineTransform& designToTarget,
                      const DamageRegion& only) {
    if (target.empty() || list.empty() || only.empty()) return true;
    // pixman cuts every composite onto the target at its clip, after choosing where to sample:
    // the pixels inside come out as an unclipped draw makes them.
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(only.disjoint().size());
    for (const CompositeBox& b : only.disjoint()) boxes.push_back({b.x0, b.y0, b.x1, b.y1});
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    const bool clipped = pixman_image_set_clip_region32(target.pixmanImage(), &region);
    pixman_region32_fini(&region);
    if (!clipped) {
        log::once(LogLevel::Warn, "compositor: pixman refused a clip region; nothing drawn");
        return false;
    }
    clip_ = &only;
    clipped_ = target.pixmanImage();
    draw(list, target, designToTarget);
    clip_ = nullptr;
    clipped_ = nullptr;
    pixman_image_set_clip_region32(target.pixmanImage(), nullptr);
    return true;
}

void Compositor::blendInto(BlendFunc blend, const uint32_t* src, int srcStride, const uint8_t* coverage,
                           int coverageStride, Surface& target, const CompositeBox& box) {
    Image& out = target.image();
    auto part = [&](const CompositeBox& r) {
        const size_t dx = static_cast<size_t>(r.x0 - box.x0), dy = static_cast<size_t>(r.y0 - box.y0);
        blendBlock(blend, src + dy * srcStride + dx, srcStride, coverage ? coverage + dy * coverageStride + dx : nullptr,
                   coverageStride, out.pixels.data() + static_cast<size_t>(r.y0) * out.width + r.x0, out.width,
                   r.width(), r.height());
    };
    if (!clip_) return part(box);
    for (const CompositeBox& b : clip_->disjoint())
        if (const CompositeBox r = b.intersect(box); !r.empty()) part(r);
}

bool Compositor::sample(pixman_op_t op, const CompositePicture::Region& src, const CompositeAffine& toSource,
                        pixman_image_t* mask, pixman_image_t* dst, int dstX, int dstY, const CompositeBox& box) {
    // Work in box-local pixels so that the matrix's translation stays near texture size
    // whatever the box's place on the target.
    CompositeAffine local = toSource * CompositeAffine::translation(box.x0, box.y0);
    if (local.linearIsIdentity()) {
        CompositeAffine s = local.snapped();
        pixman_image_composite32(op, src.plain, mask, dst, static_cast<int>(s.tx), static_cast<int>(s.ty), 0, 0, dstX,
                                 dstY, box.width(), box.height());
        return true;
    }
    const bool nearest = local.linearIsPermutation();
    pixman_transform_t m;
    if (!(nearest ? local.snapped() : local).toPixman(m)) {
        log::once(LogLevel::Warn, "compositor: a picture is scaled beyond what pixman can map; skipped");
        return false;
    }
    if (fastPaths_ && !nearest && bilinearCompositeApplies(op, m) && bilinearCompositeIsFast() &&
        sampleBilinear(op, src, m, mask, dst, dstX, dstY, box))
        return true;
    pixman_image_set_transform(src.mapped, &m);
    pixman_image_set_filter(src.mapped, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(op, src.mapped, mask, dst, 0, 0, 0, 0, dstX, dstY, box.width(), box.height());
    return true;
}

void Compositor::blendGeneric(BlendFunc blend, const CompositePicture::Region& src, const CompositeAffine& toSource,
                              pixman_image_t* srcMask, bool useCoverage, const CompositeBox& box, Surface& target) {
    const int w = box.width(), h = box.height();
    // Cleared: where the picture does not reach, the formula sees a transparent source.
    pixman_image_t* colour = scratch_.colour(w, h);
    if (!colour) return;
    if (!sample(PIXMAN_OP_SRC, src, toSource, srcMask, colour, 0, 0, box)) return;
    blendInto(blend, scratch_.colourData(), scratch_.colourStride(), useCoverage ? scratch_.coverageData() : nullptr,
              scratch_.coverageStride(), target, box);
}

void Compositor::drawQuad(const DrawQuad& q, Surface& target, const CompositeAffine& toTarget) {
    if (!q.texture) {
        log::once(LogLevel::Warn, "compositor: a quad without a texture was skipped");
        return;
    }
    const Texture& tex = *q.texture;
    if (tex.image().empty()) return;  // the safe stand-in for a missing picture: draws nothing

    const BlendPath path = classifyBlend(q.blend);
    if (q.opacity == 0 && transparentSourceIsNoop(path)) return;
    if (fastPaths_ && tex.knownTransparent() && transparentSourceIsNoop(path)) return;

    // Texture rects are whole texels; a fractional edge is rounded.
    const double rx = std::round(q.rect.origin.x), ry = std::round(q.rect.origin.y);
    const double rw = std::round(q.rect.size.width), rh = std::round(q.rect.size.height);
    if (!(rw > 0 && rh > 0)) return;

    // Quad space -> target pixels, and a cull on the float box before anything becomes an int.
    const CompositeAffine toPixels = toTarget * CompositeAffine::from(q.transform);
    if (!toPixels.finite()) return;
    CompositePoint corners[4] = {toPixels.apply({0, 0}), toPixels.apply({rw, 0}), toPixels.apply({rw, rh}),
                                 toPixels.apply({0, rh})};
    const CompositeBox clip = wholeTarget(target);
    CompositeBox box = CompositeBox::covering(corners, 4, clip);
    if (box.empty() || outsideClip(box)) return;

    CompositeAffine fromPixels;
    if (!toPixels.invert(fromPixels)) return;  // zero scale: nothing to see

    // The part of the texture inside the texture's bounds; what the rect asks for beyond them
    // is transparent.
    const double tw = tex.width(), th = tex.height();
    if (!(rx < tw && ry < th && rx + rw > 0 && ry + rh > 0)) return;
    const int cx0 = static_cast<int>(std::max(rx, 0.0)), cy0 = static_cast<int>(std::max(ry, 0.0));
    const int cx1 = static_cast<int>(std::min(rx + rw, tw)), cy1 = static_cast<int>(std::min(ry + rh, th));

    // Quad space (y up) -> region texels (y down), with the picture flipped inside its box.
    const CompositeAffine quadToTexel{q.flipX ? -1.0 : 1.0, 0, 0, q.flipY ? 1.0 : -1.0,
                                      rx - cx0 + (q.flipX ? rw : 0.0), ry - cy0 + (q.flipY ? 0.0 : rh)};
    const CompositeAffine toSource = quadToTexel * fromPixels;

    CompositeSource* source = CompositeSource::of(tex);
    if (!source) return;
    CompositePicture* picture = &source->plain();
    if (!isWhite(q.color)) {
        picture = source->tinted(tex, q.color, scratch_.tint(q.color, 255));
        if (!picture) return;
    }
    const CompositePicture::Region* region = picture->region(cx0, cy0, cx1 - cx0, cy1 - cy0);
    if (!region) return;

    pixman_image_t* opacity = q.opacity == 255 ? nullptr : scratch_.opacity(q.opacity);

    if (toSource.linearIsIdentity()) {
        // Moved only: place the region at whole pixels, exactly as the fast path will.
        const CompositeAffine s = toSource.snapped();
        const int ox = static_cast<int>(-s.tx), oy = static_cast<int>(-s.ty);
        box = CompositeBox{ox, oy, ox + region->w, oy + region->h}.intersect(clip);
        if (box.empty()) return;
        if (path == BlendPath::Generic) {
            blendGeneric(q.blend, *region, toSource, opacity, false, box, target);
            return;
        }
        // An opaque picture laid over at whole pixels replaces what lies under it: a copy.
        const bool copy = fastPaths_ && path == BlendPath::Over && !opacity && picture->opaque(*region, tex.version());
        sample(copy ? PIXMAN_OP_SRC : pixmanOperator(path), *region, toSource, opacity, target.pixmanImage(), box.x0,
               box.y0, box);
        return;
    }

    if (path == BlendPath::Generic) {
        // The formula may change the target even under a transparent source, so the quad's
        // own outline decides which pixels it touches.
        if (!scratch_.coverage(box.width(), box.height())) return;
        CompositePoint local[4];
        for (int i = 0; i < 4; ++i) local[i] = {corners[i].x - box.x0, corners[i].y - box.y0};
        scratch_.addConvex(local, 4, box.width(), box.height());
        blendGeneric(q.blend, *region, toSource, opacity, true, box, target);
        return;
    }
    // Outside the quad the region samples as transparent, which these operators ignore.
    const pixman_op_t op = pixmanOperator(path);
    const bool turned = std::fabs(toPixels.b) > 1e-6 || std::fabs(toPixels.c) > 1e-6;
    if (!turned || toSource.linearIsPermutation() || box.height() < 2 * kBandRows) {
        sample(op, *region, toSource, opacity, target.pixmanImage(), box.x0, box.y0, box);
        return;
    }
    // A turned quad fills about half of its bounding box, and bilinear sampling costs the
    // same on the empty half. Bands of rows, each cut to the quad's own span, skip most of
    // it. The span is widened by the reach of the filter: half a texel, in target pixels.
    const double texel = std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    const double fringe = 0.5 * texel + 1.0;
    for (int y = box.y0; y < box.y1; y += kBandRows) {
        const int yEnd = std::min(y + kBandRows, box.y1);
        double xmin, xmax;
        if (!slabExtent(corners, 4, y - fringe, yEnd + fringe, xmin, xmax)) continue;
        // Clamped in double first: a long turned quad may reach far beyond int range.
        const double left = std::clamp(std::floor(xmin - fringe), double(box.x0), double(box.x1));
        const double right = std::clamp(std::ceil(xmax + fringe), double(box.x0), double(box.x1));
        const CompositeBox band{static_cast<int>(left), y, static_cast<int>(right), yEnd};
        if (!band.empty()) sample(op, *region, toSource, opacity, target.pixmanImage(), band.x0, band.y0, band);
    }
}

bool Compositor::makeTriangle(const DrawVertex* v, const CompositeAffine& toTarget, const CompositeBox& clip,
                              Triangle& out) const {
    for (int k = 0; k < 3; ++k) {
        out.pts[k] = toTarget.apply({v[k].pos.x, v[k].pos.y});
        if (!std::isfinite(out.pts[k].x) || !std::isfinite(out.pts[k].y)) return false;
    }
    out.box = CompositeBox::covering(out.pts, 3, clip);
    if (out.box.empty()) return false;

    // The affine map from target pixels to texels that carries the three vertices onto their
    // UVs; exact for any affine UV layout.
    const CompositePoint& p0 = out.pts[0];
    const double e1x = out.pts[1].x - p0.x, e1y = out.pts[1].y - p0.y;
    const double e2x = out.pts[2].x - p0.x, e2y = out.pts[2].y - p0.y;
    const double det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) > 1e-9)) return false;  // no area: covers nothing
    const double u1x = double(v[1].uv.x) - v[0].uv.x, u1y = double(v[1].uv.y) - v[0].uv.y;
    const double u2x = double(v[2].uv.x) - v[0].uv.x, u2y = double(v[2].uv.y) - v[0].uv.y;
    CompositeAffine& m = out.toTexel;
    m.a = (u1x * e2y - u2x * e1y) / det;
    m.c = (u2x * e1x - u1x * e2x) / det;
    m.b = (u1y * e2y - u2y * e1y) / det;
    m.d = (u2y * e1x - u1y * e2x) / det;
    m.tx = v[0].uv.x - (m.a * p0.x + m.c * p0.y);
    m.ty = v[0].uv.y - (m.b * p0.x + m.d * p0.y);
    if (!m.finite()) return false;

    // One colour per triangle: the vertices' average.
    auto avg = [&](auto field) {
        return static_cast<uint8_t>((unsigned(v[0].color.*field) + v[1].color.*field + v[2].color.*field + 1) / 3);
    };
    out.color = {avg(&Color4B::r), avg(&Color4B::g), avg(&Color4B::b), avg(&Color4B::a)};
    return true;
}

void Compositor::drawTriangles(const DrawTriangles& t, Surface& target, const CompositeAffine& toTarget) {
    if (!t.texture) {
        log::once(LogLevel::Warn, "compositor: triangles without a texture were skipped");
        return;
    }
    if (t.vertices.size() % 3 != 0)
        log::once(LogLevel::Warn, "compositor: a triangle list whose length is not a multiple of 3; the rest ignored");
    const Texture& tex = *t.texture;
    if (tex.image().empty()) return;
    if (fastPaths_ && tex.knownTransparent() && transparentSourceIsNoop(classifyBlend(t.blend))) return;
    if (t.band) {
        drawBand(t, target, toTarget);
        return;
    }
    CompositeSource* source = CompositeSource::of(tex);
    if (!source) return;
    const CompositePicture::Region* whole = source->plain().region(0, 0, tex.width(), tex.height());
    if (!whole) return;

    const CompositeBox clip = wholeTarget(target);
    const size_t n = t.vertices.size() / 3 * 3;
    const DrawVertex* v = t.vertices.data();
    Triangle tri;
    size_t i = 0;
    while (i < n) {
        if (!makeTriangle(v + i, toTarget, clip, tri)) {
            i += 3;
            continue;
        }
        // Neighbours that share the texture map and colour (the two halves of a quad) go into
        // one mask, so their shared edge is covered exactly once and shows no seam.
        group_.clear();
        group_.push_back(tri);
        i += 3;
        while (i < n && makeTriangle(v + i, toTarget, clip, tri) && tri.color == group_.front().color &&
               tri.toTexel.nearlyEquals(group_.front().toTexel)) {
            group_.push_back(tri);
            i += 3;
        }
        drawTriangleGroup(group_.data(), group_.size(), t.blend, *whole, target);
    }
}

void Compositor::drawTriangleGroup(const Triangle* tris, size_t count, BlendFunc blend,
                                   const CompositePicture::Region& src, Surface& target) {
    const BlendPath path = classifyBlend(blend);
    const Color4B color = tris[0].color;
    if (color.a == 0 && transparentSourceIsNoop(path)) return;

    CompositeBox box = tris[0].box;
    for (size_t k = 1; k < count; ++k) {
        box.x0 = std::min(box.x0, tris[k].box.x0);
        box.y0 = std::min(box.y0, tris[k].box.y0);
        box.x1 = std::max(box.x1, tris[k].box.x1);
        box.y1 = std::max(box.y1, tris[k].box.y1);
    }
    if (outsideClip(box)) return;
    const Color3B rgb{color.r, color.g, color.b};
    if (fastPaths_ && count == 2 && path != BlendPath::Generic && drawConvexPair(tris, path, color, src, box, target))
        return;
    const int w = box.width(), h = box.height();
    pixman_image_t* coverage = scratch_.coverage(w, h);
    if (!coverage) return;
    for (size_t k = 0; k < count; ++k) {
        CompositePoint local[3];
        for (int j = 0; j < 3; ++j) local[j] = {tris[k].pts[j].x - box.x0, tris[k].pts[j].y - box.y0};
        scratch_.addConvex(local, 3, w, h);
    }

    const CompositeAffine& toTexel = tris[0].toTexel;
    if (path == BlendPath::Generic) {
        pixman_image_t* srcMask = isWhite(rgb) ? (color.a == 255 ? nullptr : scratch_.opacity(color.a))
                                               : scratch_.tint(rgb, color.a);
        blendGeneric(blend, src, toTexel, srcMask, true, box, target);
        return;
    }
    const pixman_op_t op = pixmanOperator(path);
    if (isWhite(rgb)) {
        // Opacity folds into the coverage: mask = coverage * alpha.
        if (color.a != 255)
            pixman_image_composite32(PIXMAN_OP_IN, scratch_.opacity(color.a), nullptr, coverage, 0, 0, 0, 0, 0, 0, w, h);
        sample(op, src, toTexel, coverage, target.pixmanImage(), box.x0, box.y0, box);
        return;
    }
    // Tint into a copy first (a component-alpha mask straight onto the target would let the
    // background through), then composite the copy through the coverage.
    pixman_image_t* colour = scratch_.colour(w, h);
    if (!colour) return;
    if (!sample(PIXMAN_OP_SRC, src, toTexel, scratch_.tint(rgb, color.a), colour, 0, 0, box)) return;
    pixman_image_composite32(op, colour, coverage, target.pixmanImage(), 0, 0, 0, 0, box.x0, box.y0, w, h);
}

}  // namespace eng
