// Kitchen_View_Decorate: the touches, the thing buttons and the photo.
#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_Decorate.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/PhotoStep.h"
#include "game/toolkit/PlacedCopies.h"

namespace {

// One below the settings panel and the particles, which init puts at 100, so both stay above the
// camera overlay.
constexpr int kCameraOverlayZ = 99;
// The camera's opacity doubles as its state. 255 and 254 look alike to the eye, but tapCamera
// accepts only 255.
constexpr uint8_t kCameraReady = 255;
constexpr uint8_t kCameraUsed = 254;

}  // namespace

void Kitchen_View_Decorate::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // The handlers below are tried in turn and the first to take the touch ends the search. A copy
    // lying over a thing button therefore gets the finger before the button does.
    if (isCameraOpen || !storeTouch(touches)) return;
    const eng::Vec2 finger = touchPoint_;
    if (column_ && column_->touchBegan(finger)) return;
    // The two-finger start, the close marks, the delete button, then the copy under the finger.
    if (copies_->touchBegan(touches, finger, PlacedCopies::Order::DeleteFirst)) return;
    if (tapThing(finger)) return;
    tapCamera(finger);
}

bool Kitchen_View_Decorate::tapThing(eng::Vec2 finger) {
    for (int n = 1; n <= kThings; ++n) {
        eng::Sprite* button = buttons_[n - 1].get();
        eng::Sprite* picture = pictures_[n - 1].get();
        // The picture's bounce lasts 0.4 seconds, and a tap on the same thing during it is passed
        // over, so quick double taps do not drop two copies.
        if (!button->getBoundingBox().containsPoint(finger) || picture->getNumberOfRunningActions() > 0) continue;
        picture->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f).get(), eng::ScaleTo::create(0.2f, 1).get()}).get());
        clickOnObject(n);
        return true;
    }
    return false;
}

bool Kitchen_View_Decorate::tapCamera(eng::Vec2 finger) {
    if (!camera_->getBoundingBox().containsPoint(finger) || camera_->getOpacity() != kCameraReady) return false;
    takePhoto();
    return true;
}

void Kitchen_View_Decorate::takePhoto() {
    // The pulse must end first, or it would go on changing the scale set on the next line.
    camera_->stopAllActions();
    camera_->setScale(LayoutScale());
    camera_->setOpacity(kCameraUsed);
    playEffect("tap button.mp3");

    // The photo shows the box alone: the share's hidden set, the sparkles too.
    if (particles_) particles_->setVisible(false);
    PhotoStep::Setup photo;
    photo.scene = this;
    photo.z = kCameraOverlayZ;
    photo.panel = panel_.get();
    photo.controls = this;
    photo.options = {.photoStrip = false, .closeButton = false};
    if (PhotoStep::take(photo)) {
        photoTaken_ = true;
    } else {
        // A photo that could not be taken leaves the camera ready for another tap, though without
        // its pulse.
        camera_->setOpacity(kCameraReady);
    }
    if (particles_) particles_->setVisible(true);
    // No close button hands this scene back: the panel comes back at once.
    settingShow();
    if (panel_) panel_->NextButton_Highlight();
}

void Kitchen_View_Decorate::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (isCameraOpen || !storeTouch(touches)) return;
    copies_->touchMoved(touches, touchPoint_);
}

void Kitchen_View_Decorate::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    // Neither isCameraOpen nor the result of storeTouch is checked here, so a drag begun earlier
    // is still ended when the finger lifts.
    storeTouch(touches);
    copies_->touchEnded();
}
