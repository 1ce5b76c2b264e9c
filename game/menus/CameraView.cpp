/*
 * Runs the camera overlay: it photographs the scene beneath it, frames the picture, saves the
 * result and lets the player swipe through earlier ones. TakePhoto renders the parent scene to a
 * file, loads that file into the first frame and, after a delay, PhotoCapture renders both frames
 * into the final picture. Pictures pass between the steps as files, so a failed save shows up as
 * an empty path and the steps that need the picture are skipped. The globals count_photo and
 * photo_clecked carry the numbering and the earlier photos from one overlay to the next. close()
 * hands the controls back to the scene before the overlay leaves it.
 */
#include "game/menus/CameraView.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CameraOwner.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/HiddenCapture.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace {

constexpr char kBackground[] = "camera_bg.png";
// Filled with 1 and 2 in init for the two frame pictures.
constexpr char kFramePattern[] = "camera_bg%d.png";
constexpr char kFlash[] = "CV_white_flash.png";
constexpr char kCloseButton[] = "setting_prev.png";
constexpr char kClickSound[] = "camera click.mp3";
constexpr char kTapSound[] = "tap button.mp3";
constexpr const char* kVoices[] = {"wow what a great picture.mp3", "wow thats nice.mp3", "thats nice.mp3"};

constexpr int kFirstLevel = 1;
constexpr int kCameraReady = 255;

// Drawing orders in the strip and on the overlay.
constexpr int kFrameZ = 1;
constexpr int kSecondFrameZ = 5;
constexpr int kFlashZ = 100;
constexpr int kEarlierPhotoZ = 500;
constexpr int kSavedPhotoZ = 1000;
// Above the photos and frames in the strip, so a render target left in place with a picture in it
// would cover them.
constexpr int kTargetZ = 1500;
constexpr int kCloseZ = 10000;

constexpr float kOutOfSight = 10000;
// Long enough for the 0.5 s spin of the frames to end, so they are upright when PhotoCapture draws
// them.
constexpr float kCaptureDelay = 1.5f;



}  // namespace

eng::RefPtr<CameraView> CameraView::create() { return view::build<CameraView>(); }

// A closed overlay already handed the flag back, so a newer overlay's flag stays set.
CameraView::~CameraView() = default;

// Options set explicitly win; otherwise the strip and the close button are both on in the first
// level and both off elsewhere.
CameraView::Options CameraView::options() const {
    if (options_) return *options_;
    const bool firstLevel = Running_View == kFirstLevel;
    return {firstLevel, firstLevel};
}

std::string CameraView::photoFileName(int number) {
    char name[48];
    std::snprintf(name, sizeof name, kPhotoFilePattern, number);
    return name;
}

