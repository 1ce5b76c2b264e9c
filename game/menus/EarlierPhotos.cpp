/*
 * Keeps one sprite per photo in the strip and moves pictures in and out of them as the strip
 * moves. place() lays the sprites out and ends in a first follow(), which asks near() about each
 * photo and calls show() or drop() where the answer has changed. Whether a sprite has a texture is
 * the record of what is held; paths, sprites and unreadable flags share one index.
 */
#include "game/menus/EarlierPhotos.h"

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

void EarlierPhotos::place(eng::Node* strip, const std::vector<std::string>& paths, const Layout& layout) {
    layout_ = layout;
    paths_ = paths;
    unreadable_.assign(paths.size(), false);
    sprites_.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        eng::RefPtr<eng::Sprite> photo = eng::make<eng::Sprite>();
        photo->setScale(1);
        photo->setPosition(layout.firstX - layout.spacing * static_cast<float>(i + 1), layout.y);
        strip->addChild(photo.get(), layout.z);
        sprites_.push_back(photo);
    }
    // Last, because near() needs both layout_ and the placed sprites.
    follow(0);
}

// With the default layout at strip x 0, photo 2 has its centre at -912 and its right edge at -400,
// inside the limit of -732, so it is wanted; photo 3 ends at -1112 and is not.
bool EarlierPhotos::near(size_t index, float stripX) const {
    const float centre = stripX + sprites_[index]->getPositionX();
    const float half = sprites_[index]->getTexture() ? sprites_[index]->getContentSize().width / 2 : layout_.halfWidth;
    return centre + half > -layout_.margin && centre - half < layout_.viewWidth + layout_.margin;
}

void EarlierPhotos::follow(float stripX) {
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const bool held = sprites_[i]->getTexture() != nullptr;
        const bool wanted = near(i, stripX);
        if (wanted && !held) show(i);
        if (!wanted && held) drop(i);
    }
}

void EarlierPhotos::show(size_t index) {
    if (unreadable_[index]) return;
    // Read past the cache's keeping: the picture lives exactly as long as its sprite shows it.
    eng::TextureCache& cache = eng::Director::get().textureCache();
    eng::RefPtr<eng::Texture> picture = cache.load(paths_[index]);
    cache.remove(paths_[index]);
    if (!picture) {
        unreadable_[index] = true;  // logged once by the cache
        return;
    }
    sprites_[index]->setTexture(picture);
}

void EarlierPhotos::drop(size_t index) { sprites_[index]->setTexture(eng::RefPtr<eng::Texture>()); }

size_t EarlierPhotos::pictureBytes() const {
    size_t bytes = 0;
    // Counts four bytes per pixel: 1024 x 768 gives 3145728.
    for (const auto& s : sprites_)
        if (const eng::Texture* t = s->getTexture()) bytes += static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4;
    return bytes;
}

size_t EarlierPhotos::picturesHeld() const {
    size_t n = 0;
    for (const auto& s : sprites_) n += s->getTexture() ? 1 : 0;
    return n;
}
