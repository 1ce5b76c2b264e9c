// The rubbing tasks of the desk clean-up (shovel, eraser, sponge, shower, towel, paint brush):
// preparing each canvas task, picking the task's tool up and carrying it, the stroke and the
// coverage over the check marks, the foam bubbles and water drops, the rub sound's gate, and
// each task's end with its hand-over to the next task.
//
// The shovel, the eraser and the paint brush erase a canvas that holds the task's pictures;
// the check marks they must touch one per move measure their progress. The sponge, the shower
// and the towel lift and lower the opacities of the 29 foam bubbles and water drops instead.
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SoundAction.h"
#include "game/toolkit/Timing.h"

namespace {

eng::Vec2 P(double x, double y) { return layout::point(x, y); }

// Wipes to full transparency, so whatever the player left unrubbed disappears at the end of a
// task.
void clearCanvas(eng::RenderTexture* canvas) {
    if (canvas) canvas->clear({0, 0, 0, 0});
}

void restart(eng::ParticleSystem* p, eng::Vec2 at) {
    if (!p) return;
    p->resetSystem();
    p->setPosition(at);
}

// Where each canvas task's check marks stand (the first scooping's are placed at build).
const std::vector<eng::Vec2> kScoopDrawerMarks = {
    {469, 532}, {502, 555}, {501, 517}, {531, 552}, {536, 515}, {565, 527}, {275, 315}, {302, 334}, {300, 292}, {324, 315},
    {349, 329}, {354, 292}, {372, 308}, {699, 330}, {694, 304}, {723, 328}, {720, 293}, {743, 299}, {765, 294}};
// 41 marks, and canvasMoved ends the task at 37 hits, so a few missed spots do not hold the player
// up. Changing a list means checking its doneAt there.
const std::vector<eng::Vec2> kEraseTableMarks = {
    {857, 214}, {196, 496}, {273, 501}, {326, 557}, {409, 613}, {410, 542}, {410, 462}, {406, 398}, {509, 544},
    {512, 468}, {496, 400}, {528, 348}, {585, 433}, {610, 384}, {629, 339}, {738, 671}, {790, 635}, {736, 622},
    {774, 600}, {882, 555}, {831, 530}, {822, 473}, {885, 497}, {218, 433}, {215, 375}, {330, 472}, {302, 419},
    {337, 371}, {170, 414}, {684, 301}, {738, 334}, {571, 264}, {646, 267}, {740, 273}, {735, 542}, {930, 404},
    {780, 407}, {789, 357}, {828, 313}, {916, 361}, {860, 377}};
// 30 marks for an end at 27.
const std::vector<eng::Vec2> kEraseDrawerMarks = {
    {391, 581}, {359, 550}, {396, 541}, {343, 503}, {289, 506}, {353, 385}, {394, 362}, {379, 322}, {404, 297}, {358, 274},
    {392, 258}, {400, 225}, {445, 372}, {501, 422}, {510, 376}, {552, 396}, {616, 444}, {624, 396}, {497, 463}, {567, 488},
    {714, 546}, {707, 499}, {680, 460}, {651, 346}, {590, 323}, {528, 293}, {591, 274}, {654, 274}, {705, 275}, {653, 237}};
// 44 marks for an end at 44: this pass has no spare ones.
const std::vector<eng::Vec2> kPaintFirstMarks = {
    {160, 336}, {210, 295}, {264, 249}, {323, 182}, {244, 382}, {283, 336}, {322, 288}, {369, 237}, {437, 227},
    {380, 295}, {341, 343}, {306, 393}, {355, 427}, {395, 386}, {420, 346}, {439, 311}, {462, 278}, {484, 242},
    {497, 200}, {529, 168}, {572, 206}, {546, 251}, {504, 315}, {472, 342}, {440, 406}, {413, 454}, {465, 479},
    {504, 432}, {537, 383}, {565, 337}, {589, 291}, {616, 257}, {624, 233}, {631, 314}, {687, 342}, {753, 368},
    {602, 367}, {569, 405}, {548, 447}, {526, 493}, {577, 520}, {622, 469}, {661, 420}, {694, 400}};
// 25 marks for an end at 25, all of them close to the painted item.
const std::vector<eng::Vec2> kPaintSecondMarks = {
    {341, 378}, {355, 347}, {381, 323}, {373, 395}, {393, 362}, {418, 324}, {412, 401}, {436, 362}, {459, 333},
    {444, 408}, {476, 364}, {492, 342}, {510, 318}, {524, 350}, {508, 382}, {492, 397}, {475, 421}, {461, 441},
    {485, 452}, {511, 421}, {533, 398}, {546, 386}, {560, 410}, {548, 431}, {529, 456}};

// Compares whole bounding boxes, so the transparent corners of a picture count as touched. Null
// pictures are skipped.
bool meetsAny(const eng::Rect& box, std::initializer_list<const eng::Sprite*> pictures) {
    for (const eng::Sprite* p : pictures)
        if (p && p->getBoundingBox().intersectsRect(box)) return true;
    return false;
}

}  // namespace

