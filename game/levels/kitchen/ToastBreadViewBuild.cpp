// The build of the toaster scene's three views: the table with the boy, the breads and the
// toaster; the close-up of the controls; the close-up of the toaster with its lever.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/ToastBreadView.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

// Fills three layers that must already exist with their sprites, giving positions in design points
// that layout::point converts. Sprites that later steps move, show or hide go into members; the
// others are left to their layer. Much of the drawing order rests on the order of creation,
// because many neighbours share one z. Looping actions start here even on hidden sprites, so
// revealing one later takes no more than making it visible. The three build functions return a
// success flag, and the table's turns false when the boy's skeleton can't be made.
eng::Vec2 at(double x, double y) { return layout::point(x, y); }
eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }

// A lid waits 3 s with its eye open, then blinks once, for ever; it ends each blink open.
eng::RefPtr<eng::RepeatForever> blinking() {
    return eng::RepeatForever::create(
        eng::Sequence::create(
            {eng::DelayTime::create(3).get(),
             eng::Animate::create({"Eye_blink1.png", "Eye_blink2.png", "Eye_blink3.png", "Eye_blink1.png"}, 0.1f).get()})
            .get());
}

}  // namespace

// Each lid is created after its eye, at the same place and z, so it is drawn over it. Index 0 of
// the result stays null to keep the 1 and 2 numbering of the other pairs. A caller may drop the
// result, as the table and controls views do, when it has no need to reach the lids again.
std::array<eng::RefPtr<eng::Sprite>, 3> ToastBreadView::eyes(eng::Layer* view, eng::Vec2 left, eng::Vec2 right, int z) {
    std::array<eng::RefPtr<eng::Sprite>, 3> lids{};
    const eng::Vec2 places[3] = {{}, left, right};
    const char* pictures[3] = {nullptr, "Eye_Object-1.png", "Eye_Object-2.png"};
    for (int k = 1; k <= 2; ++k) {
        createSprite(view, pictures[k], at(places[k]), z);
        lids[k] = createSprite(view, "Eye_blink3.png", at(places[k]), z);
        lids[k]->setScale(0.6f * LayoutScale());
        lids[k]->runAction(blinking().get());
    }
    return lids;
}

// A hidden hand pulses too. Both scale steps are absolute sizes, 0.9 and 1 times LayoutScale(), so
// the endless one-second loop can't drift away from its starting size.
eng::RefPtr<eng::Sprite> ToastBreadView::pulsingHand(eng::Layer* view, eng::Vec2 place, bool hidden) {
    eng::RefPtr<eng::Sprite> hand = createSprite(view, "Common_Indication_Hand.png", at(place), 10);
    hand->setScale(LayoutScale());
    hand->setVisible(!hidden);
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.9f * LayoutScale()).get(),
                                                                      eng::ScaleTo::create(0.5f, LayoutScale()).get()})
                                                   .get())
                        .get());
    return hand;
}

