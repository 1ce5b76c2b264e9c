/*
 * Turns two successive draw lists into the region of the target that has to be repainted. Each
 * update first records the new commands as items, with the box each one reaches, then skips what
 * matches the previous items from both ends and adds the old and new boxes of what is left. The
 * recorded items then replace the previous ones, together with the size and mapping they were
 * measured under, so the next call compares against this one.
 */
#include "engine/render/DamageTracker.h"

#include "engine/render/BlendPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Bitwise, so that a value compares equal exactly when it draws the same (NaN included).
template <class T>
bool sameBits(const T& a, const T& b) {
    // Fields are passed one at a time because whole structs could differ in their padding bytes.
    // Zero and minus zero count as different, which costs only a needless redraw.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
    return sameBits(p.a, q.a) && sameBits(p.b, q.b) && sameBits(p.c, q.c) && sameBits(p.d, q.d) &&
           sameBits(p.tx, q.tx) && sameBits(p.ty, q.ty);
}

// Leaves out the texture, whose pointer and version same() has already compared.
bool sameQuad(const DrawQuad& p, const DrawQuad& q) {
    return sameBits(p.rect.origin.x, q.rect.origin.x) && sameBits(p.rect.origin.y, q.rect.origin.y) &&
           sameBits(p.rect.size.width, q.rect.size.width) && sameBits(p.rect.size.height, q.rect.size.height) &&
           sameTransform(p.transform, q.transform) && p.opacity == q.opacity && p.color == q.color &&
           p.blend == q.blend && p.flipX == q.flipX && p.flipY == q.flipY;
}

bool sameVertices(const std::vector<DrawVertex>& p, const std::vector<DrawVertex>& q) {
    if (p.size() != q.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (!sameBits(p[i].pos.x, q[i].pos.x) || !sameBits(p[i].pos.y, q[i].pos.y) || !sameBits(p[i].uv.x, q[i].uv.x) ||
            !sameBits(p[i].uv.y, q[i].uv.y) || !(p[i].color == q[i].color))
            return false;
    return true;
}

// The early return matters: an empty box at 0,0 would otherwise grow to -1,-1,1,1 and be clipped
// to one damaged pixel.
CompositeBox grown(CompositeBox b, int width, int height) {
    if (b.empty()) return b;
    return CompositeBox{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}.intersect({0, 0, width, height});
}
}  // namespace

