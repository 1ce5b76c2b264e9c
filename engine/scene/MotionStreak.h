#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// A fading trail behind a moving node. Every frame in the running scene the streak's
// position becomes a new point once it lies at least the minimum segment from the last one;
// points fade out over the fade time and are then dropped.
//
// Points stay where they were laid, in the parent's space, so the trail does not follow the
// streak when it moves. It is drawn as a strip of the stroke width: the texture's width spans
// the stroke, its height is stretched along the trail from the oldest point (top row) to the
// newest, and alpha falls with each point's age. The node's colour tints it. The strip is one
// band for the compositor: one mask for all its triangles, so no seam shows between them.
class MotionStreak : public Node {
public:
    struct Point {
        Vec2 pos;  // in the parent's space
        float age = 0;
    };

    MotionStreak();
    [[nodiscard]] static RefPtr<MotionStreak> create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                       const std::string& textureFile);

    // Forgets every point; the next frame starts a new trail at the current position.
    void reset() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }
    size_t getPointCount() const { return points_.size(); }

    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStroke() const { return stroke_; }
    void setStroke(float width) { stroke_ = width; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(RefPtr<Texture> texture) { texture_ = std::move(texture); }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void update(float dt) override;
    void draw(DrawList& out, const AffineTransform& toTarget) override;

private:
    float fade_ = 0;
    float minSegment_ = 0;
    float stroke_ = 0;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::vector<Point> points_;  // oldest first
};

}  // namespace eng
