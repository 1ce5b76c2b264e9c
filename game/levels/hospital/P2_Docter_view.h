/*
 * Keeps the state and nodes that the touch handlers, the tool steps, the painting steps and the
 * dress-up share. A pick writes tool_, the moves act on it, and the release or a finished step
 * sets it back to None. Tool and thorn numbers double as array indexes from 1, so the arrays have
 * an empty slot 0. The scene owns its nodes and the dress-up object, while the dress-up holds only
 * weak pointers back. The accessors read this state without changing it.
 */
#pragma once
// The Hospital level's one scene: the treatment of the injured girl (plucker, ointment,
// cotton, cream, bandage, plaster), then her dress-up.
//
// The treatment's state lives in plain fields, as the step sequence reads it: which rest tool
// is visible, three step flags and where the two targets stand. The build lives in
// P2_Docter_viewBuild.cpp, the plucker, bandage and plaster in P2_Docter_viewTools.cpp, the
// painting tools and their canvases in P2_Docter_viewPainting.cpp.
#include <array>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/menus/CameraOwner.h"
#include "game/menus/ShareOverlays.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/SampleAreas.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
// Declarations are enough for types held by pointer. SampleAreas is held by value and EraseCanvas
// is converted to its base class in the inline accessors, so those two need their full headers
// above.
class Layer;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class HospitalDressup;
class ParticleSetup;
class SettingPanel;
class SkeletonNode;
class SkeletonSprite;
class SoundGate;
class ToolTray;

// LevelScene supplies the level flow and the shared members such as panel_. The other two bases
// are the narrow views through which the camera and the share reach this scene.
class P2_Docter_view : public LevelScene, public CameraOwner, public ShareOverlays {
public:
    P2_Docter_view();
    // Out of line because unique_ptr cannot delete HospitalDressup while it is only declared.
    ~P2_Docter_view() override;
    // Dropping the result would release the only reference to the new scene, hence nodiscard.
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<P2_Docter_view> create();
    bool init() override;

    // The tool in hand.
    enum Tool { None = 0, Plucker = 1, Bottle = 2, Cotton = 3, Tube = 4, Roll = 5, Plaster = 6 };

    // Treatment operations.
    void vocal_call();
    void facia_sound_call();
    // Forwards to the dress-up object, which keeps the nodes; this class keeps no flag for the
    // phase.
    void dressup_call();
    void EntrySound() override;

    // Painting: sound gates and canvases.
    void bottle_sound_on();
    void cotturn_sound_call();
    void cream_sound_call();
    void setRenderTexture();
    void setRenderTexture_face();
    void setRenderTexture_injury_remove();
    void setRenderTexture_injury_remove_face();
    // init() calls this and setRenderTexture_cream() once, after the four builds and before the
    // dress-up is made.
    void setRenderTexture_oinment();
    void setRenderTexture_cream();
    void setRenderTexture_tube();
    void setRenderTexture_tube_face();
    void clearRenderTexture_oinment();
    void clearRenderTexture_oinment_face();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // CameraOwner and ShareOverlays: the dress-up's controls.
    eng::Node* cameraButton() override;
    // May be null: init() tests panel_ before using it, so callers should too.
    SettingPanel* settingPanel() override { return panel_.get(); }
    void hideOverlaysForShare() override;
    void showOverlaysAfterShare() override;

    // Pieces and state, for the dress-up wiring, the scenario checks and the tests.
    int toolInHand() const { return tool_; }
    // 0 until a tool is first picked, then the number of the last prompt asked for. Picking the
    // same tool again does not change it.
    int voiceType() const { return type_; }
    bool girlTapped() const { return girlTapped_; }
    int thornsDropped() const { return thornsDropped_; }
    // Keeps the last thorn's number after a release, so read it together with thornGripped().
    int grippedThorn() const { return grippedThorn_; }
    bool pluckerClosed() const { return pluckerClosed_; }
    bool thornGripped() const { return thornGripped_; }
    int legOintmentMoves() const { return legOintmentCount_; }
    int faceOintmentMoves() const { return faceOintmentCount_; }
    int faceCreamMoves() const { return faceCreamCount_; }
    // Returns a copy, so a caller that keeps it does not see later samples.
    std::array<bool, 15> legSamples() const { return flagsOf(legSamples_); }
    std::array<bool, 15> faceSamples() const { return flagsOf(faceSamples_); }
    bool ointmentDoneOnLeg() const { return ointmentDoneLeg_; }
    bool cottonDoneOnLeg() const { return cottonDoneLeg_; }
    bool creamDoneOnLeg() const { return creamDoneLeg_; }

