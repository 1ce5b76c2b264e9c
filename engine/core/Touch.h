#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// One finger. Locations are design points (origin bottom-left, y up); the "InView" forms are
// window pixels (origin top-left, y down), as the host reported them.
class Touch : public Ref {
public:
    Touch(int id, Vec2 view, Vec2 design) : id_(id), view_(view), prevView_(view), startView_(view),
                                            loc_(design), prev_(design), start_(design) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return loc_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return prevView_; }
    Vec2 getStartLocationInView() const { return startView_; }

    void moveTo(Vec2 view, Vec2 design) {
        prevView_ = view_;
        prev_ = loc_;
        view_ = view;
        loc_ = design;
    }

private:
    int id_;
    Vec2 view_, prevView_, startView_;
    Vec2 loc_, prev_, start_;
};

}  // namespace eng
