/*
 * Turns touches into treatment steps and hands the scene over to the dress-up. init() builds the
 * layers, pieces and tools first and the dress-up after them, since it takes pointers to those
 * nodes. A touch stores its point, may open the close-up through tapGirl() and may put a tool
 * number in tool_. Moves carry that tool and run its step, and the release clears tool_ and sends
 * the tool back. The leg flags raised by the steps decide when the face arrows appear. The
 * dress-up gets the same touches for its eyes and panels.
 */
#include "game/levels/hospital/P2_Docter_view.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ToolTray.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

P2_Docter_view::P2_Docter_view() : LevelScene(DressupKind::None) { setKeyBackForm(KeyBackForm::Standard); }

// Out of line: the dress-up's type is only complete here.
P2_Docter_view::~P2_Docter_view() = default;

eng::RefPtr<eng::Scene> P2_Docter_view::scene() { return view::sceneWith(create()); }

eng::RefPtr<P2_Docter_view> P2_Docter_view::create() { return view::build<P2_Docter_view>(); }

// Stops at the first part that fails and returns false. The touch handlers use girl_, tools_ and
// dressup_ without testing them, so they depend on this having succeeded.
bool P2_Docter_view::init() {
    LevelSetup setup;
    setup.screenName = "P2_Docter_view";
    setup.entrySoundDelay = 1.0;
    if (!beginLevel(setup)) return false;

    // Each rubbing sound repeats at most once per interval while the child keeps rubbing.
    rollSound_ = SoundGate::create(this, "bandage tape.mp3", 0.39f);
    bottleSound_ = SoundGate::create(this, "liquid Drop.mp3", 0.39f);
    cottonSound_ = SoundGate::create(this, "cotton rub.mp3", 0.55f);
    creamSound_ = SoundGate::create(this, "cream.mp3", 0.31f);

    // Both background copies start with this picture. tapGirl() changes only the room's copy to
    // the treatment picture, so the scene's copy still fits when the dress-up scales it up.
    const char* backgroundPicture = isIphone5 ? "Dress_up_BG-I5.png" : "Dress_up_BG-Ipad.png";
    // The dress-up's background waits at scale 0 under everything of the treatment.
    sceneBackground_ = createSprite(this, backgroundPicture, layout::centre(), 0);
    sceneBackground_->setScale(0);
    roomLayer_ = eng::Layer::create();
    addChild(roomLayer_.get(), 0);
    roomBackground_ = createSprite(roomLayer_.get(), backgroundPicture, layout::centre());
    closeUp_ = eng::Layer::create();
    addChild(closeUp_.get(), 0);
    // Half size and 100 lower until the girl is tapped; tapGirl() then sets scale 1 at (0, 0),
    // where positions in this layer match those of the scene.
    closeUp_->setScale(0.5f);
    closeUp_->setPosition(0, -100);

    // The builds run left to right and a failure skips the ones after it, so keep a build behind
    // those whose nodes it needs.
    if (!buildScenePieces() || !buildCloseUp() || !buildPainting() || !buildTools()) return false;
    setRenderTexture_oinment();
    setRenderTexture_cream();

    // Filled only now that the layers and backgrounds exist: a weak pointer set from an empty
    // member would stay null, and the dress-up would pass over that node.
    HospitalDressup::Context context;
    context.scene = this;
    context.roomLayer = roomLayer_.get();
    context.closeUpLayer = closeUp_.get();
    context.roomBackground = roomBackground_.get();
    context.sceneBackground = sceneBackground_.get();
    context.panel = panel_.get();
    context.particles = particles_.get();
    dressup_ = std::make_unique<HospitalDressup>(context);
    if (!dressup_->build()) {
        eng::log::error("P2_Docter_view: the dress-up could not be built");
        return false;
    }

    if (panel_) {
        panel_->moveProgressBar(layout::point(250, 630), layout::point(274.320465, 631.488281));
        // The share keeps the bar and the dress-up's controls out of the picture.
        panel_->setShareOptions({.hideProgressBar = true, .askSceneForOverlays = true});
    }
    finishLevel();
    return true;
}

void P2_Docter_view::EntrySound() {
    auto& audio = eng::Director::get().audio();
    audio.playEffect("SHE FELL DOWN WHILE PLAYING LET'S HELP HER.mp3", false);
    audio.playMusic("LEVEL SCREEN.mp3", true);
}