    eng::Layer* roomLayer() const { return roomLayer_.get(); }
    eng::Layer* closeUpLayer() const { return closeUp_.get(); }
    eng::Sprite* roomBackground() const { return roomBackground_.get(); }
    eng::Sprite* sceneBackground() const { return sceneBackground_.get(); }
    HospitalDressup* dressup() const { return dressup_.get(); }
    SkeletonNode* girl() const { return girl_.get(); }
    SkeletonNode* girlShadow() const { return girlShadow_.get(); }
    eng::Sprite* girlMarker() const { return girlMarker_.get(); }
    eng::Sprite* plate() const { return plate_.get(); }
    // 1..6 in the order of Tool; null otherwise.
    eng::Sprite* restTool(int tool) const;
    eng::Sprite* handTool(int tool) const;
    eng::Sprite* pluckerTip() const { return pluckerTip_.get(); }
    eng::Sprite* bottleNozzle() const { return bottleNozzle_.get(); }
    eng::Sprite* tubeNozzle() const { return tubeNozzle_.get(); }
    eng::Sprite* legTarget() const { return legTarget_.get(); }
    eng::Sprite* faceTarget() const { return faceTarget_.get(); }
    // Thorns 1..4.
    eng::Sprite* thornPoint(int i) const;
    eng::Sprite* legThorn(int i) const;
    eng::Sprite* plateThorn(int i) const;
    eng::Sprite* thornArrow(int i) const;
    // The arrows of the bottle, cotton, tube and roll (leg) and bottle, cotton, tube, plaster (face).
    eng::Sprite* legArrow(int tool) const;
    eng::Sprite* faceArrow(int tool) const;
    eng::Sprite* legHint() const { return legHint_.get(); }
    eng::Sprite* faceHint() const { return faceHint_.get(); }
    eng::ProgressTimer* bandage() const { return bandage_.get(); }
    SkeletonSprite* legCream() const { return legCream_.get(); }
    SkeletonSprite* faceBandaid() const { return faceBandaid_.get(); }
    eng::Sprite* eraser() const { return eraser_.get(); }
    eng::Sprite* faceWipeMarker() const { return faceWipeMarker_.get(); }
    eng::Sprite* legOintment() const { return legOintment_.get(); }
    eng::Sprite* faceOintment() const { return faceOintment_.get(); }
    eng::Sprite* faceCream() const { return faceCream_.get(); }
    eng::Sprite* legOintmentStamp() const { return legOintmentStamp_.get(); }
    eng::Sprite* faceOintmentStamp() const { return faceOintmentStamp_.get(); }
    // Takes 1 or 2; any other number gives null.
    eng::Sprite* legWound(int i) const { return i == 1 ? legWound1_.get() : i == 2 ? legWound2_.get() : nullptr; }
    eng::Sprite* faceWound(int i) const { return i == 1 ? faceWound1_.get() : i == 2 ? faceWound2_.get() : nullptr; }
    // The canvases are kept as EraseCanvas but shown as the plain render texture, so callers
    // cannot use the erasing part.
    eng::RenderTexture* legWoundCanvas() const { return legWoundCanvas_.get(); }
    eng::RenderTexture* faceWoundCanvas() const { return faceWoundCanvas_.get(); }
    eng::RenderTexture* legCoverCanvas() const { return legCoverCanvas_.get(); }
    eng::RenderTexture* faceCoverCanvas() const { return faceCoverCanvas_.get(); }
    // The sample rectangles (scene layer space while the matching view shows).
    static const std::array<eng::Rect, 15>& legSampleRects();
    static const std::array<eng::Rect, 15>& faceSampleRects();