// The sign is tested before the cast, because a negative index would turn into a huge size_t.
eng::Sprite* Desk_CleanUp_View::checkMark(int i) const {
    return marks_ && i >= 0 ? marks_->mark(static_cast<size_t>(i)) : nullptr;
}

// In design units this spans 100 to 770 across and 150 to 690 up. The corner goes through the
// point conversion, while width and height are only scaled.
eng::Rect Desk_CleanUp_View::deskRect() const {
    const eng::Vec2 o = P(100, 150);
    return {o.x, o.y, layout::x(670), layout::y(540)};
}

// Each canvas task draws its pictures into its canvas once; a second call in the same state
// finds them hidden and leaves the canvas and the marks alone.
void Desk_CleanUp_View::Visit_Render() {
    auto prepare = [&](EraseCanvas* canvas, std::initializer_list<eng::Node*> pictures,
                       const std::vector<eng::Vec2>* marks) {
        // A result of 0 means nothing was drawn, and leaving here protects the progress: otherwise
        // a repeated call would zero a half-finished count and set the marks out again.
        if (!canvas || canvas->drawThenHide(pictures) == 0) return;
        if (marks) {
            coverage_ = 0;
            marks_->place(*marks);
        }
    };
    switch (state_) {
        case ShovelTable:
            // No list here: the build has already placed these marks.
            prepare(tableCanvas_.get(), {clayTable_[1].get(), clayTable_[2].get(), clayTable_[3].get()}, nullptr);
            break;
        case ShovelDrawer:
            prepare(drawerCanvas_.get(), {clayDrawer_[1].get(), clayDrawer_[2].get(), clayDrawer_[3].get()},
                    &kScoopDrawerMarks);
            break;
        case EraserTable:
            prepare(tableCanvas_.get(), {drawingTable_.get()}, &kEraseTableMarks);
            // Makes the shared brush wide and low for the eraser. It is not set again for the
            // drawer, which relies on the table task having come first.
            scoopBrush_->setScale(2.2f * POSX(), POSY());
            break;
        case EraserDrawer: prepare(drawerCanvas_.get(), {drawingDrawer_.get()}, &kEraseDrawerMarks); break;
        case PaintFirst: prepare(deskCanvas_.get(), {deskTop_.get()}, &kPaintFirstMarks); break;
        case PaintSecond:
            // The brush was still at 254, in hand, when the first pass ended. rubBegan accepts
            // only 255, so without this it could not be picked up again.
            paintTool_->setOpacity(255);
            prepare(deskCanvas_.get(), {deskAfterPaint_.get()}, &kPaintSecondMarks);
            break;
        default: break;
    }
}


void Desk_CleanUp_View::CHeck_Paint_Sound() {
    // Opens the gate, so the next fitting move may start a new burst.
    rubGate_ = false;
    eng::Director::get().audio().stopEffect(effectId_);
}

void Desk_CleanUp_View::stopRubSound() {
    // The pending cut must go as well. Left in the schedule, it would fire later and stop whatever
    // sound effectId_ holds by then, such as the shower's loop.
    unschedule("CHeck_Paint_Sound");
    rubGate_ = false;
    eng::Director::get().audio().stopEffect(effectId_);
}

// The sound plays in bursts: once started it is cut by CHeck_Paint_Sound after the gate's
// delay, and only then can the next move start it again.
void Desk_CleanUp_View::rubSound(bool test, const char* file, float gate) {
    // A move off the target starts nothing, but a burst already running plays on until its gate
    // ends.
    if (!test || rubGate_) return;
    rubGate_ = true;
    // Must come before effectId_ is overwritten, or the old sound could no longer be stopped.
    eng::Director::get().audio().stopEffect(effectId_);
    effectId_ = effect(file);
    scheduleOnce(
        "CHeck_Paint_Sound", [this](float) { CHeck_Paint_Sound(); }, gate);
}

