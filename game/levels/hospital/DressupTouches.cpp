// The dress-up's touches and what they start: tabs, page buttons, items and their flights,
// the worn pieces, the camera button.
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "game/menus/CameraView.h"
#include "game/menus/ShareOverlays.h"
#include "game/toolkit/PhotoStep.h"
#include "game/levels/hospital/DressupPieces.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

// Just longer than the 0.7 s after which PanelTapEffect brings the new column in, so touches
// return once it is in place.
constexpr double kTabTouchPause = 0.73;
constexpr double kItemTouchPause = 0.8;
// Longer than the 0.5 s flight, so the worn picture changes after the flying copy has landed and
// hidden itself. The item touch pause has the same length.
constexpr double kChangeDelay = 0.8;
constexpr double kDoneDelay = 1.0;
// The camera's opacity doubles as its state: 254 looks the same as 255 but fails the equality test
// in touchBegan.
constexpr int kCameraReady = 255;
constexpr int kCameraBusy = 254;
constexpr int kPageButtonOff = 150;
constexpr int kPageButtonOn = 255;
constexpr int kOverlayZ = 201;

// Waits and then jumps; there is no glide. The point is absolute, in the coordinates of the node's
// parent.
eng::RefPtr<eng::Action> placeAfter(float delay, eng::Vec2 at) {
    return eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::Place::create(at).get()});
}


bool runsAction(const eng::Node* n) { return n->getNumberOfRunningActions() > 0; }

// The cap flies to a fixed design point above her head, placed like every other point.
eng::Vec2 capTarget() { return layout::point(HospitalDressup::kCapTargetX, HospitalDressup::kCapTargetY); }

}  // namespace

// A bounding box is given in the parent's coordinates, so the finger goes from the scene layer to
// the world and then into the parent. A node without a parent is compared in world coordinates.
eng::Vec2 HospitalDressup::fingerIn(const eng::Node* node) const {
    const eng::Node* parent = node->getParent();
    eng::Vec2 world = context_.scene->convertToWorldSpace(pieces_->finger);
    return parent ? parent->convertToNodeSpace(world) : world;
}

// Null counts as not held, so callers may pass a piece that does not exist. Visibility is not
// looked at; where it matters the caller asks for it.
bool HospitalDressup::holds(const eng::Node* node) const {
    return node && node->getBoundingBox().containsPoint(fingerIn(node));
}

void HospitalDressup::touchBegan(eng::Vec2 finger) {
    Pieces& p = *pieces_;
    if (!p.built || isCameraOpen) return;
    // Stored before any test, because holds reads it from here, and so does the flight of a tapped
    // item.
    p.finger = finger;

    for (int i = 1; i <= kCategories; ++i) {
        // A running action also rules a tab out, which covers the pulsing one.
        eng::Sprite* t = p.tabs[i - 1].get();
        if (holds(t) && !runsAction(t) && t->isVisible() && i != p.shown) tapTab(i);
    }

    // The column sits at the scene layer's origin: the finger needs no conversion.
    p.pages->touchBegan(finger);

    for (int c = 1; c <= kCategories; ++c) {
        for (int n = 1; n <= static_cast<int>(p.items[c - 1].size()); ++n) {
            // Every category's items are tested, not only the shown ones. The other columns are
            // kept away from the finger by standing at design x 1200, 260 to the right of the
            // shown column's place.
            if (holds(p.items[c - 1][n - 1].get())) tapItem(c, n);
        }
    }

    if (holds(p.camera.get()) && p.camera->getOpacity() == kCameraReady) takePhoto();
}

void HospitalDressup::tapTab(int category) {
    Pieces& p = *pieces_;
    SceneFrame* scene = context_.scene.get();
    scene->TouchOff();
    for (auto& t : p.tabs) t->stopAllActions();
    p.tabs[category - 1]->runAction(dressup::pulse().get());
    playEffect(dressup::kTapSound);
    // Must come before PanelTapEffect, which reads it to choose the column, the page buttons'
    // scale and the items to page.
    p.shown = category;
    PanelTapEffect();
    // As every category has always begun, skateboards (one page, buttons hidden) included.
    p.pages->downButton()->setOpacity(kPageButtonOn);
    p.pages->upButton()->setOpacity(kPageButtonOff);
    scene->scheduleOnce("TouchOn", [scene](float) { scene->TouchOn(); }, kTabTouchPause);
}