bool CameraView::init() {
    if (!SceneFrame::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // Paired with the release in close(), so the flag stays up while the overlay is open.
    cameraOpen_.raise();

    // Full-screen pictures, on layers, so scaled by POSX, POSY.
    background_ = createSprite(this, kBackground, layout::centre());
    // The tall narrow screens' background is drawn for them already.
    if (isIphone5) background_->setScale(1);

    strip_ = eng::Layer::create();
    strip_->setPosition(0, 0);
    addChild(strip_.get());

    char name[32];
    std::snprintf(name, sizeof name, kFramePattern, 1);
    frame1_ = createSprite(strip_.get(), name, layout::centre(), kFrameZ);
    std::snprintf(name, sizeof name, kFramePattern, 2);
    frame2_ = createSprite(strip_.get(), name, layout::centre(), kFrameZ);
    // Puts the second frame in front of the first, and so in front of the snapshot that TakePhoto
    // hangs on the first.
    strip_->reorderChild(frame2_.get(), kSecondFrameZ);
    frame2_->setScaleY(1.1f * POSY());

    flash_ = createSprite(strip_.get(), kFlash, layout::centre(), kFlashZ);
    flash_->setVisible(false);
    return true;
}

// Returns the full path for reading the picture back, or an empty string when there is no writable
// path or the write fails. Callers must test for empty before loading. The target itself is given
// the bare name, not the path.
std::string CameraView::save(eng::RenderTexture* target, const std::string& name) {
    const std::string path = eng::Director::get().files().writableFullPath(name);
    if (path.empty() || !target->saveToFile(name)) {
        eng::log::error("CameraView: the picture \"" + name + "\" could not be saved");
        return "";
    }
    eng::log::info("Image Captured Successfully " + path);
    return path;
}

// Needs the overlay to be on its scene already, since the parent is what gets photographed.
// Without a parent no snapshot is made, but the spin, the flash and the later capture still run.
void CameraView::TakePhoto() {
    eng::Director& director = eng::Director::get();
    // The pictures read back below must come from their new files, never from an earlier
    // picture of the same name still in the cache.
    director.textureCache().removeAll();

    snapshotTarget_ = eng::RenderTexture::create(static_cast<int>(My_ScreenSize.width), static_cast<int>(My_ScreenSize.height));
    snapshotTarget_->setPosition(layout::centre());
    strip_->addChild(snapshotTarget_.get(), kTargetZ);

    eng::Node* scene = getParent();
    if (!scene) {
        eng::log::error("CameraView: TakePhoto with no scene under the overlay; nothing to photograph");
    } else {
        // The banner squeeze must not reach the photo, nor the overlay itself.
        captureWithControlsHidden(snapshotTarget_.get(), scene, {this});
    }

    savedPath_ = scene ? save(snapshotTarget_.get(), kSnapshotFile) : "";
    if (!savedPath_.empty()) {
        // The snapshot becomes a child of the first frame, so it spins with it and is drawn with
        // it in PhotoCapture. The positions below are therefore in the frame's own space.
        snapshot_ = eng::Sprite::create(savedPath_);
        if (isIphone5 || isIphone) {
            snapshot_->setPosition(368, 284);
            snapshot_->setScale(1.25f);
        } else {
            snapshot_->setPosition(372, 250);
            snapshot_->setScale(0.6f);
        }
        frame1_->addChild(snapshot_.get());
    }
    // Emptied only after the save has read it. The target stays in the strip above the frames, and
    // a clear one lets them show through.
    snapshotTarget_->clear(eng::Color4B{0, 0, 0, 0});

    // A full turn brings each frame back to the angle it started from.
    frame1_->runAction(eng::RotateBy::create(0.5f, 360));
    frame2_->runAction(eng::RotateBy::create(0.5f, 360));

    playEffect(kClickSound);
    flash_->runAction(eng::Sequence::create({eng::Show::create().get(), eng::Blink::create(0.2f, 2).get(), eng::Hide::create().get()}).get());

    scheduleOnce("PhotoCapture", [this](float) { PhotoCapture(); }, kCaptureDelay);
}

void CameraView::PhotoCapture() {
    eng::Director& director = eng::Director::get();
    playEffect(kVoices[director.random().next32() % 3]);

    photoTarget_ = eng::RenderTexture::create(static_cast<int>(1024 * POSX()), static_cast<int>(768 * POSY()));
    photoTarget_->setPosition(layout::centre());
    strip_->addChild(photoTarget_.get(), kTargetZ);
    // Only the two frames are drawn, back one first, so the background, the flash and the rest of
    // the strip stay out of the saved picture.
    photoTarget_->begin();
    photoTarget_->visit(frame1_.get());
    photoTarget_->visit(frame2_.get());
    photoTarget_->end();

    if (options().photoStrip) {
        std::vector<std::string> paths;
        // Runs before the count goes up, so it lists only earlier pictures: with count_photo at 2
        // it gathers 1 and 2, and the new one is saved as 3. Nothing is listed until an overlay
        // has been closed, which sets photo_clecked.
        for (int i = 1; photo_clecked && i <= count_photo; ++i) {
            const std::string path = director.files().writableFullPath(photoFileName(i));
            if (path.empty()) continue;
            paths.push_back(path);
        }
        EarlierPhotos::Layout place;
        place.spacing = kPhotoSpacing;
        place.y = layout::y(384);
        place.z = kEarlierPhotoZ;
        place.viewWidth = My_ScreenSize.width > 0 ? My_ScreenSize.width : 1024;
        place.margin = kSwipeStep;
        earlierPhotos_.place(strip_.get(), paths, place);
        // Must precede the naming below, or the new picture would overwrite the last one. With the
        // strip off the number stays put and the same file is written again.
        ++count_photo;
    }

    const std::string name = photoFileName(count_photo);
    director.textureCache().removeAll();
    savedPath_ = save(photoTarget_.get(), name);
    // The new file may reuse an earlier name, so the cache is emptied again before the sprite
    // loads it.
    director.textureCache().removeAll();
    if (!savedPath_.empty()) {
        savedPhoto_ = eng::Sprite::create(savedPath_);
        savedPhoto_->setScale(1);
        savedPhoto_->setPosition(frame1_->getPosition());
        savedPhoto_->setVisible(false);
        strip_->addChild(savedPhoto_.get(), kSavedPhotoZ);
    }

    // Moved away only after the save; at kTargetZ it would otherwise go on covering the strip.
    photoTarget_->setPosition(kOutOfSight, kOutOfSight);

    // Touches close the overlay only through this button, so a player cannot leave before the
    // picture has been handled.
    if (options().closeButton) makeCloseButton();

    char line[48];
    std::snprintf(line, sizeof line, "countPhoto===%d", count_photo);
    eng::log::info(line);
    // The host copies a file it is told about: only one that was really written.
    if (!savedPath_.empty()) demoClass::saveToGallry(name);
}

// A repeated call keeps the first button. It hangs on the overlay rather than the strip, so
// swiping does not carry it away.
void CameraView::makeCloseButton() {
    if (closeButton_) return;
    closeButton_ = eng::Sprite::create(kCloseButton);
    closeButton_->setScale(LayoutScale());
    closeButton_->setPosition(layout::point(700, 720));
    addChild(closeButton_.get(), kCloseZ);
}

void CameraView::close() {
    // The scene's nodes outlive this call; the overlay itself may not once it leaves its parent.
    eng::RefPtr<CameraView> keep(this);
    cameraOpen_.release();
    // The parent has to be asked before removeFromParent. The cast also gives null when there is
    // no parent, and then the overlay still closes after logging the error.
    if (auto* owner = dynamic_cast<CameraOwner*>(getParent())) {
        if (eng::Node* button = owner->cameraButton()) button->setOpacity(kCameraReady);
        else eng::log::error("CameraView: the scene lends no camera button to re-arm");
        if (SettingPanel* panel = owner->settingPanel()) panel->SettingShow();
    } else {
        eng::log::error("CameraView: the scene under the overlay lends no camera button or settings panel");
    }
    playEffect(kTapSound);
    removeFromParent();
    // Lets the next overlay's PhotoCapture list the pictures taken so far.
    photo_clecked = true;
}

void CameraView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    touchStart_ = touches.front()->getLocation();
    // The distance from the strip's x to the finger, cut to a whole number. With the finger at 500
    // and the strip at 120 it is 380, so moving the finger to 530 puts the strip at 150.
    grabOffset_ = static_cast<int>(touchStart_.x - strip_->getPositionX());
    swiping_ = false;
    if (closeButton_ && closeButton_->getBoundingBox().containsPoint(touchPoint_)) {
        // The return matters: after close() the overlay may be gone, so no member may be touched.
        close();
        return;
    }
    if (options().photoStrip && strip_->getBoundingBox().containsPoint(touchPoint_)) swipe_ = true;
}

