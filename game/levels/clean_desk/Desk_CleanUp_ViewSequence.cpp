// The task sequence of the desk clean-up around the tasks themselves: the opening tap on the
// desk, the store room's visits with the tool choice and the wrong-tool shake, the tools'
// entrances into the desk scene, the girl stepping aside, the scene's own arrow, and the
// release of whatever tool or item is in hand.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

eng::Vec2 P(double x, double y) { return layout::point(x, y); }

// The easing changes only the pace: backIn first draws back a little, backOut overshoots and
// settles. Both end exactly where the plain action would.
eng::RefPtr<eng::FiniteTimeAction> backIn(eng::RefPtr<eng::ActionInterval> a) { return eng::EaseBackIn(a.get()); }
eng::RefPtr<eng::FiniteTimeAction> backOut(eng::RefPtr<eng::ActionInterval> a) { return eng::EaseBackOut(a.get()); }

// A desk tool's entrance after the store room closes: it slides in and its voice follows.
void slideIn(eng::Node* tool, eng::Vec2 by, const char* voiceFile, float voiceSeconds) {
    // The 0.5 s wait matches closeStoreRoom(0.5f), so the tool comes in while the room shrinks.
    // Both finish at 0.7 s, which is the delay the callers give their hints.
    timing::Steps().wait(0.5f).then(backIn(eng::MoveBy::create(0.2f, by))).voice(voiceFile, voiceSeconds).runOn(tool);
}

}  // namespace