void Desk_CleanUp_View::stopGlitter() {
    if (glitter_) glitter_->stopSystem();
}

// ---------------------------------------------------------------------------------------------
// Picking up and carrying

void Desk_CleanUp_View::rubBegan() {
    // A tool's opacity doubles as its state: 255 is waiting to be picked up, 254 is in hand, and
    // 253 marks the sponge, shower or towel as finished with. The steps cannot be told apart on
    // the screen, but a fade on a tool would disturb them.
    auto pickable = [&](eng::Sprite* tool) {
        return tool->getOpacity() == 255 && tool->getBoundingBox().containsPoint(touchPoint_);
    };
    switch (state_) {
        case ShovelTable:
        case ShovelDrawer:
            if (!pickable(shovel_.get())) return;
            shovel_->setOpacity(254);
            effect(kTapSound);
            // Restarts where it last stood; the first stroke in canvasMoved brings it to the
            // brush. The test keeps a missing effect from being asked for its position.
            restart(glitter_.get(), glitter_ ? glitter_->getPosition() : kPark);
            break;
        case EraserTable:
        case EraserDrawer:
            if (!pickable(eraser_.get())) return;
            effect(kTapSound);
            eraser_->setOpacity(254);
            restart(glitter_.get(), glitter_ ? glitter_->getPosition() : kPark);
            break;
        case Sponge:
            if (!pickable(sponge_.get())) return;
            effect(kTapSound);
            sponge_->setOpacity(254);
            restart(spongeFoam_.get(), {touchPoint_.x, touchPoint_.y + layout::y(50)});
            break;
        case Shower:
            if (!pickable(shower_.get())) return;
            shower_->setOpacity(254);
            // The same offsets as in showerMoved, so the jets do not jump at the first move.
            restart(sprays_[0].get(), touchPoint_ + P(-73, 165));
            restart(sprays_[1].get(), touchPoint_ + P(-44, 144));
            effect(kTapSound);
            shower_->setPosition(touchPoint_);
            // A looping sound, unlike the gated bursts of the other tools. Its id stays in
            // effectId_ so that Shower_Done can stop it.
            effectId_ = effect("Shower.mp3", true);
            break;
        case Towel:
            if (!pickable(towel_.get())) return;
            effect(kTapSound);
            towel_->setOpacity(254);
            break;
        case PaintFirst:
        case PaintSecond:
            if (!pickable(paintTool_.get())) return;
            effect(kTapSound);
            paintTool_->setOpacity(254);
            break;
        default: break;
    }
}

void Desk_CleanUp_View::rubMoved(eng::Touch* touch) {
    eng::Sprite* tool = nullptr;
    eng::Vec2 at = touchPoint_;
    switch (state_) {
        case ShovelTable:
        case ShovelDrawer: tool = shovel_.get(); break;
        case EraserTable:
        case EraserDrawer: tool = eraser_.get(); break;
        case Sponge:
            tool = sponge_.get();
            // The sponge is held 80 above the finger and the towel 70. Their progress is measured
            // from the tool's box, not from the touch.
            at = {touchPoint_.x, touchPoint_.y + layout::y(80)};
            break;
        case Shower: tool = shower_.get(); break;
        case Towel:
            tool = towel_.get();
            at = {touchPoint_.x, touchPoint_.y + layout::y(70)};
            break;
        case PaintFirst:
        case PaintSecond: tool = paintTool_.get(); break;
        default: return;
    }
    // Moves count only while the tool is in hand. This also ends the rubbing after a finished
    // task, since the tool is then at 253 or back at 255.
    if (tool->getOpacity() != 254) return;
    settingHide();
    hideHandHint();
    if (state_ == Shower) {
        // Above this height the shower only follows sideways.
        tool->setPositionX(at.x);
        // A touch at 600 leaves the shower at its last height below 470. showerMoved uses the same
        // limit for the jets and the wet area, and the two must change together.
        if (at.y < layout::y(470)) tool->setPositionY(at.y);
    } else {
        tool->setPosition(at);
    }
    // The tool is placed first because the sponge, shower and towel steps read its new position or
    // the same touch.
    switch (state_) {
        case Sponge: spongeMoved(); break;
        case Shower: showerMoved(); break;
        case Towel: towelMoved(); break;
        default: canvasMoved(touch); break;
    }
}