CompositeBox DamageTracker::reach(const DrawCommand& c, const CompositeAffine& toTarget, int width, int height) {
    const CompositeBox clip{0, 0, width, height};
    if (c.kind == DrawCommand::Kind::Quad) {
        const DrawQuad& q = c.quad;
        if (!q.texture || q.texture->image().empty()) return {};
        // Faded out entirely: the compositor skips it, so its moves change nothing.
        if (q.opacity == 0 && transparentSourceIsNoop(classifyBlend(q.blend))) return {};
        // The compositor rounds the rect to whole texels before it places the quad.
        const double rw = std::round(q.rect.size.width), rh = std::round(q.rect.size.height);
        // Written as a negated test so that a NaN size is rejected too; a width of 0.4 has already
        // rounded to 0.
        if (!(rw > 0 && rh > 0)) return {};
        // The quad's own transform applies first, then the target mapping. All four corners are
        // needed, since under rotation any of them can be the outermost.
        const CompositeAffine m = toTarget * CompositeAffine::from(q.transform);
        const CompositePoint corners[4] = {m.apply({0, 0}), m.apply({rw, 0}), m.apply({rw, rh}), m.apply({0, rh})};
        return grown(CompositeBox::covering(corners, 4, clip), width, height);
    }
    const DrawTriangles& t = c.triangles;
    if (!t.texture || t.texture->image().empty() || t.vertices.size() < 3) return {};
    if (transparentSourceIsNoop(classifyBlend(t.blend)) &&
        std::all_of(t.vertices.begin(), t.vertices.end(), [](const DrawVertex& v) { return v.color.a == 0; }))
        return {};
    // The limits start inside out, so the first finite vertex sets all four.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Leftover vertices form no triangle: 8 vertices count as 6.
    const size_t n = t.vertices.size() / 3 * 3;
    for (size_t i = 0; i < n; ++i) {
        const CompositePoint p = toTarget.apply({t.vertices[i].pos.x, t.vertices[i].pos.y});
        // A vertex that is not finite drops its triangle from the drawing; the rest still count.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Finite corners of a dropped triangle still stretch the box, which can make it too large
        // but never too small.
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return grown(CompositeBox::covering(x0, y0, x1, y1, clip), width, height);
}

void DamageTracker::record(const DrawCommand& c, const CompositeAffine& toTarget, int width, int height,
                           Item& out) const {
    out.kind = c.kind;
    const Texture* texture = c.kind == DrawCommand::Kind::Quad ? c.quad.texture : c.triangles.texture;
    // Items are reused between updates, so the link is renewed only when the address changed or
    // the old picture died.
    if (texture != out.texture || !out.alive) {
        out.texture = texture;
        // Only the link is taken: the tracker never keeps a picture alive.
        out.alive = WeakPtr<Texture>(const_cast<Texture*>(texture));
    }
    out.version = texture ? texture->version() : 0;
    // Fields of the other kind keep stale values; same() reads only those that belong to the
    // item's kind.
    if (c.kind == DrawCommand::Kind::Quad) {
        out.quad = c.quad;
        out.vertices.clear();
    } else {
        out.blend = c.triangles.blend;
        out.band = c.triangles.band;
        out.vertices.assign(c.triangles.vertices.begin(), c.triangles.vertices.end());
    }
    out.bounds = reach(c, toTarget, width, height);
}

// Bounds are not compared: they follow from these fields plus the target size and mapping, which
// update() checks itself.
bool DamageTracker::same(const Item& before, const Item& now) {
    if (before.kind != now.kind || before.texture != now.texture || before.version != now.version) return false;
    if (before.texture && !before.alive) return false;  // gone: the picture there now is another
    if (before.kind == DrawCommand::Kind::Quad) return sameQuad(before.quad, now.quad);
    return before.blend == now.blend && before.band == now.band && sameVertices(before.vertices, now.vertices);
}

const DamageRegion& DamageTracker::update(const DrawList& list, int width, int height,
                                          const AffineTransform& designToTarget) {
    const CompositeAffine toTarget = CompositeAffine::from(designToTarget);
    const std::vector<DrawCommand>& commands = list.commands();
    // These slots held the list before the previous one, so vertex storage already allocated can
    // be used again.
    next_.resize(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) record(commands[i], toTarget, width, height, next_[i]);

    damage_.clear();
    const bool whole = !valid_ || width != width_ || height != height_ || !sameTransform(designToTarget, transform_);
    if (whole) {
        // A negative size becomes 0, giving an empty box that add() ignores.
        damage_.add({0, 0, std::max(width, 0), std::max(height, 0)});
    } else {
        // Example: A B C D becoming A X B C D gives head 1 and tail 3, leaving only X to damage.
        // The tail stops at the head, so no item is counted in both runs: A A becoming A gives
        // head 1, tail 0 and one removed item.
        const std::vector<Item>& was = items_;
        const size_t n = was.size(), m = next_.size();
        size_t head = 0;
        while (head < n && head < m && same(was[head], next_[head])) ++head;
        size_t tail = 0;
        while (tail < n - head && tail < m - head && same(was[n - 1 - tail], next_[m - 1 - tail])) ++tail;
        // Between the equal runs, items are paired by place; a pair that differs, and every
        // item without a partner, damages where it was and where it is.
        const size_t before = n - head - tail, now = m - head - tail;
        for (size_t k = 0; k < std::max(before, now); ++k) {
            if (k < before && k < now && same(was[head + k], next_[head + k])) continue;
            if (k < before) damage_.add(was[head + k].bounds);
            if (k < now) damage_.add(next_[head + k].bounds);
        }
    }
    // Must follow the comparison, which still reads the old items. The returned region is a member
    // that the next update overwrites.
    std::swap(items_, next_);
    width_ = width;
    height_ = height;
    transform_ = designToTarget;
    valid_ = true;
    return damage_;
}

}  // namespace eng