// Background, boy, table, plate and toaster body share z 0, so each must be created after whatever
// it covers. On failure the function stops early, leaving the background in the layer and the
// bread, arrow and hint members null.
bool ToastBreadView::buildTableView() {
    eng::Layer* v = tableView_.get();
    createSprite(v, isIphone5 ? "toastView_Background-iphone.png" : "toastView_Background.png", at(512, 404), 0);
    // The boy's origin lies below the bottom edge, 53 points lower on the iPhone 5 layout (-118
    // against -65). He is made between background and table so that the table hides his lower
    // part.
    boy_ = createSkeletonAnimation(v, "Boy_1.json", "Boy_1.atlas", 0.5f, at(724, isIphone5 ? -118 : -65), 0);
    if (!boy_) {
        eng::log::error("ToastBreadView: the boy \"Boy_1\" could not be built");
        return false;
    }
    boy_->setAnimation(1, kBoyIdle, true);
    createSprite(v, isIphone5 ? "toastView_table-iphone.png" : "toastView_table.png", at(isIphone5 ? 512 : 503, 148), 0);
    createSprite(v, "toastView_Plate.png", at(798, 182), 0);
    // The resting breads get z 9 and 10: above the toaster parts, which end at 3, and below
    // kBreadCarriedZ, 11, so a carried slice passes over the other one.
    for (int k = 1; k <= 2; ++k) {
        bread_[k] = createSprite(v, "toastView_breadSlice.png", at(kBreadRest[k]), kBreadZ[k]);
    }
    bread_[1]->setFlipX(true);
    createSprite(v, "toastView_Toaster.png", at(271, 214), 0);
    // Slot 2's bread goes in first so that slot 1's (z 1) stands in front of it.
    slotBread_[2] = createSprite(v, "toastView_Bread.png", at(kSlotAt[2]), 0);
    slotBread_[1] = createSprite(v, "toastView_Bread.png", at(kSlotAt[1]), 1);
    for (int k = 1; k <= 2; ++k) slotBread_[k]->setVisible(false);
    // The front has the same position as the toaster body but z 2, so the slot breads at z 0 and 1
    // are enclosed between the two pictures.
    createSprite(v, "toastView_Toaster Front.png", at(271, 214), 2);
    createSprite(v, "toastView_PowerbtnBack.png", at(115, 150), 3);
    createSprite(v, "toastView_Powerbtn.png", at(114, 152), 3);
    createSprite(v, "toastView_teasetPipe.png", at(457, 225), 3);
    createSprite(v, "toastView_toaster_pressBtn.png", at(480, 294), 3);
    createSprite(v, "Zoom_toster_Object-6.png", at(127.594681, 246.191254), 3);
    createSprite(v, "Zoom_toster_Object-7.png", at(127.594681, 246.191254), 3);
    eyes(v, {197.471817f, 271.077911f}, {352.303986f, 276.103851f}, 3);

    // One round takes 3 s: 1 s gliding from the breads to the slots, an instant jump back and
    // fade-out, 1 s unseen, 1 s fading in. Z 100 keeps the hand above even a carried bread.
    breadHint_ = createSprite(v, "Common_Indication_Hand.png", at(842.578857, 133.350220), 100);
    breadHint_->setScale(LayoutScale());
    breadHint_->runAction(eng::RepeatForever::create(
                              eng::Sequence::create({eng::MoveTo::create(1, at(355.222290, 378.892975)).get(),
                                                     eng::MoveTo::create(0, at(842.578857, 133.350220)).get(),
                                                     eng::FadeOut::create(0).get(), eng::DelayTime::create(1).get(),
                                                     eng::FadeIn::create(1).get()})
                                  .get())
                              .get());

    // Each arrow hangs about 60 points above its own slot: arrow 1 at y 436 over slot 1 at 375,
    // arrow 2 at 435 over 378. The indices must stay matched to kSlotAt.
    const eng::Vec2 arrowAt[3] = {{}, {352.303986f, 435.799866f}, {179.475616f, 434.827118f}};
    for (int k = 1; k <= 2; ++k) {
        slotArrow_[k] = createSprite(v, "arrow1.png", at(arrowAt[k]), 10);
        slotArrow_[k]->setVisible(false);
        // Only the height pulses, up to 1.1 times POSY(); the width is held at POSX().
        slotArrow_[k]->runAction(
            eng::RepeatForever::create(
                eng::Sequence::create({eng::ScaleTo::create(0.5f, POSX(), 1.1f * POSY()).get(),
                                       eng::ScaleTo::create(0.5f, POSX(), POSY()).get()})
                    .get())
                .get());
    }
    return true;
}

