// The touch handlers of the desk dress-up. Touch begin tries, in order: the four page
// buttons, the category buttons, the placed items (a second finger starts a pinch), the delete
// controls and the item thumbnails.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_Dressup_View.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/PlacedCopies.h"

void Desk_Dressup_View::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // Each step that takes the touch ends the handler, so one finger never both turns a page and
    // places an item.
    if (categoryColumn_->touchBegan(touchPoint_)) return;
    if (itemColumn_->touchBegan(touchPoint_)) return;
    for (int c = 1; c <= kCategories; ++c) {
        // The current category's button is passed over rather than taking the touch, so its list
        // is not rebuilt and the search goes on.
        if (!buttons_[c]->getBoundingBox().containsPoint(touchPoint_) || c == category_) continue;
        chooseCategory(c);
        return;
    }
    if (copies_->touchBegan(touches, touchPoint_, PlacedCopies::Order::SelectFirst)) return;
    thumbnailTouched();
}

bool Desk_Dressup_View::thumbnailTouched() {
    for (size_t i = 0; i < thumbs_.size(); ++i) {
        eng::Sprite* t = thumbs_[i].get();
        // A thumbnail still in its 0.4 s bounce is skipped, so quick taps on it place one copy per
        // bounce.
        if (!t->getBoundingBox().containsPoint(touchPoint_) || t->getNumberOfRunningActions() > 0) continue;
        const float s = LayoutScale();
        // Both scales are absolute and the last is the one the thumbnail was created with, so
        // repeated taps cannot make it drift in size.
        t->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f * s).get(), eng::ScaleTo::create(0.2f, s).get()})
                         .get());
        clickOnObject(static_cast<int>(i) + 1);
        return true;
    }
    return false;
}

void Desk_Dressup_View::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // The whole list goes along with the stored point, because a pinch needs both fingers.
    copies_->touchMoved(touches, touchPoint_);
}

void Desk_Dressup_View::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // No touch is passed, so the lift of either finger of a pinch is reported in the same way.
    copies_->touchEnded();
    char line[64];
    std::snprintf(line, sizeof line, "ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
    eng::log::debug(line);
}