void P2_Docter_view::vocal_call() {
    // Indexed by type_, which is a voice number and not a tool number. Entry 0 is a filler that
    // the range test below never plays. The blank before .mp3 is part of the file names.
    static constexpr const char* kVoices[] = {nullptr,
                                              "REMOVE THE THORNS .mp3",
                                              "APPLY SOME OINTMENT .mp3",
                                              "USE COTTON .mp3",
                                              "APPLY SOME CREAM .mp3",
                                              "PUT A BANDAGE .mp3",
                                              "NOW PUT A BANDAGE .mp3"};
    if (type_ >= 1 && type_ <= 6) playEffect(kVoices[type_]);
}

void P2_Docter_view::dressup_call() {
    if (dressup_) dressup_->dressup_call();
}

// ---------------------------------------------------------------------------------------------
// Touches

void P2_Docter_view::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // The later calls read touchPoint_, so nothing may run before the touch has been stored.
    if (!storeTouch(touches)) return;
    // An open camera overlay blocks new picks and taps. Moves and releases are not blocked, so a
    // drag already under way can still finish.
    if (isCameraOpen) return;
    // girlTapped_ lets the close-up open once. It comes before pickTool(), so a single touch can
    // do both.
    if (!girlTapped_ && girl_->getBoundingBox().containsPoint(touchPoint_)) tapGirl();
    pickTool();
    // Renews the eyes' rest points before the first move of this touch measures from them.
    dressup_->eyesRemember();
    dressup_->touchBegan(touchPoint_);
}

void P2_Docter_view::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    eng::Touch* touch = touches.front();
    // Ahead of the tool test, so her eyes follow a finger that carries nothing.
    dressup_->eyesFollow(touchPoint_);
    if (tool_ == None) return;
    // Carries the tool first, so the step below works with its new place and not that of the
    // previous move.
    moveCommon(touchPoint_);
    switch (tool_) {
        case Plucker: movePlucker(); break;
        case Bottle: moveBottle(touch); break;
        case Cotton: moveCotton(touch); break;
        case Tube: moveTube(touch); break;
        case Roll: moveRoll(); break;
        case Plaster: movePlaster(); break;
        default: break;
    }
}

void P2_Docter_view::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    dressup_->eyesCentre();
    endTool();
}

// isCameraOpen is a global that outlives this scene. Left true, it would make onTouchesBegan()
// ignore every touch on the next visit.
void P2_Docter_view::onKeyBackClicked() {
    leaveByBackKey(&LevelScreen::scene, BackGate::Tested, [] { isCameraOpen = false; });
}

void P2_Docter_view::tapGirl() {
    playEffect(kTapSound);
    girlTapped_ = true;
    girlMarker_->setPosition(kPark);
    closeUp_->setScale(1);
    closeUp_->setPosition(0, 0);
    // The plate waits 0.2 seconds and slides for 0.3, arriving at 0.5; the plucker starts at the
    // same moment and is full size at 0.4.
    timing::moveAfter(plate_.get(), 0.2f, 0.3f,
                      {layout::x(173.639008) - static_cast<float>(I5_Width), layout::y(244.164658)});
    timing::after(rest_[Plucker].get(), 0.2f, eng::ScaleTo::create(0.2f, LayoutScale()));
    legHint_->setVisible(true);
    roomBackground_->setTexture("P2_docter_BG-Ipad.png");
}

void P2_Docter_view::pickTool() {
    // The voice prompt's number of each tool on its first pick.
    static constexpr int kVoiceOf[7] = {0, 1, 2, 3, 4, 6, 5};
    // A finished tool is hidden for the second before it leaves the plate; picked then, it
    // would finish its step a second time: the tray takes only visible tools.
    if (const int tool = tools_->pickAt(touchPoint_)) {
        // From here to the release, this number decides which step a move runs.
        tool_ = tool;
        if (tool == Bottle) hand_[Bottle]->setRotation(50);
        // The tube is turned straight at each pick, and the leg target is put back in its place so
        // that the tube can reach it.
        if (tool == Tube) {
            hand_[Tube]->setRotation(0);
            legTarget_->setPosition(layout::point(kLegTargetAt.x, kLegTargetAt.y));
        }
        if (tool == Roll) {
            // The cream's end took the leg target away; without it the roll could never
            // meet the leg.
            legTarget_->setPosition(layout::point(kLegTargetAt.x, kLegTargetAt.y));
        }
        // The prompt is spoken on a tool's first pick only. The voice numbers of the last two
        // tools are swapped: the roll (5) plays voice 6 and the plaster (6) voice 5.
        if (!firstPickDone_[tool]) {
            firstPickDone_[tool] = true;
            type_ = kVoiceOf[tool];
            // Delay 0 still means a later scheduler step, and vocal_call() reads type_ then, so
            // type_ has to be set first.
            scheduleOnce("vocal_call", [this](float) { vocal_call(); }, 0);
        }
    }
}

