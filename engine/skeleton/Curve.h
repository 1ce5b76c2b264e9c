#pragma once

namespace eng {

// How a keyframe eases into the next one. Bezier control points are normalised: x is the
// fraction of the segment's time, y the fraction of its change in value.
class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };

    static Curve linear() { return Curve(); }
    static Curve stepped();
    // Control x values outside [0, 1] would make time run backwards; they are clamped.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    Kind kind() const { return kind_; }
    // Maps the elapsed fraction of the segment (0..1) to the fraction of the change.
    float apply(float fraction) const;

private:
    Kind kind_ = Kind::Linear;
    float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace eng