    // Places, in design points.
    static constexpr eng::Vec2 kPark{10000, 10000};
    // Each target has one fixed place, because a step may take it away and a later one put it
    // back. Pass these through layout::point(), as pickTool() and faceTargetBack() do, and do not
    // set them directly.
    static constexpr eng::Vec2 kLegTargetAt{687.746704f, 468.792908f};
    static constexpr eng::Vec2 kFaceTargetAt{515.080444f, 219.196960f};
    static constexpr eng::Vec2 kFaceView{0, -560};
    static constexpr eng::Vec2 kPlateDropBurst{245.461685f, 297.100708f};
    static constexpr eng::Vec2 kHintHome{329.281830f, 225.195694f};
    static constexpr eng::Vec2 kLegHintGoal{663.751770f, 444.797974f};
    static constexpr eng::Vec2 kFaceHintGoal{537.940491f, 185.231155f};
    // Offsets of the in-hand pictures and test boxes from the finger.
    static constexpr eng::Vec2 kPluckerInHand{90, 0};
    // Working points lie further from the finger than the picture does. With the finger at (300,
    // 200) and no layout scaling, the plucker's picture is at (390, 200) and its tip at (480,
    // 205), so the hand does not cover the tip.
    static constexpr eng::Vec2 kPluckerTip{180, 5};
    static constexpr eng::Vec2 kBottleInHand{90, 0};
    // The nozzle is 80 right of and 60 above the bottle's picture. A change to kBottleInHand needs
    // the same change here and in kBottleStamp to keep the three together.
    static constexpr eng::Vec2 kBottleNozzle{170, 60};
    static constexpr eng::Vec2 kCottonInHand{0, 70};
    static constexpr eng::Vec2 kTubeInHand{90, 0};
    static constexpr eng::Vec2 kTubeNozzle{170, 0};
    static constexpr eng::Vec2 kRollInHand{0, 90};
    static constexpr eng::Vec2 kPlasterInHand{0, 90};
    // Stamp offsets of the painting tools.
    static constexpr eng::Vec2 kBottleStamp{120, 60};
    static constexpr eng::Vec2 kCottonStamp{0, 60};
    // The tube has a stamp offset for each view: the face's is 10 less in x and 15 more in y than
    // the leg's.
    static constexpr eng::Vec2 kTubeLegStamp{200, 15};
    static constexpr eng::Vec2 kTubeFaceStamp{190, 30};
    // These limits are in touch moves, the unit of the counters below, not in seconds or painted
    // area, so a slow drag with many small moves counts for more than a quick one.
    static constexpr int kLegOintmentMoves = 40;
    static constexpr int kFaceOintmentMoves = 30;
    static constexpr int kFaceCreamMoves = 26;

    static constexpr char kMarker[] = "CloseNormal.png";
    static constexpr char kTapSound[] = "tap button.mp3";
    static constexpr char kGirlIdle[] = "Idle_No_movement_EB";

private:
    // Build (P2_Docter_viewBuild.cpp).
    bool buildScenePieces();
    // Like the other builds that return bool, a false here ends init() at once.
    bool buildCloseUp();
    bool buildPainting();
    // Returns nothing, so a failure in it cannot reach init() through a result.
    void buildCanvases();
    eng::RefPtr<eng::Sprite> marker(eng::Node* parent, eng::Vec2 at, int z, float scale);
    eng::RefPtr<eng::Sprite> arrow(eng::Vec2 at, float rotation);
    eng::RefPtr<eng::Sprite> handHint(eng::Vec2 goal);

    // Touch handling (P2_Docter_view.cpp).
    eng::Vec2 finger(eng::Touch* touch) const;
    // Runs once; the caller tests girlTapped_ first and this sets it.
    void tapGirl();
    void pickTool();
    // Runs for every tool ahead of its own move, so anything added here applies to all six.
    void moveCommon(eng::Vec2 at);
    // Also called when nothing is in hand, after a plain tap or a step that ended in mid-drag.
    void endTool();

    // The tool tray, plucker, roll, plaster (P2_Docter_viewTools.cpp).
    bool buildTools();
    void movePlucker();
    void pluckerDone();
    void moveRoll();
    void movePlaster();
    void girlPain();
    void girlHappy();
    void plateOutAndBack();

    // Painting tools (P2_Docter_viewPainting.cpp).
    void moveBottle(eng::Touch* touch);
    void moveCotton(eng::Touch* touch);
    void moveTube(eng::Touch* touch);
    void bottleLegDone();
    void bottleFaceDone();
    void cottonLegDone();
    void cottonFaceDone();
    void tubeLegDone();
    void tubeFaceDone();

    static std::array<bool, 15> flagsOf(const SampleAreas& samples);

    // Shared small steps.
    void hideHints();
    // The delay counts from the call, and the slide itself has a fixed length.
    void slideCloseUp(float delay, eng::Vec2 to);
    void faceTargetBack(float delay);

