/*
 * Builds sprites, skeletons and menus with the layout scale applied where it is due. Both
 * createSprite() overloads end in placeSprite(), which differs only in whether a z is passed on to
 * the parent. Sprites and skeletons are added to their parent before they are returned, while
 * menuAt() leaves adding the menu to its caller.
 */
#include "game/toolkit/SceneHelpers.h"

#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/toolkit/Layout.h"

namespace {

eng::RefPtr<eng::Sprite> placeSprite(eng::Node* parent, const std::string& pictureFile, eng::Vec2 position,
                                     std::optional<int> z) {
    if (!parent) {
        eng::log::error("createSprite \"" + pictureFile + "\": no parent");
        return nullptr;
    }
    // A missing picture still gives an (empty) sprite, so the scene keeps its shape.
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(pictureFile);
    sprite->setPosition(position);
    // Other nodes pass their own scale down to their children, so scaling here as well would count
    // twice: with a factor of 2 on both, the picture would show at 4 times its size.
    if (dynamic_cast<eng::Layer*>(parent)) sprite->setScale(POSX(), POSY());
    if (z) parent->addChild(sprite.get(), *z);
    else parent->addChild(sprite.get());
    return sprite;
}

}  // namespace

eng::RefPtr<eng::Sprite> createSprite(eng::Node* parent, const std::string& pictureFile, eng::Vec2 position) {
    return placeSprite(parent, pictureFile, position, std::nullopt);
}

eng::RefPtr<eng::Sprite> createSprite(eng::Node* parent, const std::string& pictureFile, eng::Vec2 position, int z) {
    return placeSprite(parent, pictureFile, position, z);
}

eng::RefPtr<SkeletonNode> createSkeletonAnimation(eng::Node* parent, const std::string& skeletonFile,
                                                  const std::string& atlasFile, float scale, eng::Vec2 position,
                                                  int z) {
    if (!parent) {
        eng::log::error("createSkeletonAnimation \"" + skeletonFile + "\": no parent");
        return nullptr;
    }
    eng::RefPtr<SkeletonNode> node = SkeletonNode::createWithFile(skeletonFile, atlasFile, 1.0f);
    // Unlike a missing picture, a skeleton that fails to load leaves nothing on the parent, so
    // callers must test the result.
    if (!node) return nullptr;
    node->setScale(layout::scale(scale));
    node->setTimeScale(1.0f);
    node->setPosition(position);
    std::string first = node->firstAnimationName();
    // A skeleton file without animations gives an empty name; the node is still added, with
    // nothing started on track 0.
    if (!first.empty()) node->setAnimation(0, first, true);
    parent->addChild(node.get(), z);
    return node;
}

void HideSlot(eng::SkeletonAnimation* skeleton, const std::string& slotName) {
    // A null skeleton and an unknown slot name share one path: both are logged and change nothing.
    eng::Slot* slot = skeleton ? skeleton->findSlot(slotName) : nullptr;
    if (!slot) {
        eng::log::error("HideSlot: no slot \"" + slotName + "\"" +
                        (skeleton ? " in " + skeleton->data().name() : std::string(" (no skeleton)")));
        return;
    }
    // Only alpha is written, so the slot keeps its picture and its red, green and blue values.
    slot->color.a = 0;
}

eng::RefPtr<eng::Menu> menuAt(eng::MenuItemImage* item, eng::Vec2 place) {
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(item);
    menu->setPosition(place);
    return menu;
}

void playEffect(const std::string& file) { eng::Director::get().audio().playEffect(file, false); }
