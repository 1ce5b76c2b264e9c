#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

// A textured quad. The quad spans (0,0)-(rect.size) in its own space, y up; `transform` maps
// that space to design points of the target (origin bottom-left, y up). `rect` is the part of
// the texture shown, in texture pixels from the top-left.
struct DrawQuad {
    const Texture* texture = nullptr;
    Rect rect;
    AffineTransform transform;
    uint8_t opacity = 255;
    Color3B color;
    BlendFunc blend = BlendFunc::premultiplied();
    bool flipX = false;
    bool flipY = false;
};

struct DrawVertex {
    Vec2 pos;   // design points of the target
    Vec2 uv;    // texture pixels from the top-left
    Color4B color{255, 255, 255, 255};
};

// Textured triangles, three vertices each (trails, skeleton attachments).
struct DrawTriangles {
    const Texture* texture = nullptr;
    std::vector<DrawVertex> vertices;
    BlendFunc blend = BlendFunc::premultiplied();
    // The triangles make one continuous band (a trail): they are drawn together through one
    // coverage mask, each pixel coloured by the triangle it lies in, instead of one filtered
    // pass per triangle. Where the band folds over itself it is covered once.
    bool band = false;
};

struct DrawCommand {
    enum class Kind : uint8_t { Quad, Triangles } kind = Kind::Quad;
    DrawQuad quad;
    DrawTriangles triangles;
};

class DrawList {
public:
    void addQuad(const DrawQuad& q) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::Quad;
        c.quad = q;
    }
    void addTriangles(DrawTriangles t) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::Triangles;
        c.triangles = std::move(t);
    }
    void clear() { commands_.clear(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace eng
