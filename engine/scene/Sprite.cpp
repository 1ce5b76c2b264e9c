/*
 * Draws one rectangle of a texture as a single quad. Both ways of setting a texture end in
 * setTextureRect, which keeps the content size equal to the shown rect, and draw reads that state.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto s = make<Sprite>();
    s->setTexture(file);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture) {
    auto s = make<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture, const Rect& rect) {
    auto s = createWithTexture(std::move(texture));
    // Has to come after the texture, which resets the rect to the whole picture.
    s->setTextureRect(rect);
    return s;
}

bool Sprite::setTexture(const std::string& file) {
    RefPtr<Texture> t = Director::get().textureCache().load(file);
    setTexture(t.get());
    // Runs last because the call above stores the texture's own name; this puts the requested one
    // in its place.
    file_ = t ? file : "";
    return bool(t);
}

void Sprite::setTexture(RefPtr<Texture> texture) {
    file_ = texture ? texture->name() : "";
    Size s = texture ? texture->size() : Size();
    // Name and size are read first, since the move empties the argument.
    texture_ = std::move(texture);
    setTextureRect(Rect(0, 0, s.width, s.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& out, const AffineTransform& toTarget) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    DrawQuad q;
    q.texture = texture_.get();
    q.rect = rect_;
    q.transform = toTarget;
    q.opacity = getOpacity();
    q.color = getColor();
    q.blend = blend_;
    q.flipX = flipX_;
    q.flipY = flipY_;
    out.addQuad(q);
}

}  // namespace eng