// Maps a choosing state to the number of the one right tool. 0 means that the state has no tool to
// choose; the tools themselves count from 1.
int Desk_CleanUp_View::toolOfState(int32_t state) {
    switch (state) {
        case ChooseShovel: return Shovel;
        case ChooseEraser: return Eraser;
        case ChooseSponge: return SpongeTool;
        case ChooseShower: return ShowerTool;
        case ChooseTowel: return TowelTool;
        case ChoosePaint: return PaintBrush;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Opening

void Desk_CleanUp_View::tapDesk() {
    eng::Director::get().audio().stopAllEffects();
    effect(kTapSound);
    hideHandHint();
    // Stopping the table's actions may leave it at a scale in between, hence the reset to 1.
    tableLayer_->stopAllActions();
    tableLayer_->setScale(1);
    // Covers the store room's growth, which waits 0.2 s and takes another 0.2 s. gloveBegan checks
    // the scale as well.
    touchOffFor(0.4f);
    state_ = Gloves;
    // The voice was cut above; a voice still to come must not start over the store room.
    unschedule("Start_Vocal");

    timing::Steps().wait(0.2f).then(backIn(eng::ScaleTo::create(0.2f, 1))).runOn(storeRoom_.get());
    // The plate and the first glove share the same wait, distance and easing, so they travel as
    // one and arrive at 0.9 s, before the hint at 1 s. The second glove comes later, from
    // leftGloveOn.
    timing::Steps().wait(0.4f).then(backOut(eng::MoveBy::create(0.5f, P(-500, 0)))).runOn(plate_.get());
    timing::Steps()
        .wait(0.4f)
        .then(backOut(eng::MoveBy::create(0.5f, P(-500, 0))))
        .voice("HELP HER FIND THE GLOVES .mp3", 1.6f)
        .runOn(gloves_[0].get());
    oneWayHint(1, {857, 557}, {404, 168});
}

// ---------------------------------------------------------------------------------------------
// Store room

void Desk_CleanUp_View::openStoreRoom(int tool, float wait, const char* voiceFile, float voiceSeconds, float blinkDelay,
                                      bool keepAnchor) {
    // The anchor decides the corner the room grows from. closeStoreRoom leaves it at the opposite
    // corner, so it is set anew here unless the caller wants to keep the present one.
    if (!keepAnchor) storeRoom_->setAnchorPoint({0, 0});
    timing::Steps steps;
    steps.wait(wait).then(backOut(eng::ScaleTo::create(0.2f, 1)));
    // A null voice file opens the room silently, as after the pens. Otherwise the voice is queued
    // behind the growth and starts once the room is fully open.
    if (voiceFile) steps.voice(voiceFile, voiceSeconds);
    steps.runOn(storeRoom_.get());
    // The blinking hint and the speech picture both follow the tool number, so they point to the
    // same tool that chooseTool will accept.
    blinkHint(tools_[tool]->getPosition(), blinkDelay);
    speech_->setTexture("DC_SR_popup_Tool" + std::to_string(tool) + ".png");
}

void Desk_CleanUp_View::closeStoreRoom(float wait) {
    // Moves the anchor to the far corner before shrinking, so the room closes towards a different
    // corner than it opened from. The anchor changes at once, even when the shrinking waits.
    storeRoom_->setAnchorPoint({1, 1});
    timing::Steps().wait(wait).then(backIn(eng::ScaleTo::create(0.2f, 0))).runOn(storeRoom_.get());
}

// Shows a short-lived sign over a tool: 0.2 s to grow and 0.4 s to stand. It then removes itself,
// so callers need not keep track of it.
void Desk_CleanUp_View::mark(const char* file, eng::Vec2 at) {
    eng::RefPtr<eng::Sprite> m = eng::Sprite::create(file);
    m->setPosition(at);
    m->setScale(0);
    addChild(m.get(), 50);
    timing::Steps()
        .then(backOut(eng::ScaleTo::create(0.2f, LayoutScale())))
        .wait(0.4f)
        .then(eng::ScaleTo::create(0, 0))
        .then(eng::RemoveSelf::create())
        .runOn(m.get());
}

void Desk_CleanUp_View::chooseTool(int n) {
    eng::Sprite* tool = tools_[n].get();
    // A tap that misses the right tool may still have hit a wrong one, so it is passed on. So is a
    // second tap on a tool already chosen, but there the right tool is skipped and nothing
    // happens.
    if (tool->getOpacity() != 255 || !tool->getBoundingBox().containsPoint(touchPoint_)) {
        Wrong_StoreRoom_Tool(n);
        return;
    }
    effect(kTapSound);
    hideHandHint();
    tool->setOpacity(254);
    mark("DC_Main_Yes.png", tool->getPosition());
    // The tool vanishes and gets its size back 0.9 s after the tap. By then the room is closed
    // even in the slowest case, the shovel's, at 0.6 + 0.2 = 0.8 s, so the return is not seen.
    timing::Steps()
        .then(backOut(eng::ScaleTo::create(0.2f, 0)))
        .wait(0.7f)
        .then(eng::ScaleTo::create(0, POSX(), POSY()))
        .runOn(tool);
    toolEntrance(n);
}

// Checks the other tools under the touch and shakes those that were hit. There is no break, so
// where two boxes overlap both respond.
void Desk_CleanUp_View::Wrong_StoreRoom_Tool(int rightTool) {
    eng::Random& random = eng::Director::get().random();
    for (int j = 1; j <= 6; ++j) {
        eng::Sprite* tool = tools_[j].get();
        if (j == rightTool || !tool->getBoundingBox().containsPoint(touchPoint_)) continue;
        if (tool->getNumberOfRunningActions() > 0) continue;  // still shaking (or leaving)
        // Picks one of three voices: a draw of 7 gives 7 % 3 + 1 = 2, hence vocal_wrong2.mp3.
        effect("vocal_wrong" + std::to_string(random.next32() % 3 + 1) + ".mp3");
        mark("DC_Main_Wrong.png", tool->getPosition());
        // Four turns of 0.1 s that end upright at 0, so repeated wrong taps never leave a tool
        // tilted.
        timing::Steps()
            .then(eng::RotateTo::create(0.1f, -10))
            .then(eng::RotateTo::create(0.1f, 0))
            .then(eng::RotateTo::create(0.1f, 10))
            .then(eng::RotateTo::create(0.1f, 0))
            .runOn(tool);
    }
}

// Sets the task's state at once and lets the picture catch up through timed actions. The waits in
// each case are tuned to its closeStoreRoom call, so change them together.
void Desk_CleanUp_View::toolEntrance(int n) {
    switch (n) {
        case Shovel:
            touchOffFor(0.6f);
            state_ = ShovelTable;
            closeStoreRoom(0.6f);
            // The close-up appears in one step just as the room starts to shrink at 0.6 s, and
            // Visit_Render is called after that. The shovel moves from 0.8 to 1 s, when the hint
            // begins.
            timing::Steps()
                .wait(0.6f)
                .then(backIn(eng::ScaleTo::create(0, 1)))
                .call([this] { Visit_Render(); })
                .runOn(tableZoom_.get());
            timing::Steps()
                .wait(0.8f)
                .then(backIn(eng::MoveTo::create(0.2f, P(949, 737))))
                .voice("PICK THE COLOR STAINS .mp3", 3)
                .runOn(shovel_.get());
            oneWayHint(1, {840, 563}, {483, 607});
            break;
        case Eraser:
            touchOffFor(0.6f);
            state_ = EraserTable;
            closeStoreRoom(0.5f);
            // As for the shovel but 0.1 s earlier, and the close-up is first put back to the
            // origin so that it does not appear at a shifted place.
            timing::Steps()
                .wait(0.5f)
                .then(eng::MoveTo::create(0, P(0, 0)))
                .then(backIn(eng::ScaleTo::create(0, 1)))
                .call([this] { Visit_Render(); })
                .runOn(tableZoom_.get());
            timing::Steps()
                .wait(0.7f)
                .then(backIn(eng::MoveTo::create(0.2f, P(904, 642))))
                .voice("ERASE THE DRAWING .mp3", 3)
                .runOn(eraser_.get());
            oneWayHint(0.3f, {849, 615}, {380, 473});
            break;
        case SpongeTool:
            state_ = Sponge;
            closeStoreRoom(0.5f);
            // With no wait and no duration the girl is moved back by 500 immediately, while the
            // room is still open.
            girlBack(0, 0);
            slideIn(sponge_.get(), P(-500, 0), "USE THE SPONGE TO CLEAN .mp3", 4);
            oneWayHint(0.7f, {858, 114}, {451, 367});
            break;
        case ShowerTool:
            state_ = Shower;
            closeStoreRoom(0.5f);
            slideIn(shower_.get(), P(0, 700), "CLEAN THE DESK PROPERLY .mp3", 5);
            oneWayHint(0.7f, {787, 91}, {451, 367});
            break;
        case TowelTool:
            state_ = Towel;
            closeStoreRoom(0.5f);
            slideIn(towel_.get(), P(0, 300), "WIPE THE DESK .mp3", 4);
            oneWayHint(0.7f, {792, 147}, {451, 367});
            break;
        case PaintBrush:
            state_ = PaintFirst;
            closeStoreRoom(0.5f);
            // Called right away here, not after the room's wait as for the shovel and the eraser.
            Visit_Render();
            slideIn(paintTool_.get(), P(0, 300), "IT'S PAINTING TIME HAVE FUN .mp3", 5);
            oneWayHint(0.7f, {726, 122}, {451, 367});
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The girl and the arrow

void Desk_CleanUp_View::girlOut() { girl_->runAction(backIn(eng::MoveBy::create(0, P(500, 0))).get()); }

// The exact reverse of girlOut. Both moves are relative, so they must be used in turn; two of the
// same kind in a row would shift her by 1000.
void Desk_CleanUp_View::girlBack(float wait, float seconds) {
    if (wait <= 0) {
        girl_->runAction(backIn(eng::MoveBy::create(seconds, P(-500, 0))).get());
        return;
    }
    timing::Steps().wait(wait).then(backIn(eng::MoveBy::create(seconds, P(-500, 0)))).runOn(girl_.get());
}

void Desk_CleanUp_View::showArrow(eng::Vec2 at) {
    // Without this the old endless bob would go on beside the new one and add to its movement.
    arrow_->stopAllActions();
    arrow_->setPosition(P(at.x, at.y));
    // The bob and its reverse.
    arrow_->runAction(eng::RepeatForever::create(eng::Sequence::create({eng::MoveBy::create(0.5f, P(0, -50)).get(),
                                                                        eng::MoveBy::create(0.5f, P(0, 50)).get()})
                                                     .get())
                          .get());
}

void Desk_CleanUp_View::Hide_Indication() {
    // The arrow is parked rather than made invisible, and its bob is stopped first because it
    // would otherwise keep moving the parked arrow.
    arrow_->stopAllActions();
    arrow_->setPosition(kPark);
    arrow_->setRotation(0);
}

// ---------------------------------------------------------------------------------------------
// Release

void Desk_CleanUp_View::sendHome(eng::Sprite* tool, eng::Vec2 home) {
    // 255 is set only after the move, so the tool does not count as at rest until it is home.
    timing::Steps().then(eng::MoveTo::create(0.2f, home)).then(eng::FadeTo::create(0, 255)).runOn(tool);
}

// Looks for the one thing in hand, in a fixed order, and sends it home. Returns false, without
// pausing touches, when nothing was held, and true otherwise.
bool Desk_CleanUp_View::releaseTool() {
    // Added to the gloves' home x, so that a dropped glove returns to its place for the current
    // screen width.
    const double wide = I5_Width;
    auto gloveHome = [&](eng::Sprite* glove, eng::Vec2 home, eng::Vec2 hintTo) {
        Hide_Indication();
        oneWayHint(0.3f, {857, 557}, hintTo);
        timing::Steps()
            .then(eng::Spawn::create({eng::MoveTo::create(0.2f, home).get(),
                                      eng::ScaleTo::create(0.2f, 0.65f * POSX(), 0.65f * POSY()).get()}))
            .then(eng::FadeTo::create(0, 255))
            .runOn(glove);
    };
    if (gloves_[0]->getOpacity() == 254) {
        gloveHome(gloves_[0].get(), P(875 + wide, 571), {404, 168});
    } else if (gloves_[1]->getOpacity() == 254) {
        gloveHome(gloves_[1].get(), P(867 + wide, 568), {735, 168});
    } else if (glovedHand_->getOpacity() == 254 || glovedHand_->getOpacity() == 253) {
        // Both values count as in hand here, since 253 means carrying for the gloved hand, while
        // for a glove it means worn.
        handReleased();
    } else if (shovel_->getOpacity() == 254) {
        hideHandHint();
        stopRubSound();
        stopGlitter();
        sendHome(shovel_.get(), P(949, 737));
    } else if (eraser_->getOpacity() == 254) {
        stopRubSound();
        stopGlitter();
        sendHome(eraser_.get(), P(904, 642));
    } else if (sponge_->getOpacity() == 254) {
        stopRubSound();
        // The foam may not exist yet, so it is tested first; the sprays below are tested one by
        // one for the same reason.
        if (spongeFoam_) spongeFoam_->stopSystem();
        sendHome(sponge_.get(), P(857, 103));
    } else if (shower_->getOpacity() == 254) {
        for (auto& spray : sprays_)
            if (spray) spray->stopSystem();
        // effectId_ is shared with the bees' buzzing, so it can name only one running sound at a
        // time.
        eng::Director::get().audio().stopEffect(effectId_);
        sendHome(shower_.get(), P(787, 91));
    } else if (towel_->getOpacity() == 254) {
        stopRubSound();
        sendHome(towel_.get(), P(793, 152));
    } else if (paintTool_->getOpacity() == 254) {
        stopRubSound();
        sendHome(paintTool_.get(), P(726, 122));
    } else {
        return false;
    }
    // Longer than the 0.2 s return, so nothing can be grabbed while it is still on its way.
    touchOffFor(0.3f);
    return true;
}
