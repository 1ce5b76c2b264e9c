#pragma once
#include "engine/base/Geometry.h"

namespace pwhost {

// Where the game's picture lies in a window that may have been resized, made full screen or
// put on a high-DPI screen, and how a pointer there finds its way back to the game.
//
// The game lays itself out for the aspect of the size it was launched at (the view), so the
// picture keeps that aspect whatever the window's shape: it is as large as fits the drawable
// and centred, with black bars filling the rest (above and below, or left and right).
// Pointer events come in window coordinates, which a high-DPI screen draws with more pixels
// than it reports; they are brought into drawable pixels through the ratio of the two sizes.
//
// Pure: no window, no SDL.
class WindowFit {
public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;  // drawable pixels, top-left origin
        bool operator==(const Box&) const = default;
    };
    struct Mapped {
        eng::Vec2 view;       // pixels of the launch size (top-left origin), held to the picture
        bool inside = false;  // whether the point lay on the picture, not on a bar
    };

    // `view` is the launch size; `window` the window's size in its own coordinates; `drawable`
    // its size in pixels. Sizes that are not positive give an empty picture that nothing lies on.
    WindowFit(eng::Size view, eng::Size window, eng::Size drawable);

    const Box& picture() const { return picture_; }
    eng::Size window() const { return window_; }
    // A point in window coordinates (a mouse position, or a finger's fraction of the window
    // times the window's size). A point on a bar is held to the nearest edge of the picture.
    Mapped toView(eng::Vec2 windowPoint) const;

private:
    eng::Size view_, window_, drawable_;
    Box picture_;
};

}  // namespace pwhost