// ---------------------------------------------------------------------------------------------
// Canvas tasks: shovel, eraser, paint brush

void Desk_CleanUp_View::canvasMoved(eng::Touch* touch) {
    // One row per canvas task holds all that differs between them; the code after the switch is
    // shared.
    struct Task {
        EraseCanvas* canvas;
        eng::Sprite* brush;
        // From the finger to the brush: the shovel rubs below and to the left of the touch, the
        // paint brush to the left and above.
        eng::Vec2 offset;
        // For the scooping, a counted mark drops from needs to becomes and no longer fits the
        // rule, so it cannot count twice.
        CoverageMarks::Rule rule;
        // Hits that end the task; it must not exceed the number of marks placed, or the task could
        // never finish.
        int doneAt;
        const char* sound;
        float gate;
    };
    const CoverageMarks::Rule any{};
    Task task{};
    switch (state_) {
        case ShovelTable:
            // Ends at 25 of the 27 marks placed at build; the drawer below ends at 17 of 19.
            task = {tableCanvas_.get(), scoopBrush_.get(), {-110, -160}, {.needs = 255, .becomes = 254}, 25,
                    "dust pick in dustpan.mp3", 0.57f};
            break;
        case ShovelDrawer:
            task = {drawerCanvas_.get(), scoopBrush_.get(), {-110, -160}, {.needs = 254, .becomes = 253}, 17,
                    "dust pick in dustpan.mp3", 0.57f};
            break;
        case EraserTable:
            task = {tableCanvas_.get(), scoopBrush_.get(), {-80, -55}, any, 37, "eraser.mp3", 0.7f};
            break;
        case EraserDrawer:
            task = {drawerCanvas_.get(), scoopBrush_.get(), {-80, -55}, any, 27, "eraser.mp3", 0.7f};
            break;
        case PaintFirst: task = {deskCanvas_.get(), paintBrush_.get(), {-60, 105}, any, 44, "color paint.mp3", 0.7f}; break;
        case PaintSecond:
            task = {deskCanvas_.get(), paintBrush_.get(), {-60, 105}, any, 25, "color paint.mp3", 0.7f};
            break;
        default: return;
    }
    if (!task.canvas || !task.brush || !touch) return;

    // The second pass sounds where the brush stood after the previous move.
    auto soundTest = [&] {
        // The box is read when the test is called, not when it is defined, so the same test gives
        // the old place before the stroke and the new one after it. The pictures are hidden by
        // now, but their boxes still tell where rubbing should be heard.
        const eng::Rect box = task.brush->getBoundingBox();
        switch (state_) {
            case ShovelTable: return meetsAny(box, {clayTable_[1].get(), clayTable_[2].get(), clayTable_[3].get()});
            case ShovelDrawer: return meetsAny(box, {clayDrawer_[1].get(), clayDrawer_[2].get(), clayDrawer_[3].get()});
            case EraserTable: return meetsAny(box, {drawingTable_.get()});
            case EraserDrawer: return meetsAny(box, {drawingDrawer_.get()});
            case PaintFirst: return deskRect().containsPoint(task.brush->getPosition());
            default: return paintedItem_->getBoundingBox().containsPoint(task.brush->getPosition());
        }
    };
    if (state_ == PaintSecond) rubSound(soundTest(), task.sound, task.gate);

    const eng::Vec2 current = convertToNodeSpace(touch->getLocation());
    const eng::Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    // Moves the brush as well as erasing, and the glitter, the sound test and the mark test below
    // all depend on its new place.
    task.canvas->stroke(current, previous, task.offset);
    // True for the eraser too, since it shares the shovel's brush.
    const bool scoops = task.brush == scoopBrush_.get();
    if (scoops && glitter_) glitter_->setPosition(task.brush->getPosition());

    if (state_ != PaintSecond) rubSound(soundTest(), task.sound, task.gate);

    const int before = coverage_;
    // A negative result means no fitting mark lies under the brush, and the count stays as it is.
    if (marks_->countFirst(task.brush->getBoundingBox(), task.rule) < 0) return;
    if (state_ == ShovelTable) {
        char line[32];
        std::snprintf(line, sizeof line, "render_counter%d", before);
        eng::log::debug(line);
    }
    ++coverage_;
    // The count grows by one per move, so it meets doneAt exactly once: at 24 in the table
    // scooping the next hit gives 25 and ends it, and further hits cannot end it again.
    if (coverage_ != task.doneAt) return;
    switch (state_) {
        case ShovelTable: ShovelTable_Done(); break;
        case ShovelDrawer: ShovelDrawer_Done(); break;
        case EraserTable: EraserTable_Done(); break;
        case EraserDrawer: EraserDrawer_Done(); break;
        case PaintFirst: PaintFirst_Done(); break;
        default: PaintSecond_Done(); break;
    }
}

