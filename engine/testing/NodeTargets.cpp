/*
 * Works out where on the screen a scenario command touches a picture. choosePicture clips each
 * candidate's world box to the screen and keeps one sprite with its box; pointInBox places a
 * single touch in that box and rubPath lays a row of touches over it. Nothing is kept between
 * calls.
 */
#include "engine/testing/NodeTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

Rect worldBoundingBox(const Node& node) {
    const Size s = node.getContentSize();
    return node.nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

bool isShownOnScreen(const Node& node) {
    if (node.getOpacity() == 0) return false;
    for (const Node* p = &node; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// `clipped` is written only when the result is true. A box from x -20 to 30 becomes 0 to 30.
bool clipToScreen(const Rect& box, Size screen, Rect& clipped) {
    const float x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
    // A node parked at a huge coordinate or collapsed through a NaN transform is nowhere.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    const float cx0 = std::max(x0, 0.0f), cy0 = std::max(y0, 0.0f);
    const float cx1 = std::min(x1, screen.width), cy1 = std::min(y1, screen.height);
    if (cx0 > cx1 || cy0 > cy1) return false;
    clipped = Rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
    return true;
}

PictureChoice choosePicture(const std::vector<Sprite*>& inDrawingOrder, Size screen) {
    PictureChoice seen, reachable;
    for (Sprite* s : inDrawingOrder) {
        Rect clipped;
        if (!s || !clipToScreen(worldBoundingBox(*s), screen, clipped)) continue;
        // Later ones are drawn over earlier ones: the last of each group wins.
        reachable = {s, clipped};
        if (isShownOnScreen(*s) && clipped.size.width > 0 && clipped.size.height > 0) seen = {s, clipped};
    }
    return seen.sprite ? seen : reachable;
}

Vec2 pointInBox(const Rect& box, Vec2 within, Vec2 by, Size screen) {
    Vec2 p{box.minX() + box.size.width * within.x + by.x, box.minY() + box.size.height * within.y + by.y};
    // Clamped after the offset is added: 1010 moved by 40 is 1050, which a screen 1024 wide brings
    // back to 1024.
    p.x = std::clamp(p.x, 0.0f, screen.width);
    p.y = std::clamp(p.y, 0.0f, screen.height);
    return p;
}

std::vector<Vec2> rubPath(const Rect& box, int count) {
    std::vector<Vec2> out;
    if (count <= 0) return out;
    const float w = box.size.width, h = box.size.height;
    if (count == 1) {
        out.push_back({box.midX(), box.midY()});
        return out;
    }
    int strokes = 1;
    // With s strokes the points lie about w * s / count apart and the strokes h / s apart; the two
    // are equal at s = sqrt(count * h / w). A 150 x 100 box with 6 points gets 2 strokes.
    if (w > 0 && h > 0)
        strokes = std::clamp(static_cast<int>(std::lround(std::sqrt(count * h / w))), 1, count);

    // The corners of the zigzag, top stroke first.
    std::vector<Vec2> corners;
    for (int i = 0; i < strokes; ++i) {
        const float y = strokes == 1 ? box.midY() : box.maxY() - h * static_cast<float>(i) / (strokes - 1);
        const bool rightward = i % 2 == 0;
        corners.push_back({rightward ? box.minX() : box.maxX(), y});
        corners.push_back({rightward ? box.maxX() : box.minX(), y});
    }
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += corners[i].distance(corners[i - 1]);

    size_t segment = 1;
    float before = 0;  // path length up to the start of `segment`
    for (int k = 0; k < count; ++k) {
        const float at = length * static_cast<float>(k) / static_cast<float>(count - 1);
        // In that example the path is 150 + 100 + 150 = 400 long, with a point every 80. The
        // third, at 160, is past the first segment: `before` becomes 150 and t is 10 / 100, a
        // tenth of the way down the right side.
        while (segment + 1 < corners.size() && before + corners[segment].distance(corners[segment - 1]) < at) {
            before += corners[segment].distance(corners[segment - 1]);
            ++segment;
        }
        const Vec2 a = corners[segment - 1], b = corners[segment];
        const float span = b.distance(a);
        const float t = span > 0 ? std::clamp((at - before) / span, 0.0f, 1.0f) : 0.0f;
        out.push_back(a + (b - a) * t);
    }
    return out;
}

}  // namespace eng
