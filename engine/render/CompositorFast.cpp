// The compositor's fast paths. Each gives exactly the pixels of the general path it stands in
// for; tests compare the two over real scenes with Compositor::setFastPaths.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/CompositeSource.h"
#include "engine/render/BilinearComposite.h"

namespace eng {
namespace {
// A polygon edge from p to q (in the polygon's own order) as the general path's clip leaves
// it: the same four passes, the same arithmetic, each cut point computed from the edge's start,
// and the same pull back inside.
// False when nothing of it is left.
bool clipSegment(CompositePoint& p, CompositePoint& q, int w, int h) {
    struct Pass {
        bool alongX;
        double edge, sign;
    };
    const Pass passes[4] = {{true, 0, 1}, {true, double(w), -1}, {false, 0, 1}, {false, double(h), -1}};
    for (const Pass& c : passes) {
        const double dp = c.sign * ((c.alongX ? p.x : p.y) - c.edge);
        const double dq = c.sign * ((c.alongX ? q.x : q.y) - c.edge);
        if (dp < 0 && dq < 0) return false;
        if ((dp >= 0) != (dq >= 0)) {
            const double t = dp / (dp - dq);
            const CompositePoint cut{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            (dp >= 0 ? q : p) = cut;
        }
    }
    // As the clip does, what lands a hair outside is pulled back in.
    for (CompositePoint* e : {&p, &q}) {
        e->x = std::clamp(e->x, 0.0, double(w));
        e->y = std::clamp(e->y, 0.0, double(h));
    }
    return true;
}

bool samePoint(const CompositePoint& p, const CompositePoint& q) { return p.x == q.x && p.y == q.y; }

double cross(const CompositePoint& o, const CompositePoint& a, const CompositePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool strictlyConvex(const CompositePoint* q, int n) {
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const double c = cross(q[i], q[(i + 1) % n], q[(i + 2) % n]);
        if (!(std::fabs(c) > 1e-9)) return false;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

}  // namespace

void Compositor::samplePart(pixman_op_t op, const CompositePicture::Region& src, const CompositeAffine& toSource,
                            pixman_image_t* mask, pixman_image_t* dst, const CompositeBox& box,
                            const CompositeBox& part) {
    // The mapping `sample` sets up for the whole box; the part is reached by the source offset,
    // which pixman adds in whole pixels before it applies the matrix.
    const CompositeAffine local = toSource * CompositeAffine::translation(box.x0, box.y0);
    const int dx = part.x0 - box.x0, dy = part.y0 - box.y0;
    if (local.linearIsIdentity()) {
        const CompositeAffine s = local.snapped();
        pixman_image_composite32(op, src.plain, mask, dst, static_cast<int>(s.tx) + dx, static_cast<int>(s.ty) + dy, 0,
                                 0, part.x0, part.y0, part.width(), part.height());
        return;
    }
    const bool nearest = local.linearIsPermutation();
    pixman_transform_t m;
    if (!(nearest ? local.snapped() : local).toPixman(m)) return;
    pixman_image_set_transform(src.mapped, &m);
    pixman_image_set_filter(src.mapped, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(op, src.mapped, mask, dst, dx, dy, 0, 0, part.x0, part.y0, part.width(), part.height());
}

bool Compositor::drawConvexPair(const Triangle* tris, BlendPath path, Color4B color,
                                const CompositePicture::Region& src, const CompositeBox& box, Surface& target) {
    // Two triangles sharing a diagonal: (p0, p1, p2) and (p0, p2, p3).
    const CompositePoint* a = tris[0].pts;
    const CompositePoint* b = tris[1].pts;
    if (!samePoint(a[0], b[0]) || !samePoint(a[2], b[1])) return false;
    const CompositePoint quad[4] = {a[0], a[1], a[2], b[2]};
    if (!strictlyConvex(quad, 4)) return false;

    // The outline in pixman's fixed point, box-local, as the general path hands it to the
    // rasterizer: an upright rectangle, cut where it leaves the target. Its coverage is then a
    // product of a column and a row count, provided the two triangles still meet exactly:
    // each is clipped on its own, and the cut diagonals must land on the same fixed points.
    const int w = box.width(), h = box.height();
    pixman_fixed_t fx[4], fy[4];
    bool cut = false;
    for (int i = 0; i < 4; ++i) {
        const double x = quad[i].x - box.x0, y = quad[i].y - box.y0;
        cut = cut || !(x >= 0 && x <= w && y >= 0 && y <= h);
        fx[i] = pixman_double_to_fixed(std::clamp(x, 0.0, double(w)));
        fy[i] = pixman_double_to_fixed(std::clamp(y, 0.0, double(h)));
    }
    if (cut) {
        const CompositePoint p0{a[0].x - box.x0, a[0].y - box.y0}, p2{a[2].x - box.x0, a[2].y - box.y0};
        // The first triangle walks its diagonal from p2 to p0, the second from p0 to p2.
        CompositePoint s1 = p2, e1 = p0, s2 = p0, e2 = p2;
        if (!clipSegment(s1, e1, w, h) || !clipSegment(s2, e2, w, h)) return false;
        auto same = [](const CompositePoint& u, const CompositePoint& v) {
            return pixman_double_to_fixed(u.x) == pixman_double_to_fixed(v.x) &&
                   pixman_double_to_fixed(u.y) == pixman_double_to_fixed(v.y);
        };
        if (!same(s1, e2) || !same(e1, s2)) return false;
    }
    // pixman's a8 rasterizer: 17 sample columns and 15 sample rows a pixel. A span [l, r)
    // gives the pixel holding l its columns from l on, whole pixels all 17, and the pixel
    // holding r its columns before r; a row counts the sample rows in [top, bottom).
    constexpr int kCols = 17, kRows = 15;
    // The grid is centred: the steps left over at the ends are split between the two sides.
    constexpr pixman_fixed_t kStepX = pixman_fixed_1 / kCols, kFirstX = (pixman_fixed_1 - (kCols - 1) * kStepX) / 2;
    constexpr pixman_fixed_t kStepY = pixman_fixed_1 / kRows, kFirstY = (pixman_fixed_1 - (kRows - 1) * kStepY) / 2;
    auto samplesX = [&](pixman_fixed_t x) { return int((pixman_fixed_frac(x) + kFirstX) / kStepX); };
    // The first sample row at or below y.
    auto sampleRowFrom = [&](pixman_fixed_t y) {
        const pixman_fixed_t base = pixman_int_to_fixed(pixman_fixed_to_int(y));
        const pixman_fixed_t f = y - base;
        if (f <= kFirstY) return base + kFirstY;
        const pixman_fixed_t k = (f - kFirstY + kStepY - 1) / kStepY;
        return k < kRows ? base + kFirstY + k * kStepY : base + pixman_fixed_1 + kFirstY;
    };

    // Sides a hair off upright (bones turned by float rounding) are taken too, as long as the
    // hair changes nothing the rasterizer counts: a near-vertical side must keep one pixel and
    // one sample count over its whole run (its x, stepped row by row, stays between its ends),
    // a near-horizontal one must pass between two sample rows. The slack covers the stepping
    // and the clip's rounding.
    constexpr pixman_fixed_t kHair = 64, kSlack = 2;
    auto along = [&](int i, int j, const pixman_fixed_t* u, const pixman_fixed_t* v) {
        return std::abs(u[i] - u[j]) <= kHair && std::abs(v[i] - v[j]) > kHair;
    };
    int sideA, sideB;  // the near-vertical sides, as their first corner (side k runs k to k+1)
    if (along(0, 1, fx, fy) && along(2, 3, fx, fy) && along(1, 2, fy, fx) && along(3, 0, fy, fx)) {
        sideA = 0, sideB = 2;
    } else if (along(1, 2, fx, fy) && along(3, 0, fx, fy) && along(0, 1, fy, fx) && along(2, 3, fy, fx)) {
        sideA = 1, sideB = 3;
    } else {
        return false;
    }
    // An x as what the rasterizer makes of it: its pixel and sample count, a count of all 17
    // being the next pixel's start (which is how a side at the target's right edge ends up).
    auto counted = [&](pixman_fixed_t x) {
        const int n = samplesX(x), i = pixman_fixed_to_int(x);
        return n == kCols ? pixman_int_to_fixed(i + 1) : pixman_int_to_fixed(i) + n;
    };
    // One x for a near-vertical side, or false when its run crosses a count boundary.
    auto sideX = [&](int k, pixman_fixed_t& out) {
        const pixman_fixed_t lo = std::max<pixman_fixed_t>(0, std::min(fx[k], fx[(k + 1) % 4]) - kSlack);
        const pixman_fixed_t hi = std::min(pixman_int_to_fixed(w), std::max(fx[k], fx[(k + 1) % 4]) + kSlack);
        out = samplesX(lo) == kCols ? pixman_int_to_fixed(pixman_fixed_to_int(lo) + 1) : lo;
        return counted(lo) == counted(hi);
    };
    // One y for a near-horizontal side, or false when a sample row lies within its run.
    auto sideY = [&](int k, pixman_fixed_t& out) {
        const pixman_fixed_t lo = std::max<pixman_fixed_t>(0, std::min(fy[k], fy[(k + 1) % 4]) - kSlack);
        const pixman_fixed_t hi = std::min(pixman_int_to_fixed(h), std::max(fy[k], fy[(k + 1) % 4]) + kSlack);
        out = lo;
        return sampleRowFrom(lo) > hi;
    };
    pixman_fixed_t xa, xb, ya, yb;
    if (!sideX(sideA, xa) || !sideX(sideB, xb) || !sideY((sideA + 1) % 4, ya) || !sideY((sideB + 1) % 4, yb))
        return false;
    const pixman_fixed_t left = std::min(xa, xb), right = std::max(xa, xb);
    const pixman_fixed_t top = std::min(ya, yb), bottom = std::max(ya, yb);
    if (right <= left || bottom <= top) return false;

    const int lxi = pixman_fixed_to_int(left), rxi = pixman_fixed_to_int(right);
    const int lxf = samplesX(left), rxf = samplesX(right);
    auto columns = [&](int x) {
        if (lxi == rxi) return x == lxi ? rxf - lxf : 0;
        if (x == lxi) return kCols - lxf;
        if (x == rxi) return rxf;
        return x > lxi && x < rxi ? kCols : 0;
    };
    auto rows = [&](int y) {
        int n = 0;
        for (int k = 0; k < kRows; ++k) {
            const pixman_fixed_t s = pixman_int_to_fixed(y) + kFirstY + k * kStepY;
            n += s >= top && s < bottom;
        }
        return n;
    };
    const int y0 = pixman_fixed_to_int(top), y1 = std::min(h - 1, pixman_fixed_to_int(bottom));
    const int x0 = lxi, x1 = std::min(w - 1, rxi);
    // Whole rows and columns: every sample inside.
    const int iy0 = rows(y0) == kRows ? y0 : y0 + 1, iy1 = rows(y1) == kRows ? y1 + 1 : y1;
    const int ix0 = columns(x0) == kCols ? x0 : x0 + 1, ix1 = columns(x1) == kCols ? x1 + 1 : x1;

    const pixman_op_t op = pixmanOperator(path);
    pixman_image_t* dst = target.pixmanImage();
    const CompositeAffine& toTexel = tris[0].toTexel;
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    const uint8_t alpha = color.a;
    // Tinted, the general path samples the tinted picture into a block first and composites
    // the block through the coverage; so does this one, the block whole.
    pixman_image_t* colour = nullptr;
    if (!white) {
        colour = scratch_.colour(w, h);
        if (!colour) return true;
        if (!sample(PIXMAN_OP_SRC, src, toTexel, scratch_.tint({color.r, color.g, color.b}, alpha), colour, 0, 0, box))
            return true;
    }
    auto draw = [&](pixman_image_t* mask, const CompositeBox& at) {
        if (white)
            samplePart(op, src, toTexel, mask, dst, box, at);
        else
            pixman_image_composite32(op, colour, mask, dst, at.x0 - box.x0, at.y0 - box.y0, 0, 0, at.x0, at.y0,
                                     at.width(), at.height());
    };
    auto part = [&](int px0, int py0, int px1, int py1, bool whole) {
        if (px1 <= px0 || py1 <= py0) return;
        const CompositeBox at{box.x0 + px0, box.y0 + py0, box.x0 + px1, box.y0 + py1};
        // White, the opacity folds into the coverage; tinted, it is in the block already.
        const bool fold = white && alpha != 255;
        if (whole) {
            draw(fold ? scratch_.opacity(alpha) : nullptr, at);
            return;
        }
        const int pw = px1 - px0, ph = py1 - py0;
        if (!scratch_.coverage(pw, ph, false)) return;
        uint8_t* cov = scratch_.coverageData();
        const int stride = scratch_.coverageStride();
        for (int y = 0; y < ph; ++y) {
            const int ny = rows(py0 + y);
            for (int x = 0; x < pw; ++x) cov[size_t(y) * stride + x] = uint8_t(std::min(255, ny * columns(px0 + x)));
        }
        pixman_image_t* mask = scratch_.coverageBlock(pw, ph, false);
        if (!mask) return;
        if (fold)
            pixman_image_composite32(PIXMAN_OP_IN, scratch_.opacity(alpha), nullptr, mask, 0, 0, 0, 0, 0, 0, pw, ph);
        draw(mask, at);
        pixman_image_unref(mask);
    };
    if (iy0 >= iy1 || ix0 >= ix1) {
        part(x0, y0, x1 + 1, y1 + 1, false);
        return true;
    }
    part(x0, y0, x1 + 1, iy0, false);       // the top edge row
    part(x0, iy0, ix0, iy1, false);         // the left edge column
    part(ix0, iy0, ix1, iy1, true);         // the inside, without a mask
    part(ix1, iy0, x1 + 1, iy1, false);     // the right edge column
    part(x0, iy1, x1 + 1, y1 + 1, false);   // the bottom edge row
    return true;
}

bool Compositor::firstCoversTarget(const DrawList& list, int w, int h, const AffineTransform& designToTarget) const {
    if (!fastPaths_ || list.empty() || w <= 0 || h <= 0) return false;
    const DrawCommand& c = list.commands().front();
    if (c.kind != DrawCommand::Kind::Quad) return false;
    const DrawQuad& q = c.quad;
    if (!q.texture || q.texture->image().empty() || q.opacity != 255 || q.flipX || q.flipY) return false;
    if (classifyBlend(q.blend) != BlendPath::Over) return false;
    const Texture& tex = *q.texture;
    const double rx = std::round(q.rect.origin.x), ry = std::round(q.rect.origin.y);
    const double rw = std::round(q.rect.size.width), rh = std::round(q.rect.size.height);
    if (!(rx >= 0 && ry >= 0 && rw > 0 && rh > 0 && rx + rw <= tex.width() && ry + rh <= tex.height())) return false;
    // Moved only, the way drawQuad places it: its whole pixels must cover the target.
    const CompositeAffine toPixels = CompositeAffine::from(designToTarget) * CompositeAffine::from(q.transform);
    if (!toPixels.finite()) return false;
    CompositeAffine fromPixels;
    if (!toPixels.invert(fromPixels)) return false;
    const CompositeAffine toSource = CompositeAffine{1, 0, 0, -1, 0, rh} * fromPixels;
    if (!toSource.linearIsIdentity()) return false;
    const CompositeAffine s = toSource.snapped();
    const double ox = -s.tx, oy = -s.ty;
    if (!(ox <= 0 && oy <= 0 && ox + rw >= w && oy + rh >= h)) return false;
    // Opaque pixels only (tinting keeps alpha, so the tint does not matter).
    CompositeSource* source = CompositeSource::of(tex);
    if (!source) return false;
    const CompositePicture::Region* region =
        source->plain().region(static_cast<int>(rx), static_cast<int>(ry), static_cast<int>(rw), static_cast<int>(rh));
    return region && source->plain().opaque(*region, tex.version());
}

bool Compositor::sampleBilinear(pixman_op_t op, const CompositePicture::Region& src, const pixman_transform_t& toSource,
                              pixman_image_t* mask, pixman_image_t* dst, int dstX, int dstY, const CompositeBox& box) {
    if (pixman_image_get_format(dst) != PIXMAN_a8r8g8b8 || pixman_image_get_format(src.mapped) != PIXMAN_a8r8g8b8)
        return false;
    BilinearComposite c;
    c.op = op;
    c.src = pixman_image_get_data(src.mapped);
    c.srcWidth = pixman_image_get_width(src.mapped);
    c.srcHeight = pixman_image_get_height(src.mapped);
    c.srcStride = pixman_image_get_stride(src.mapped) / 4;
    c.toSource = toSource;
    if (mask) {
        uint8_t alpha = 255;
        if (scratch_.isOpacity(mask, alpha)) {
            c.mask = BilinearComposite::Mask::Solid;
            c.maskAlpha = alpha;
        } else if (pixman_image_get_format(mask) == PIXMAN_a8 && !pixman_image_get_component_alpha(mask)) {
            // The compositor's own coverage masks: untransformed, unrepeated, at the box's corner.
            c.mask = BilinearComposite::Mask::Coverage;
            c.coverage = reinterpret_cast<const uint8_t*>(pixman_image_get_data(mask));
            c.coverageWidth = pixman_image_get_width(mask);
            c.coverageHeight = pixman_image_get_height(mask);
            c.coverageStride = pixman_image_get_stride(mask);
        } else {
            return false;  // a tint's component alpha
        }
    }
    c.dst = pixman_image_get_data(dst);
    c.dstStride = pixman_image_get_stride(dst) / 4;
    c.dstX = dstX;
    c.dstY = dstY;
    c.columns = &bilinearColumns_;
    const CompositeBox onDst = CompositeBox{dstX, dstY, dstX + box.width(), dstY + box.height()}.intersect(
        {0, 0, pixman_image_get_width(dst), pixman_image_get_height(dst)});
    if (!bilinearCompositeFits(c, onDst)) return false;
    if (!clip_ || dst != clipped_) return compositeBilinear(c, onDst);
    for (const CompositeBox& b : clip_->disjoint())
        if (const CompositeBox part = b.intersect(onDst); !part.empty()) compositeBilinear(c, part);
    return true;
}

}  // namespace eng