// ---------------------------------------------------------------------------------------------
// Sponge, shower and towel

namespace {

// Stops at the top instead of wrapping: 245 gives 255, while 250 + 10 would be 260 and come out as
// 4 in eight bits.
uint8_t lifted(uint8_t o) { return static_cast<uint8_t>(o > 245 ? 255 : o + 10); }

}  // namespace

void Desk_CleanUp_View::spongeMoved() {
    if (spongeFoam_) spongeFoam_->setPosition(sponge_->getPosition());
    rubSound(deskRect().containsPoint(sponge_->getPosition()), "soap rub.mp3", 1.25f);
    const eng::Rect box = sponge_->getBoundingBox();
    bool all = true;
    for (auto& bubble : foam_) {
        // The bubble's centre must lie in the sponge's box. From 0 it takes 23 moves to reach 230,
        // and the next one jumps to 255.
        if (box.containsPoint(bubble->getPosition()))
            bubble->setOpacity(bubble->getOpacity() < 230 ? bubble->getOpacity() + 10 : 255);
        // Every bubble has to be full, including those the sponge is not touching now.
        all = all && bubble->getOpacity() == 255;
    }
    if (all) Sponge_Done();
}

void Desk_CleanUp_View::showerMoved() {
    const float x = touchPoint_.x;
    wetArea_->setPositionX(x - layout::x(133));
    if (sprays_[0]) sprays_[0]->setPositionX(x - layout::x(73));
    if (sprays_[1]) sprays_[1]->setPositionX(x - layout::x(44));
    if (touchPoint_.y < layout::y(470)) {
        const float y = touchPoint_.y;
        wetArea_->setPositionY(y - layout::y(4));
        if (sprays_[0]) sprays_[0]->setPositionY(y + layout::y(165));
        if (sprays_[1]) sprays_[1]->setPositionY(y + layout::y(144));
    }
    const eng::Rect wet = wetArea_->getBoundingBox();
    for (eng::Sprite* s : {colourStains_[1].get(), colourStains_[2].get(), soapDust_.get()}) {
        // Stains fade as soon as the boxes overlap, while bubbles need their centre inside. From
        // 255 a stain reaches 25 after 23 moves and goes to 0 with the next. Stains do not delay
        // the end; Shower_Done clears what is left.
        if (!s || !wet.intersectsRect(s->getBoundingBox())) continue;
        s->setOpacity(s->getOpacity() < 26 ? 0 : s->getOpacity() - 10);
    }
    bool all = true;
    for (size_t i = 0; i < foam_.size(); ++i) {
        eng::Sprite* bubble = foam_[i].get();
        if (wet.containsPoint(bubble->getPosition())) {
            // A full bubble falls to 45 in 21 moves and vanishes with the next, when its drop
            // jumps to 255. Until then the drop gains what the bubble loses, so the foam seems to
            // turn into water.
            if (bubble->getOpacity() < 51) {
                bubble->setOpacity(0);
                drops_[i]->setOpacity(255);
            } else {
                bubble->setOpacity(bubble->getOpacity() - 10);
                drops_[i]->setOpacity(lifted(drops_[i]->getOpacity()));
            }
        }
        all = all && bubble->getOpacity() == 0;
    }
    if (all) Shower_Done();
}

void Desk_CleanUp_View::towelMoved() {
    rubSound(deskRect().containsPoint(towel_->getPosition()), "towel RUB.mp3", 0.7f);
    const eng::Rect box = towel_->getBoundingBox();
    bool all = true;
    for (auto& drop : drops_) {
        // The limit of 51 keeps the subtraction from passing below zero and spares the player the
        // last faint steps; a full drop needs 22 moves.
        if (box.containsPoint(drop->getPosition())) drop->setOpacity(drop->getOpacity() < 51 ? 0 : drop->getOpacity() - 10);
        all = all && drop->getOpacity() == 0;
    }
    if (all) Towel_Done();
}

// ---------------------------------------------------------------------------------------------
// Task ends

