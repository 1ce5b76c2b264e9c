#pragma once
// Invisible check marks that a brush must touch one at a time: the coverage of a rub that
// needs the child to go over every part of an area (butter on the slices, sauce, the desk's
// stains and drawings). Only the marks' boxes and opacities matter.
//
// The holder is a node; the scene adds it where the marks belong (at the origin of the layer
// the brush moves on, unscaled, so that the marks' boxes and the brush's box share one space):
//
//   marks_ = CoverageMarks::create(this, 30, "CloseSelected.png", 0.5f * LayoutScale(), 51);
//   marks_->place(kTask7Points);                                 // the first N marks
//   CoverageMarks::Rule rule{.needs = 254, .becomes = 253};      // opacity rule of the task
//   if (marks_->countFirst(brush_->getBoundingBox(), rule) >= 0 &&
//       marks_->counted() == 17) task7Done();
//
// A counted mark takes the rule's opacity and, unless the rule says otherwise, is parked off
// screen so that it cannot be counted again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class CoverageMarks : public eng::Node {
public:
    struct Rule {
        // Counts only a mark at this opacity (any opacity when empty).
        std::optional<uint8_t> needs;
        // The counted mark's opacity afterwards (unchanged when empty).
        std::optional<uint8_t> becomes;
        // A counted mark is parked off screen.
        bool park = true;
    };

    // `count` hidden marks of `picture` at uniform `scale` (already through the layout rule),
    // parked, in a holder added to `parent` at `z`. Null (logged) without a parent.
    static eng::RefPtr<CoverageMarks> create(eng::Node* parent, int z, const std::string& picture, float scale,
                                             size_t count);

    // Puts the first marks at `designPoints` (through the layout rule) and uses them; the
    // others are parked and unused. Opacities are kept: a rule may chain two tasks. Points
    // beyond the number of marks are left out (logged). The counter is not touched.
    void place(const std::vector<eng::Vec2>& designPoints);
    // The marks in use, by index, without moving them (the marks placed at build).
    void use(size_t count);

    // The first mark in use, in index order, whose box meets `box` and that the rule allows:
    // counted (the counter goes up), changed as the rule says. At most one per call; the
    // index, or -1 when none.
    int countFirst(const eng::Rect& box, const Rule& rule);
    int countFirst(const eng::Rect& box) { return countFirst(box, Rule{}); }
    int counted() const { return counted_; }
    void resetCount() { counted_ = 0; }

    // Every mark in use is at `opacity` (false when none is in use).
    bool allAt(uint8_t opacity) const;
    void setOpacityAll(uint8_t opacity);

    size_t size() const { return marks_.size(); }
    size_t inUse() const { return inUse_; }
    eng::Sprite* mark(size_t i) const { return i < marks_.size() ? marks_[i].get() : nullptr; }

    static constexpr eng::Vec2 kPark{10000, 10000};

private:
    std::vector<eng::RefPtr<eng::Sprite>> marks_;
    size_t inUse_ = 0;
    int counted_ = 0;
};
