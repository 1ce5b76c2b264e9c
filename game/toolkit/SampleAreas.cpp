/*
 * Keeps one flag per rectangle at the same index; a flag stays set until reset(), so coverage adds
 * up over moves.
 */
#include "game/toolkit/SampleAreas.h"

#include <algorithm>

int SampleAreas::mark(const eng::Rect& box) {
    int fresh = 0;
    for (size_t i = 0; i < rects_.size(); ++i) {
        // Marked rectangles are skipped first: a box meeting three, two of them already marked,
        // returns 1.
        if (marked_[i] || !box.intersectsRect(rects_[i])) continue;
        marked_[i] = true;
        ++fresh;
    }
    return fresh;
}

bool SampleAreas::complete() const {
    return !marked_.empty() && std::all_of(marked_.begin(), marked_.end(), [](bool b) { return b; });
}

void SampleAreas::reset() { std::fill(marked_.begin(), marked_.end(), false); }

size_t SampleAreas::markedCount() const { return static_cast<size_t>(std::count(marked_.begin(), marked_.end(), true)); }