    // State of the treatment.
    int tool_ = None;
    int type_ = 0;
    // Slot 0 is unused. Entries go from false to true at a tool's first pick, so a prompt is not
    // repeated when the tool is picked again.
    std::array<bool, 7> firstPickDone_{};
    bool girlTapped_ = false;
    int thornsDropped_ = 0;
    // Meaningful only while thornGripped_ is true; endTool() clears that flag and leaves this
    // number.
    int grippedThorn_ = 0;
    // Has to change together with the plucker's picture: endTool() sets the open picture and false
    // as a pair.
    bool pluckerClosed_ = false;
    bool thornGripped_ = false;
    // Both guards start false, and endTool() sets both when the plucker is released.
    bool dropGuard_ = false;
    bool plateThornGuard_ = false;
    // The three counters start at 0 and are compared in the same unit as the move limits above.
    int legOintmentCount_ = 0;
    int faceOintmentCount_ = 0;
    int faceCreamCount_ = 0;
    SampleAreas legSamples_;
    SampleAreas faceSamples_;
    // Each flag says that the tool's leg part is finished. moveCommon() reads them to decide
    // whether to point at the face.
    bool ointmentDoneLeg_ = false;
    bool cottonDoneLeg_ = false;
    bool creamDoneLeg_ = false;

    // Layers and shared children.
    eng::RefPtr<SoundGate> rollSound_, bottleSound_, cottonSound_, creamSound_;
    // These references keep a node alive even when it is taken off its parent, so a pointer from
    // an accessor stays valid while the scene holds it.
    eng::RefPtr<eng::Layer> roomLayer_;
    eng::RefPtr<eng::Layer> closeUp_;
    eng::RefPtr<eng::Sprite> roomBackground_;
    eng::RefPtr<eng::Sprite> sceneBackground_;
    // Made near the end of init() and null before that, which is why the camera and share
    // functions test it.
    std::unique_ptr<HospitalDressup> dressup_;
    // The six tools, by their Tool number: picked, carried and put back.
    eng::RefPtr<ToolTray> tools_;

    // Scene layer pieces.
    eng::RefPtr<eng::Sprite> girlMarker_, plate_;
    // Seven slots for tools 1 to 6. The same number finds a tool's resting picture and its in-hand
    // picture.
    std::array<eng::RefPtr<eng::Sprite>, 7> rest_{}, hand_{};
    // The targets are moved away and back as the steps go on, so where a target stands is itself
    // state: one that is parked cannot be met.
    eng::RefPtr<eng::Sprite> pluckerTip_, bottleNozzle_, tubeNozzle_, legTarget_, faceTarget_;
    // Five slots for thorns 1 to 4. One number names the same thorn here and in legThorns_ and
    // thornArrows_, so a grip needs to store only that number.
    std::array<eng::RefPtr<eng::Sprite>, 5> thornPoints_{}, plateThorns_{};
    eng::RefPtr<eng::Sprite> legHint_, faceHint_;
    eng::RefPtr<eng::Sprite> eraser_, faceWipeMarker_;

    // Close-up layer pieces.
    eng::RefPtr<SkeletonNode> girl_, girlShadow_;
    std::array<eng::RefPtr<eng::Sprite>, 5> legThorns_{}, thornArrows_{};
    // Not every tool has an arrow: the plucker has none, the plaster none for the leg and the roll
    // none for the face. Test an entry before using it, as moveCommon() and endTool() do.
    std::array<eng::RefPtr<eng::Sprite>, 7> legArrows_{}, faceArrows_{};
    eng::RefPtr<eng::ProgressTimer> bandage_;
    // Sprites of the kind that can be fixed to a bone, so they can move with the girl's skeleton.
    eng::RefPtr<SkeletonSprite> legCream_, faceBandaid_;
    eng::RefPtr<eng::Sprite> legOintment_, legOintmentStamp_, legCover1_, legCover2_;
    eng::RefPtr<eng::Sprite> legWound1_, legWound2_, faceWound1_, faceWound2_;
    eng::RefPtr<eng::Sprite> faceOintment_, faceOintmentStamp_, faceCream_, faceCover1_, faceCover2_;
    eng::RefPtr<EraseCanvas> legWoundCanvas_, faceWoundCanvas_, legCoverCanvas_, faceCoverCanvas_;
};
