#include "game/toolkit/MySprite.h"

eng::RefPtr<MySprite> MySprite::create(const std::string& pictureFile) {
    eng::RefPtr<MySprite> sprite = eng::make<MySprite>();
    // The texture cache has already logged the missing picture by name.
    if (!sprite->setTexture(pictureFile)) return nullptr;
    return sprite;
}
