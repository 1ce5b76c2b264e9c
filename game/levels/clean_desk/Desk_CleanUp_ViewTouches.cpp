// The touch handlers of the desk clean-up. Each branches on the task state, so a touch on an
// object of an earlier or later task does nothing; the waiting state and the finished state
// take no touches at all.
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"

void Desk_CleanUp_View::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    switch (state_) {
        case Opening:
            if (deskTop_->getBoundingBox().containsPoint(touchPoint_)) tapDesk();
            break;
        case Gloves: gloveBegan(); break;
        case Sorting: handBegan(); break;
        case Bees: beeTapped(); break;
        case Pens: penTapped(); break;
        case Bubbles: bubbleTapped(); break;
        case ChooseShovel:
        case ChooseEraser:
        case ChooseSponge:
        case ChooseShower:
        case ChooseTowel:
        case ChoosePaint: chooseTool(toolOfState(state_)); break;
        case ShovelTable:
        case ShovelDrawer:
        case EraserTable:
        case EraserDrawer:
        case Sponge:
        case Shower:
        case Towel:
        case PaintFirst:
        case PaintSecond: rubBegan(); break;
        default: break;
    }
}

void Desk_CleanUp_View::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    switch (state_) {
        case Gloves: gloveMoved(); break;
        case Sorting: handMoved(); break;
        case ShovelTable:
        case ShovelDrawer:
        case EraserTable:
        case EraserDrawer:
        case Sponge:
        case Shower:
        case Towel:
        case PaintFirst:
        case PaintSecond: rubMoved(touches.front()); break;
        default: break;
    }
}

void Desk_CleanUp_View::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (state_ == Finished) return;
    releaseTool();
}