// The table close-up slides up and away, the drawer close-up comes in and its task is prepared.
void Desk_CleanUp_View::swapCloseUps() {
    // Both close-ups wait 0.5 s and slide for 0.2 s, side by side, one leaving upwards as the
    // other follows from below. The callers switch touches off for the same 0.7 s. They also set
    // state_ first, because Visit_Render prepares whatever task state_ names once the drawer has
    // arrived.
    timing::Steps()
        .wait(0.5f)
        .then(eng::MoveBy::create(0.2f, P(0, 768)))
        .then(eng::ScaleTo::create(0, 0))
        .runOn(tableZoom_.get());
    timing::Steps()
        .wait(0.5f)
        .then(eng::ScaleTo::create(0, 1))
        .then(eng::MoveTo::create(0.2f, P(0, 0)))
        .call([this] { Visit_Render(); })
        .runOn(drawerZoom_.get());
}

void Desk_CleanUp_View::ShovelTable_Done() {
    stopRubSound();
    stopGlitter();
    settingShow();
    // Two marks may still be untouched, so the last clay is wiped here.
    clearCanvas(tableCanvas_.get());
    burstAt(P(488, 482));
    fillProgress();
    // coverage_ still holds the finished count until Visit_Render resets it at the end of the
    // slide, so no stroke should come in between.
    touchOffFor(0.7f);
    // Back at its resting place the shovel returns to 255, ready to be picked up for the drawer.
    shovel_->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.2f, P(949, 737)).get(), eng::FadeTo::create(0, 255).get()}).get());
    oneWayHint(1, {840, 563}, {517, 534});
    state_ = ShovelDrawer;
    swapCloseUps();
}

void Desk_CleanUp_View::ShovelDrawer_Done() {
    stopRubSound();
    stopGlitter();
    state_ = ChooseEraser;
    clearCanvas(drawerCanvas_.get());
    shovel_->setOpacity(255);
    // Ends any move still running, which would otherwise pull against the one that takes the
    // shovel out to 1449, its place at build.
    shovel_->stopAllActions();
    settingShow();
    shovel_->runAction(eng::EaseBackIn(eng::MoveTo::create(0.2f, P(1449, 737)).get()).get());
    burstAt(P(504, 400));
    fillProgress();
    // Once hidden, the close-up goes back below the screen, so that the eraser round can slide it
    // in again.
    drawerZoom_->runAction(eng::Sequence::create({eng::DelayTime::create(0.4f).get(), eng::ScaleTo::create(0, 0).get(),
                                                  eng::MoveTo::create(0, P(0, -768)).get()})
                               .get());
    // The store room last shrank into its top-right corner and grows out of it this time.
    openStoreRoom(Eraser, 0.2f, nullptr, 0, 0.5f, true);
}

void Desk_CleanUp_View::EraserTable_Done() {
    stopRubSound();
    stopGlitter();
    clearCanvas(tableCanvas_.get());
    settingShow();
    burstAt(P(488, 482));
    fillProgress();
    touchOffFor(0.7f);
    // As with the shovel, the return to 255 comes after the move and lets the eraser be used on
    // the drawer.
    eraser_->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.2f, P(904, 642)).get(), eng::FadeTo::create(0, 255).get(),
                               SoundAction::create("ERASE PROPERLY .mp3", 3).get()})
            .get());
    oneWayHint(0.3f, {849, 615}, {380, 473});
    state_ = EraserDrawer;
    swapCloseUps();
}

void Desk_CleanUp_View::EraserDrawer_Done() {
    stopRubSound();
    stopGlitter();
    state_ = Pens;
    clearCanvas(drawerCanvas_.get());
    eraser_->setOpacity(255);
    eraser_->stopAllActions();
    settingShow();
    coverage_ = 0;
    burstAt(P(504, 400));
    fillProgress();
    // The desk is clean of the drawings and the clay now.
    for (eng::Sprite* s : {smallDrawingTable_.get(), smallDrawingDrawer_.get(), clay_[1].get(), clay_[2].get(),
                           clay_[3].get(), clay_[4].get()})
        s->setPosition(kPark);
    eraser_->runAction(eng::EaseBackIn(eng::MoveTo::create(0.2f, P(1404, 642)).get()).get());
    timing::after(drawerZoom_.get(), 0.2f, eng::ScaleTo::create(0.2f, 0));
    girlOut();
    // Half a second leaves time for the close-up, which is gone after 0.4 s.
    scheduleOnce(
        "Pen_Position", [this](float) { Pen_Position(); }, 0.5);
}

