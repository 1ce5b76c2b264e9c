#pragma once
// The earlier photos of the camera overlay's strip. Every photo has its sprite in its place
// from the start, but only those on screen or within one swipe of it hold their picture: a
// photo is a full-screen picture (3 MB), and a run may take any number of them, so what the
// strip holds stays the same however many photos lie in it.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class EarlierPhotos {
public:
    // Photo i (1-based) of `paths` lies at x = firstX - spacing * i in the strip.
    struct Layout {
        float firstX = 512;
        float spacing = 712;
        float y = 384;
        int z = 500;
        float viewWidth = 1024;  // the part of the strip on screen at strip x 0: 0..viewWidth
        float margin = 732;      // pictures are kept this far past the screen's edges
        float halfWidth = 512;   // half a photo's width, for the ones not read yet
    };

    // Puts one sprite per path into `strip` and shows the pictures for the strip at x 0.
    void place(eng::Node* strip, const std::vector<std::string>& paths, const Layout& layout);
    // The strip moved to x: pictures that came near the screen are read, those that left it
    // are let go.
    void follow(float stripX);

    const std::vector<eng::RefPtr<eng::Sprite>>& sprites() const { return sprites_; }
    // Pixel memory of the pictures held now, in bytes.
    size_t pictureBytes() const;
    size_t picturesHeld() const;

private:
    bool near(size_t index, float stripX) const;
    void show(size_t index);
    void drop(size_t index);

    Layout layout_;
    std::vector<std::string> paths_;
    std::vector<eng::RefPtr<eng::Sprite>> sprites_;
    std::vector<bool> unreadable_;  // tried once and failed: not read again on every move
};
