#pragma once
// The camera overlay: flashes, frames a snapshot of the scene under it and saves the framed
// photo for the host's gallery. Its parent is the scene layer that created it; in the
// Hospital level it also keeps a strip of the run's earlier photos to swipe through and a
// close button that hands the scene back (through CameraOwner).
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/menus/EarlierPhotos.h"
#include "game/shell/Globals.h"
#include "game/toolkit/FlagGuard.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Layer;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace eng

class CameraView : public SceneFrame {
public:
    [[nodiscard]] static eng::RefPtr<CameraView> create();
    bool init() override;
    // The overlay is what isCameraOpen stands for: when it goes (with its scene, through the
    // settings panel's level buttons too) the scenes must not stay deaf to their touches.
    ~CameraView() override;

    // What the creating scene wants of the overlay; set before TakePhoto(). A scene that sets
    // none gets the level default: both in the first level, neither elsewhere.
    struct Options {
        bool photoStrip = false;   // earlier photos of the run to swipe through; photos numbered on
        bool closeButton = false;  // a close button that hands the scene back
    };
    void setOptions(const Options& options) { options_ = options; }
    Options options() const;

    // Called by the creating scene right after adding the overlay.
    void TakePhoto();
    void PhotoCapture();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // File names in the writable directory.
    static constexpr char kSnapshotFile[] = "Image_Save.png";
    static constexpr char kPhotoFilePattern[] = "Image_Save%d.png";
    static std::string photoFileName(int number);

    // A touch counts as a swipe once it has moved this far horizontally from where it went
    // down; only then does the strip follow the finger.
    static constexpr float kSwipeThreshold = 10.0f;
    // Earlier photos lie this far apart in the strip; the swipe stops at 732 per photo.
    static constexpr float kPhotoSpacing = 712.0f;
    static constexpr float kSwipeStep = 732.0f;

    // The pieces, for the scenes and tests that look at them (null until made).
    eng::Layer* strip() const { return strip_.get(); }
    eng::Sprite* firstFrame() const { return frame1_.get(); }
    eng::Sprite* secondFrame() const { return frame2_.get(); }
    eng::Sprite* flash() const { return flash_.get(); }
    eng::Sprite* snapshot() const { return snapshot_.get(); }
    eng::Sprite* savedPhoto() const { return savedPhoto_.get(); }
    eng::Sprite* closeButton() const { return closeButton_.get(); }
    // Every earlier photo has its sprite in the strip; only those near the screen hold their
    // picture (see EarlierPhotos).
    const std::vector<eng::RefPtr<eng::Sprite>>& earlierPhotos() const { return earlierPhotos_.sprites(); }
    const EarlierPhotos& earlierPhotoPictures() const { return earlierPhotos_; }
    // Full path of the last picture written ("" before the first or when saving failed).
    const std::string& lastSavedPath() const { return savedPath_; }
    bool isSwipeArmed() const { return swipe_; }
    bool isSwiping() const { return swiping_; }

private:
    // Saves the target under `name`; logs "Image Captured Successfully <path>" on success and
    // the failure otherwise. Returns the full path, or "" when nothing was written.
    std::string save(eng::RenderTexture* target, const std::string& name);
    void close();
    void makeCloseButton();

    eng::RefPtr<eng::Sprite> background_;
    eng::RefPtr<eng::Layer> strip_;
    eng::RefPtr<eng::Sprite> frame1_, frame2_, flash_;
    eng::RefPtr<eng::Sprite> snapshot_, savedPhoto_, closeButton_;
    eng::RefPtr<eng::RenderTexture> snapshotTarget_, photoTarget_;
    EarlierPhotos earlierPhotos_;

    eng::Vec2 touchStart_;  // drawing coordinates at touch begin
    eng::Vec2 touchEnd_;    // layer space at touch end
    int grabOffset_ = 0;    // start x minus the strip's x
    bool swipe_ = false;    // the touch began on the strip
    bool swiping_ = false;  // ...and has moved far enough to count as a swipe
    std::string savedPath_;
    std::optional<Options> options_;
    // isCameraOpen while the overlay is open: handed back by the close button, or when the
    // overlay goes.
    FlagGuard cameraOpen_{isCameraOpen, "isCameraOpen"};
};