// n counts from 1. The item's number has to be in chosen before the category's action runs, since
// that action takes no item argument and reads it from there.
void HospitalDressup::tapItem(int category, int n) {
    Pieces& p = *pieces_;
    SceneFrame* scene = context_.scene.get();
    for (auto& other : p.items[category - 1]) other->stopAllActions();
    eng::Sprite* item = p.items[category - 1][n - 1].get();
    item->runAction(dressup::pulse().get());
    scene->TouchOff();
    scene->scheduleOnce("TouchOn", [scene](float) { scene->TouchOn(); }, kItemTouchPause);
    p.chosen[category - 1] = n;
    switch (category) {
        case Lollipops: lolipop_action(); break;
        case Skateboards: sckate_action(); break;
        case Caps: cap_action(); break;
        case Dresses: dress_action(); break;
        default: break;
    }
    playEffect(dressup::kTapSound);
    // Read after the pulse is started but before it has moved, so the bounce returns to the scale
    // the item had at the tap: from 1 it goes to 1.1 (with POSX and POSY at 1) and back in half a
    // second.
    const float sx = item->getScaleX(), sy = item->getScaleY();
    item->runAction(eng::EaseBackInOut(eng::Sequence::create({eng::ScaleTo::create(0.25f, sx + 0.1f * POSX(), sy + 0.1f * POSY()).get(),
                                                              eng::ScaleTo::create(0.25f, sx, sy).get()})
                                           .get())
                        .get());
}

// These four differ only in the category they pass on; the pictures and sounds come from the
// category table.
void HospitalDressup::lolipop_action() { categoryAction(Lollipops); }
void HospitalDressup::sckate_action() { categoryAction(Skateboards); }
void HospitalDressup::cap_action() { categoryAction(Caps); }
void HospitalDressup::dress_action() { categoryAction(Dresses); }

// putOn means that the next tap puts the piece on, so it is false while the piece is worn.
// Starting from item 1 and true, a tap on 1 puts it on and clears the flag; a second tap on 1
// takes it off and sets it again; a tap on 3 differs from lastPutOn, sets the flag and so always
// dresses her.
void HospitalDressup::categoryAction(int category) {
    Pieces& p = *pieces_;
    if (!p.built) return;
    SceneFrame* scene = context_.scene.get();
    const int i = category - 1;
    const dressup::CategoryTable& t = dressup::categories()[i];
    const int n = p.chosen[i];

    if (n != p.lastPutOn[i]) {
        p.putOn[i] = true;
        p.lastPutOn[i] = n;
    }
    if (!p.putOn[i]) {
        // The same item again while worn: off it comes.
        p.putOn[i] = true;
        if (eng::Sprite* piece = p.worn(category)) piece->setTexture(t.takenOff);
        return;
    }

    // Each category schedules done_view once, at its first piece put on, so the count cannot pass
    // four. Taking a piece off returns earlier and changes nothing here.
    if (!p.counted[i]) {
        p.counted[i] = true;
        ++p.countedCategories;
        scene->scheduleOnce("done_view", [this](float) { done_view(); }, kDoneDelay);
    }
    p.putOn[i] = false;
    scene->scheduleOnce("ChangeAllObject", [this](float) { ChangeAllObject(); }, kChangeDelay);

    eng::Vec2 target = capTarget();
    // The cap may be missing, so it flies to a fixed point; built guarantees the other three
    // pieces. Their positions are in the dress-up layer's coordinates and are converted because
    // the flying copy is a child of the scene.
    if (category != Caps) {
        eng::Sprite* piece = p.worn(category);
        target = scene->convertToNodeSpace(p.layer->convertToWorldSpace(piece->getPosition()));
    }
    eng::Sprite* copy = p.flying[i].get();
    scene->reorderChild(copy, 100);
    copy->setPosition(p.finger);
    copy->setTexture(dressup::numbered(t.worn, n));
    const float posx = POSX(), posy = POSY();
    // One copy per category is used again and again: it is shown at the finger, flies, and is
    // hidden at the end for the next tap.
    copy->runAction(eng::Sequence::create({eng::Show::create().get(), eng::MoveTo::create(0.5f, target).get(),
                                           eng::ScaleTo::create(0, posx, posy).get(), eng::Hide::create().get(),
                                           eng::ScaleTo::create(0, posx, posy).get()})
                        .get());
}