void CameraView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches) || !options().photoStrip || !swipe_) return;
    // Read in the same drawing coordinates as the grab offset, so that the strip stays under
    // the finger even where the scene layer sits moved by the screen-class offset.
    const eng::Vec2 finger = touches.front()->getLocation();
    // Once the finger has gone far enough sideways the swipe stays on until the touch ends, even
    // if the finger comes back. Smaller movements leave the strip still.
    if (!swiping_) swiping_ = std::fabs(finger.x - touchStart_.x) >= kSwipeThreshold;
    if (!swiping_) return;
    strip_->setPositionX(finger.x - static_cast<float>(grabOffset_));
    // With count_photo at 1 this is 0, and the two limits below hold the strip at 0, as there is
    // nothing earlier to show.
    const float lastPhoto = static_cast<float>(count_photo - 1);
    if (strip_->getPositionX() > kSwipeStep * lastPhoto) strip_->setPositionX(kSwipeStep * POSX() * lastPhoto);
    if (strip_->getPositionX() < 0) strip_->setPositionX(0);
    // Called after the limits, so the earlier photos get the position the strip really took.
    earlierPhotos_.follow(strip_->getPositionX());
}

// Ends the swipe and leaves the strip where it was let go; the next touch measures a new grab
// offset from there.
void CameraView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    touchEnd_ = touchPoint_;
    swiping_ = false;
    char line[64];
    std::snprintf(line, sizeof line, "ccp(POSX*%2.0f,POSY*%2.0f)", touchEnd_.x, touchEnd_.y);
    eng::log::debug(line);
}
