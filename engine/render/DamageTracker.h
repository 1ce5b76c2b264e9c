#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/CompositeAffine.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"

namespace eng {

// Works out which pixels of a target must be drawn again for a new frame, given that the
// target still shows the frame of the previous update. Each item of the draw list is compared
// with the item at the same place in the previous list, after the runs of equal items at both
// ends are set aside (so one item added or removed does not shift every later pair). An item
// that differs in anything that decides its pixels (picture and its content version, texture
// rect, transform, opacity, tint, blend, flips, vertices) damages the boxes it covered and
// covers. Every other pixel is touched by the same items in the same order as before, so it
// would come out as it is.
//
// One tracker per target: the target must keep the pixels of the last frame drawn through it.
class DamageTracker {
public:
    // Records `list` and returns what changed since the previous call, in target pixels. The
    // first call, a change of target size or mapping, and a call after invalidate() damage the
    // whole target.
    const DamageRegion& update(const DrawList& list, int width, int height, const AffineTransform& designToTarget);
    // The next update damages the whole target (its pixels were changed elsewhere or lost).
    void invalidate() { valid_ = false; }
    const DamageRegion& damage() const { return damage_; }

    // The pixels a draw command may change on a target of w x h pixels reached through
    // `toTarget`, with a pixel's margin for filtering. Empty when it draws nothing.
    static CompositeBox reach(const DrawCommand& c, const CompositeAffine& toTarget, int width, int height);

private:
    struct Item {
        DrawCommand::Kind kind = DrawCommand::Kind::Quad;
        // The picture, and whether it still lives: a freed picture's address may come back as
        // another picture's, which must not pass for the old one.
        const Texture* texture = nullptr;
        WeakPtr<Texture> alive;
        uint64_t version = 0;
        DrawQuad quad;
        BlendFunc blend;
        bool band = false;
        std::vector<DrawVertex> vertices;
        CompositeBox bounds;
    };

    void record(const DrawCommand& c, const CompositeAffine& toTarget, int width, int height, Item& out) const;
    static bool same(const Item& before, const Item& now);

    std::vector<Item> items_, next_;
    DamageRegion damage_;
    int width_ = 0, height_ = 0;
    AffineTransform transform_;
    bool valid_ = false;
};

}  // namespace eng