// Runs 0.8 s after the tap and reads the shown category and its chosen item only now. The touch
// pause begun by tapItem keeps another tap from changing them in between.
void HospitalDressup::ChangeAllObject() {
    Pieces& p = *pieces_;
    if (!p.built) return;
    const int category = p.shown;
    const int i = category - 1;
    const dressup::CategoryTable& t = dressup::categories()[i];
    eng::Vec2 at = capTarget();
    // Without a cap picture the texture step is skipped, but the particles and the sound still
    // come, at the cap's fixed point.
    if (eng::Sprite* piece = p.worn(category)) {
        piece->setTexture(dressup::numbered(t.worn, p.chosen[i]));
        if (category != Caps) at = piece->getPosition();
    }
    p.flying[i]->stopAllActions();
    if (context_.particles) context_.particles->ResetParticle(false, at, 0);
    playEffect(t.sound);
}

void HospitalDressup::PanelTapEffect() {
    Pieces& p = *pieces_;
    if (!p.built) return;
    const float i5 = static_cast<float>(I5_Width);
    eng::Sprite* up = p.pages->upButton();
    eng::Sprite* down = p.pages->downButton();
    // Skateboards fill one page only.
    const float buttons = p.shown == Skateboards ? 0.0f : LayoutScale();
    up->setScale(buttons);
    down->setScale(buttons);

    // The shown column gets two timed jumps: with the others it goes out to 1200 at 0.2 s, then
    // alone comes in to 940 at 0.7 s. Earlier jumps are not stopped, so a new call must wait for
    // them, which the pause in tapTab ensures.
    for (auto& column : p.columns) column->runAction(placeAfter(0.2f, layout::point(1200 + i5, 379)).get());
    p.columns[p.shown - 1]->runAction(placeAfter(0.7f, layout::point(940 + i5, 379)).get());
    up->runAction(placeAfter(0.7f, layout::point(940.341980 + i5, 691.394531)).get());
    down->runAction(placeAfter(0.7f, layout::point(940 + i5, 73.443954)).get());

    for (auto& items : p.items) p.pages->arrange(items);
    // Handed over last, so that the page buttons work on the shown category's items.
    p.pages->setItems(p.items[p.shown - 1]);
}

void HospitalDressup::down_btn_action() {
    // The page column can be relied on only once everything is built; before that the call does
    // nothing.
    if (pieces_->built) pieces_->pages->pageDown();
}

void HospitalDressup::upbtn_action() {
    if (pieces_->built) pieces_->pages->pageUp();
}

void HospitalDressup::takePhoto() {
    Pieces& p = *pieces_;
    // Marked busy before the overlay is made, so a further touch on the camera cannot start a
    // second photo.
    p.camera->setOpacity(kCameraBusy);
    playEffect(dressup::kTapSound);

    PhotoStep::Setup photo;
    photo.scene = context_.scene.get();
    photo.z = kOverlayZ;
    photo.panel = context_.panel.get();
    // The scene hides the dress-up's controls for a photo as for a share.
    photo.controls = dynamic_cast<ShareOverlays*>(context_.scene.get());
    photo.options = {.photoStrip = true, .closeButton = true};
    // No overlay means no close button to re-arm the camera: keep it usable.
    if (!PhotoStep::take(photo)) p.camera->setOpacity(kCameraReady);
    p.camera->stopAllActions();
}
