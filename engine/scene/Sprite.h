#pragma once
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// A picture. A missing picture gives an empty sprite of zero size (logged once, by name), so
// the scene still builds.
class Sprite : public Node {
public:
    Sprite();
    [[nodiscard]] static RefPtr<Sprite> create(const std::string& file);
    [[nodiscard]] static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    [[nodiscard]] static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture, const Rect& rect);

    // Shows another picture; the rect and content size follow the new picture.
    bool setTexture(const std::string& file);
    void setTexture(RefPtr<Texture> texture);
    void setTextureRect(const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    Rect getTextureRect() const { return rect_; }
    // The picture's asset name ("" when empty).
    const std::string& getFileName() const { return file_; }

    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(DrawList& out, const AffineTransform& toTarget) override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string file_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace eng
