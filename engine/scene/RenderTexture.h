#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class Surface;

// A canvas of w x h points (one pixel per point) shown through its own sprite. Drawing is
// synchronous: what visit() draws is what the nodes looked like at that moment. A visited node
// uses only its own transform, so design point (x, y) lands on texel (x, y) from the
// bottom-left; hidden nodes draw nothing.
class RenderTexture : public Node {
public:
    RenderTexture();
    ~RenderTexture() override;
    [[nodiscard]] static RefPtr<RenderTexture> create(int width, int height);

    void begin();
    void beginWithClear(Color4B color);
    void visit(Node* node);
    void end();
    void clear(Color4B color);
    // Draws a node outside begin/end too (a begin and end around it).
    void draw(Node* node);
    using Node::draw;

    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    // A copy of the pixels, rows top to bottom.
    Image newImage() const;
    // Writes a PNG into the writable directory (or to an absolute path). False and a log line
    // when it cannot be written.
    bool saveToFile(const std::string& name);

protected:
    // Gives the canvas its texture and sprite: create() runs it, and so do the factories of
    // canvases derived from this one.
    void initCanvas(int width, int height);

private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    Surface* surface_ = nullptr;
    // Nothing drawn since the last clear to transparent: the picture is empty.
    bool blank_ = true;
    // Reused by every visit: a brush stroke stamps many times per finger move.
    DrawList drawn_;
};

}  // namespace eng
