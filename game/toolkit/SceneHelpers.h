#pragma once
// One-call helpers that put pictures and animated characters on a scene with the layout
// rule applied, and play a scene's sound effects.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace eng {
class Menu;
class MenuItemImage;
class Node;
class SkeletonAnimation;
}  // namespace eng

// A sprite of `pictureFile` at `position` (already placed through POSX / POSY by the caller),
// added to `parent`. On a layer it is scaled by POSX, POSY so that a design-sized picture
// keeps its design size; under any other node it keeps scale 1. Null without a parent.
eng::RefPtr<eng::Sprite> createSprite(eng::Node* parent, const std::string& pictureFile, eng::Vec2 position);
eng::RefPtr<eng::Sprite> createSprite(eng::Node* parent, const std::string& pictureFile, eng::Vec2 position, int z);

// A menu holding only `item`, placed at `place`: each button of a screen sits alone in its own
// menu where the button goes, so that it can be moved and switched on and off by itself.
eng::RefPtr<eng::Menu> menuAt(eng::MenuItemImage* item, eng::Vec2 place);

// A skeleton loaded at scale 1.0, scaled by `scale` x the layout scale, playing the first
// animation of its file in a loop on track 0, added to `parent` at `z`. Null (logged) without
// a parent or when the files cannot be loaded.
eng::RefPtr<SkeletonNode> createSkeletonAnimation(eng::Node* parent, const std::string& skeletonFile,
                                                  const std::string& atlasFile, float scale, eng::Vec2 position, int z);

// Draws whatever the slot shows fully transparent; its animation keeps playing.
void HideSlot(eng::SkeletonAnimation* skeleton, const std::string& slotName);

// A sound effect played once (not looped), as the scenes play their taps, cheers and voices.
void playEffect(const std::string& file);
