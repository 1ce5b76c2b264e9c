// Placeholder until the book lands.
#include "game/extras/StickerView.h"

#include "engine/scene/Scene.h"

// Both factories, scene() and create(), return null, so a caller must test the result before
// showing it or adding it to a parent; the other handlers have empty bodies.
eng::RefPtr<eng::Scene> StickerView::scene() { return nullptr; }
eng::RefPtr<StickerView> StickerView::create() { return nullptr; }
bool StickerView::init() { return false; }
void StickerView::Random_Expression() {}
void StickerView::Prev() {}
void StickerView::onTouchesBegan(const std::vector<eng::Touch*>&) {}
void StickerView::onTouchesMoved(const std::vector<eng::Touch*>&) {}
void StickerView::onTouchesEnded(const std::vector<eng::Touch*>&) {}
void StickerView::onKeyBackClicked() {}
