/*
 * Paints nodes into an image that a child sprite shows. begin opens a surface on the texture's
 * pixels, visit and clear paint on it, and end closes it and touches the texture. visit and clear
 * open and close a surface themselves when none is open, so they work alone or between begin and
 * end.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Surface.h"

namespace eng {

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

// Frees a surface left open by a begin without an end, while the texture it was made on still
// exists.
RenderTexture::~RenderTexture() { delete surface_; }

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = make<RenderTexture>();
    rt->initCanvas(width, height);
    return rt;
}

void RenderTexture::initCanvas(int width, int height) {
    // A canvas is at most a few screens; anything bigger is a caller's mistake, not a request.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(size_t(width) * size_t(height), 0);
    // A second call replaces the old sprite, so only one shows the canvas.
    if (sprite_) removeChild(sprite_.get());
    texture_ = make<Texture>("render-texture", std::move(img));
    blank_ = true;
    texture_->markTransparent();
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setAnchorPoint({0, 0});
    setContentSize(Size(float(width), float(height)));
    addChild(sprite_.get());
}

void RenderTexture::begin() {
    // Surfaces do not nest: a second begin keeps the open one, and the first end closes it.
    if (surface_) return;
    surface_ = new Surface(texture_->mutableImage());
}

void RenderTexture::beginWithClear(Color4B color) {
    begin();
    surface_->clear(color);
    blank_ = color.a == 0;
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    bool own = !surface_;
    if (own) begin();
    drawn_.clear();
    // The qualified call skips virtual dispatch, so a node type's own override of visit does not
    // run here.
    node->Node::visit(drawn_, AffineTransform::identity());
    // An empty list paints nothing, so a blank canvas stays blank.
    if (!drawn_.empty()) blank_ = false;
    Director::get().compositor().draw(drawn_, *surface_,
                                      Compositor::designToPixels(texture_->size(), texture_->width(), texture_->height()));
    drawn_.clear();
    if (own) end();
}

void RenderTexture::draw(Node* node) { visit(node); }

void RenderTexture::end() {
    // Deleting null is harmless, so an end without a begin does not fail.
    delete surface_;
    surface_ = nullptr;
    texture_->touch();
    if (blank_) texture_->markTransparent();
}

void RenderTexture::clear(Color4B color) {
    bool own = !surface_;
    if (own) begin();
    surface_->clear(color);
    blank_ = color.a == 0;
    if (own) end();
}

Image RenderTexture::newImage() const { return texture_->image(); }

bool RenderTexture::saveToFile(const std::string& name) {
    std::string path = name;
    // Only a leading slash is used as given; other names, the empty one included, go through the
    // writable directory.
    if (name.empty() || name[0] != '/') path = Director::get().files().writableFullPath(name);
    if (path.empty()) {
        log::error("render texture: cannot save \"" + name + "\": not a file name in the writable directory");
        return false;
    }
    if (!savePng(texture_->image(), path)) {
        log::error("render texture: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace eng