void Desk_CleanUp_View::Sponge_Done() {
    // With one bubble off 255 the test for all 29 in spongeMoved no longer holds, and the 253
    // below makes rubMoved ignore the sponge. Both keep this end from running twice while state_
    // is still Sponge.
    foam_[0]->setOpacity(254);
    sponge_->setOpacity(253);
    stopRubSound();
    sponge_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(357, 103)).get()).get(),
                                              eng::MoveTo::create(0, kPark).get()})
                           .get());
    if (spongeFoam_) spongeFoam_->stopSystem();
    burstAt(P(458, 356));
    fillProgress();
    touchOffFor(0.3f);
    settingShow();
    scheduleOnce(
        "Bubbles_Position", [this](float) { Bubbles_Position(); }, 0.5);
}

void Desk_CleanUp_View::Shower_Done() {
    // Takes one bubble off 0, the value showerMoved waits for; at 1 it cannot be seen.
    foam_[0]->setOpacity(1);
    shower_->setOpacity(253);
    // Stains the water never fully reached vanish now, because only the foam decides the end.
    for (eng::Sprite* s : {colourStains_[1].get(), colourStains_[2].get(), soapDust_.get()}) s->setOpacity(0);
    shower_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(787, -609)).get()).get(),
                                              eng::MoveTo::create(0, kPark).get()})
                           .get());
    state_ = ChooseTowel;
    // Stops the loop started in rubBegan; there is no gate or pending cut to remove here.
    eng::Director::get().audio().stopEffect(effectId_);
    burstAt(P(458, 356));
    fillProgress();
    openStoreRoom(TowelTool, 0.6f, nullptr, 0, 0.8f);
    for (auto& spray : sprays_)
        if (spray) spray->stopSystem();
    settingShow();
    touchOffFor(0.8f);
}

void Desk_CleanUp_View::Towel_Done() {
    // The same step as for the foam: one drop leaves 0, so towelMoved's test fails from now on.
    drops_[0]->setOpacity(1);
    towel_->setOpacity(253);
    towel_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(793, -148)).get()).get(),
                                             eng::MoveTo::create(0, kPark).get()})
                          .get());
    stopRubSound();
    state_ = ChoosePaint;
    burstAt(P(458, 356));
    fillProgress();
    openStoreRoom(PaintBrush, 0.2f, nullptr, 0, 0.5f);
    settingShow();
    touchOffFor(0.5f);
}

void Desk_CleanUp_View::PaintFirst_Done() {
    stopRubSound();
    // Set before the sequence below starts, because its callback asks Visit_Render for the task
    // named by state_.
    state_ = PaintSecond;
    settingShow();
    burstAt(P(458, 356));
    fillProgress();
    touchOffFor(0.9f);
    // The order matters: the picture changes while the brush is below the screen, then
    // Visit_Render fills the canvas and makes the brush pickable, and only then does it come back
    // up.
    paintTool_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, -178)).get()).get(),
                                                 ImageChange::create("DC_Main_Tool_move7.png", 0.5f).get(),
                                                 eng::CallFunc::create([this] { Visit_Render(); }).get(),
                                                 eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, 122)).get()).get()})
                              .get());
    if (hints_) {
        hints_->HideHint();
        hints_->TwoWayHintAnimation(0.9f, layout::x(726), layout::y(122), layout::x(451), layout::y(367), -1, 1);
    }
    // Takes effect at once, although it stands last: the callback above runs later, so the second
    // pass's picture is drawn into an empty canvas and is not wiped by this.
    clearCanvas(deskCanvas_.get());
}

void Desk_CleanUp_View::PaintSecond_Done() {
    stopRubSound();
    state_ = Finished;
    // For good: nothing is touched after the last pass.
    unschedule("set_touch_on");
    TouchOff();
    burstAt(P(458, 356));
    fillProgress();
    paintTool_->runAction(eng::Sequence::create({eng::EaseBackIn(eng::MoveTo::create(0.2f, P(726, -178)).get()).get(),
                                                 eng::MoveTo::create(0, kPark).get()})
                              .get());
    scheduleOnce(
        "Next_View", [this](float) { Next_View(); }, 0.5);
    // Removes the last of the covering picture, so the painted item shows whole.
    clearCanvas(deskCanvas_.get());
}