// Everything but the hands shares z 0, so creation order alone puts the switch and the red button
// in front of the pieces they sit on. Moving a line here changes what covers what.
bool ToastBreadView::buildControlsView() {
    eng::Layer* v = controlsView_.get();
    createSprite(v, isIphone5 ? "Background-iphone.png" : "Background.png", at(512, 384), 0);
    createSprite(v, isIphone5 ? "Zoom_Tablei5_.png" : "zoom_table.png", at(512.972778, 200.227997), 0);
    createSprite(v, "Zoom_toster_Object-2.png", at(735.574402, 479.765686), 0);
    createSprite(v, "Zoom_toster_Object-1.png", at(735.574402, 479.765686), 0);
    createSprite(v, "Zoom_toster_Object-4.png", at(470.008881, 371.950592), 0);
    switch_ = createSprite(v, "Zoom_toster_Object-5.png", at(470.008881, 373.977203), 0);
    switch_->setRotation(90);
    createSprite(v, "Zoom_toster_Object-6.png", at(463.037354, 579.636475), 0);
    redButton_ = createSprite(v, "Zoom_toster_Object-7.png", at(463.037354, 579.636475), 0);
    eyes(v, {615.761902f, 616.520569f}, {951.204590f, 620.492737f}, 0);
    // The switch's hand shows from the start and the red button's begins hidden, so the child is
    // led to the switch first.
    switchHint_ = pulsingHand(v, {549.937927f, 299.044952f}, false);
    redHint_ = pulsingHand(v, {513.945557f, 529.671936f}, true);
    return true;
}

// All the pictures share z 1 and are stacked purely by creation order; only the lever's hand
// stands higher, at z 10.
bool ToastBreadView::buildToasterView() {
    eng::Layer* v = toasterView_.get();
    createSprite(v, isIphone5 ? "toastView_Background-iphone.png" : "toastView_Background.png", at(512, 404), 1);
    createSprite(v, isIphone5 ? "toastView_table-iphone.png" : "toastView_table.png", at(isIphone5 ? 512 : 503, 148), 1);
    createSprite(v, "Zoom_toster_Object-3.png", at(507.946808, 324.012665), 1);
    // The toasts are made between Object-3 and Objects 2 and 1, so the later two cover their lower
    // parts. They start raised: kToastDown keeps the same x but lies 103 points lower for toast 1
    // and 134 for toast 2.
    for (int k = 1; k <= 2; ++k) toast_[k] = createSprite(v, "Bread.png", at(kToastAt[k]), 1);
    createSprite(v, "Zoom_toster_Object-2.png", at(507.946808, 324.012665), 1);
    createSprite(v, "Zoom_toster_Object-1.png", at(507.946808, 324.012665), 1);
    const eng::Vec2 smokeAt[3] = {{}, {389.107025f, 759.245117f}, {610.735901f, 766.297668f}};
    for (int k = 1; k <= 2; ++k) {
        smoke_[k] = createSprite(v, "Smok_Object-1.png", at(smokeAt[k]), 1);
        smoke_[k]->setVisible(false);
        smoke_[k]->runAction(
            eng::RepeatForever::create(
                eng::Animate::create({"Smok_Object-1.png", "Smok_Object-2.png", "Smok_Object-3.png", "Smok_Object-4.png"},
                                     0.4f)
                    .get())
                .get());
    }
    createSprite(v, "Zoom_toster_Object-4.png", at(295.397095, 250.163391), 1);
    createSprite(v, "Zoom_toster_Object-5.png", at(295.397095, 250.163391), 1);
    createSprite(v, "Zoom_toster_Object-6.png", at(306.259644, 410.832184), 1);
    createSprite(v, "Zoom_toster_Object-7.png", at(306.259644, 410.832184), 1);
    // These lids are kept, unlike those of the other two views, because they have to be reached
    // again while the bread toasts.
    toasterLids_ = eyes(v, {410.183655f, 431.827728f}, {647.701050f, 431.827728f}, 1);
    // This is the raised position. kLeverDown lies about 209 points lower and 30 to the right, so
    // the lever travels on a slight slant.
    lever_ = createSprite(v, "Zoom_toster_Object-8.png", at(866.411682, 454.768829), 1);
    leverHint_ = pulsingHand(v, {927.371765f, 409.859406f}, false);
    return true;
}
