#pragma once
// Fixed rectangles that tell when a rub has covered a whole area, without reading pixels
// back: each move marks every rectangle that the brush's box meets, and the area is done when
// all are marked.
//
//   legSamples_ = SampleAreas(legRects);             // at build
//   legSamples_.mark(brush->getBoundingBox());       // on each move
//   if (legSamples_.complete()) legDone();
//   legSamples_.reset();                             // when the canvas is cleared
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

class SampleAreas {
public:
    SampleAreas() = default;
    template <class Rects>
    explicit SampleAreas(const Rects& rects) : rects_(std::begin(rects), std::end(rects)), marked_(rects_.size()) {}

    // Marks every rectangle that `box` meets; the number newly marked.
    int mark(const eng::Rect& box);
    // True when every rectangle is marked (an empty set is never complete).
    bool complete() const;
    void reset();

    size_t size() const { return rects_.size(); }
    size_t markedCount() const;
    const std::vector<eng::Rect>& rects() const { return rects_; }
    const std::vector<bool>& marked() const { return marked_; }

private:
    std::vector<eng::Rect> rects_;
    std::vector<bool> marked_;
};