void P2_Docter_view::moveCommon(eng::Vec2 at) {
    settingHide();
    tools_->carry(at);
    // The leg comes before the face: with the cotton in hand, the face arrow stays hidden until
    // cottonDoneLeg_ is true. The plaster counts as ready at once. This is tested on each move, so
    // the arrow can appear in mid-drag.
    const bool legDone = (tool_ == Bottle && ointmentDoneLeg_) || (tool_ == Cotton && cottonDoneLeg_) ||
                         (tool_ == Tube && creamDoneLeg_) || tool_ == Plaster;
    if (faceArrows_[tool_] && legDone) faceArrows_[tool_]->setVisible(true);
}

void P2_Docter_view::endTool() {
    if (tool_ == None) {
        // A step that ended during the drag put its tool away itself.
        tools_->letGo();
        return;
    }
    settingShow();
    // Copied before tool_ is cleared, because the arrow and plucker work below still needs the
    // number.
    const int tool = tool_;
    tool_ = None;
    tools_->sendBack();
    if (faceArrows_[tool]) faceArrows_[tool]->setVisible(false);
    // The rest resets the plucker's grip, which no other tool has.
    if (tool != Plucker) return;
    hand_[Plucker]->setTexture("Plucker-Open.png");
    pluckerClosed_ = false;
    dropGuard_ = true;
    plateThornGuard_ = true;
    // Thorn arrays use slots 1 to 4. Full opacity is restored with the hiding, so an arrow is not
    // faint when it is next shown.
    for (int i = 1; i <= 4; ++i) {
        thornArrows_[i]->setVisible(false);
        thornArrows_[i]->setOpacity(255);
    }
    // grippedThorn_ keeps its number after this; thornGripped_ alone tells whether a thorn is
    // held.
    if (thornGripped_) {
        // Released before it reached the plate: back on the leg.
        thornGripped_ = false;
        legThorns_[grippedThorn_]->setVisible(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Shared small steps

void P2_Docter_view::hideHints() {
    legHint_->setVisible(false);
    faceHint_->setVisible(false);
}

// Each slide of the close-up takes half a second once the delay is over, so timing that depends on
// its arrival should use delay + 0.5.
void P2_Docter_view::slideCloseUp(float delay, eng::Vec2 to) { timing::moveAfter(closeUp_.get(), delay, 0.5f, to); }

// The stored place is in design points and goes through the layout rule here, so callers give only
// the delay.
void P2_Docter_view::faceTargetBack(float delay) {
    timing::placeAfter(faceTarget_.get(), delay, layout::point(kFaceTargetAt.x, kFaceTargetAt.y));
}

// ---------------------------------------------------------------------------------------------
// Overlays and lookups

eng::Node* P2_Docter_view::cameraButton() { return dressup_ ? dressup_->cameraButton() : nullptr; }

// The share can ask for this at any time, so a scene without a dress-up is allowed and hides
// nothing.
void P2_Docter_view::hideOverlaysForShare() {
    if (dressup_) dressup_->hideOverlays();
}

void P2_Docter_view::showOverlaysAfterShare() {
    if (dressup_) dressup_->showOverlays();
}

// Numbers index the arrays directly, as slot 0 is left empty; 0 and 7 give null instead of reading
// a wrong slot.
eng::Sprite* P2_Docter_view::restTool(int tool) const { return tool >= 1 && tool <= 6 ? rest_[tool].get() : nullptr; }
eng::Sprite* P2_Docter_view::handTool(int tool) const { return tool >= 1 && tool <= 6 ? hand_[tool].get() : nullptr; }
eng::Sprite* P2_Docter_view::thornPoint(int i) const { return i >= 1 && i <= 4 ? thornPoints_[i].get() : nullptr; }
eng::Sprite* P2_Docter_view::legThorn(int i) const { return i >= 1 && i <= 4 ? legThorns_[i].get() : nullptr; }
eng::Sprite* P2_Docter_view::plateThorn(int i) const { return i >= 1 && i <= 4 ? plateThorns_[i].get() : nullptr; }
eng::Sprite* P2_Docter_view::thornArrow(int i) const { return i >= 1 && i <= 4 ? thornArrows_[i].get() : nullptr; }
eng::Sprite* P2_Docter_view::legArrow(int tool) const { return tool >= 1 && tool <= 6 ? legArrows_[tool].get() : nullptr; }
eng::Sprite* P2_Docter_view::faceArrow(int tool) const { return tool >= 1 && tool <= 6 ? faceArrows_[tool].get() : nullptr; }
