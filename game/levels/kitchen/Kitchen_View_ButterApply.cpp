/*
 * Runs the butter-spreading scene as a small state machine kept in the knife's opacity.
 * onTouchesBegan picks the resting knife up, onTouchesMoved carries it to the butter, where scoop
 * loads it, and from then on each move erases plain bread from the canvas and checks one step of
 * coverage. When all marks are counted, spreadDone clears what is left of the canvas and schedules
 * the fruit scene. Letting go of an unloaded knife sends it back to rest, while a loaded one stays
 * where it was left.
 */
#include "game/levels/kitchen/Kitchen_View_ButterApply.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_FruitCollect.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/ViewFactory.h"

namespace {

eng::Vec2 at(double x, double y) { return layout::point(x, y); }
eng::Vec2 at(eng::Vec2 p) { return layout::point(p.x, p.y); }


}  // namespace

Kitchen_View_ButterApply::Kitchen_View_ButterApply() { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> Kitchen_View_ButterApply::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_View_ButterApply> Kitchen_View_ButterApply::create() {
    return view::build<Kitchen_View_ButterApply>();
}

bool Kitchen_View_ButterApply::init() {
    if (!SceneFrame::init()) return false;
    beginLevelBuild();
    if (!buildPieces()) return false;
    moveByScreenOffsetKeypadGroup();
    playEffect(kEntryVoice);
    if (hint_) hint_->OneWayHintAnimation(0.5f, 608, 427, 266, 396, -1, 1);
    sendScreenName("Kitchen_View_ButterApply");
    scheduleOnce("Set_Keypad_On", [this](float) { Set_Keypad_On(); }, kKeyBackDelay);
    return true;
}

// The bread pieces, the canvas and the butter plate all share z 0, so the order of creation
// decides what covers what: buttered slices first, the canvas over them, the butter and its plate
// after that.
bool Kitchen_View_ButterApply::buildPieces() {
    createSprite(this, isIphone5 ? "KV_BC_Background-iphone.png" : "KV_BC_Background.png", layout::centre(), 0);
    eng::RefPtr<eng::Sprite> table =
        createSprite(this, isIphone5 ? "KV_BC_Table-iphone.png" : "KV_BC_Table.png", at(512, 0), 0);
    table->setAnchorPoint({0.5f, 0});
    auto narrowed = [&](const char* picture, double x, double y, int z) {
        eng::RefPtr<eng::Sprite> s = createSprite(this, picture, at(x, y), z);
        s->setScaleX(0.85f * POSX());
        return s;
    };
    narrowed("KV_Butter_Bread-Plate.png", 661, 223, 0);
    // Slices and their arrows are numbered 1 and 2; entry 0 of both arrays stays empty.
    slices_[1] = narrowed("KV_Butter_Bread.png", 530, 202, 0);
    slices_[2] = narrowed("KV_Butter_Bread.png", 809, 239, 0);
    narrowed("KV_Butter-on-Bread.png", 527, 215, 0);
    narrowed("KV_Butter-on-Bread.png", 812, 255, 0);
    // The plain copies are drawn into the canvas, which then lies over the buttered slices.
    eng::RefPtr<eng::Sprite> plain1 = narrowed("KV_Butter_Bread.png", 530, 202, 0);
    eng::RefPtr<eng::Sprite> plain2 = narrowed("KV_Butter_Bread.png", 805, 239, 0);
    canvas_ = EraseCanvas::create(this, 0, {1024 * POSX(), 768 * POSY()}, layout::centre(), EraseCanvas::Stroke::BothEnds);
    narrowed("KV_Butter-Plate.png", 186, 361, 0);
    butter_ = narrowed("KV_Butter_Whole-Butter.png", 180, 391, 0);

    knife_ = createSprite(this, "KV_Butter_knife.png", at(kKnifeRest), 20);
    // Hidden until the scoop, yet it travels with the knife from the start, because its box is
    // what tells whether the knife has reached the butter.
    butterOnKnife_ = createSprite(this, "KV_Butter-on-knife.png", at(666, 332), 19);
    butterOnKnife_->setRotation(-90);
    butterOnKnife_->setVisible(false);
    scoopPoint_ = createSprite(this, "KV_Butter-on-knife.png", at(kScoopAt), 20);
    scoopPoint_->setVisible(false);
    eraser_ = prescaledBrush("DC_MainBrush.png", 3 * POSX(), 3 * POSY());
    canvas_->setBrush(eraser_);
    marks_ = CoverageMarks::create(this, 30, "CloseSelected.png", LayoutScale(), kPoints);
    // The first nine marks lie around the left slice, x 405 to 616, the other nine around the
    // right one, x 683 to 898, so neither slice alone can complete the count.
    marks_->place({std::begin(kCheckPointAt), std::end(kCheckPointAt)});
    spreadGate_ = SoundGate::create(this, kSpreadSound, static_cast<float>(kSpreadSoundSeconds), SoundGate::Cut::AtReopen);
    pointer_ = createSprite(this, "arrow1.png", kPark, 100);
    pointer_->setScale(LayoutScale());
    const eng::Vec2 arrowAt[3] = {{}, {506, 338}, {794, 360}};
    for (int k = 1; k <= 2; ++k) {
        sliceArrows_[k] = createSprite(this, "arrow1.png", at(arrowAt[k]), 10);
        sliceArrows_[k]->setScale(LayoutScale());
        sliceArrows_[k]->setVisible(false);
        // The pulse runs from the build on, even while the arrow is hidden; scoop and spread only
        // switch its visibility.
        sliceArrows_[k]->runAction(eng::RepeatForever::create(
                                       eng::Sequence::create({eng::ScaleTo::create(0.5f, layout::scale(1.1)).get(),
                                                              eng::ScaleTo::create(0.5f, LayoutScale()).get()})
                                           .get())
                                       .get());
    }

    hint_ = HintAnimation::create();
    if (hint_) addChild(hint_.get(), 100);
    panel_ = SettingPanel::create();
    if (panel_) {
        addChild(panel_.get(), 100);
        panel_->setPositionX(panel_->getPositionX() - static_cast<float>(I5_Width));
    }
    particles_ = ParticleSetup::create();
    if (particles_) addChild(particles_.get(), 100);

    // The plain copies must be hidden once they are in the canvas. Left visible, they would still
    // cover the buttered slices wherever the knife erased.
    canvas_->drawThenHide({plain1.get(), plain2.get()});
    return true;
}

// The brush drawn once at its size into a texture of its own: stamped unscaled, each stamp is a
// plain copy instead of a filtered scaling, which a long rub repeats thousands of times. Its
// box and its look are those of the scaled picture. (Drawn upside down, which a round brush
// does not show.)
eng::RefPtr<eng::Sprite> Kitchen_View_ButterApply::prescaledBrush(const char* picture, float sx, float sy) {
    eng::RefPtr<eng::Sprite> source = eng::Sprite::create(picture);
    const eng::Size size = source->getContentSize();
    // Rounding up keeps the picture's edge inside the texture: 52.5 pixels become 53, and the
    // source is then centred at 26.5.
    const int w = static_cast<int>(std::ceil(size.width * sx)), h = static_cast<int>(std::ceil(size.height * sy));
    // A picture without area gives no texture to draw into, so the brush is then made by the
    // canvas's own helper at the same scale.
    if (w < 1 || h < 1) return EraseCanvas::makeBrush(this, picture, -1, sx, sy);
    source->setScale(sx, sy);
    source->setPosition(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    eng::RefPtr<eng::RenderTexture> drawn = eng::RenderTexture::create(w, h);
    drawn->draw(source.get());
    eng::RefPtr<eng::Sprite> brush = eng::Sprite::createWithTexture(drawn->getSprite()->getTexture());
    brush->setPosition(kPark);
    // This blend makes a stamp take plain bread away from the canvas instead of painting the brush
    // picture onto it.
    brush->setBlendFunc(eng::BlendFunc::eraser());
    addChild(brush.get(), -1);
    return brush;
}

void Kitchen_View_ButterApply::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

uint8_t Kitchen_View_ButterApply::knifeState() const { return knife_->getOpacity(); }

bool Kitchen_View_ButterApply::spreadGateOpen() const { return spreadGate_->isOpen(); }

// Marks are numbered from 0 to 17, unlike the slices; any other index gives null.
eng::Sprite* Kitchen_View_ButterApply::checkPoint(int i) const {
    return i >= 0 && i < kPoints ? marks_->mark(static_cast<size_t>(i)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Operations

void Kitchen_View_ButterApply::Hide_Indication() {
    // The bobbing has to be stopped before the arrow is parked: it repeats forever, and the next
    // pick-up would add a second one on top of it.
    pointer_->stopAllActions();
    pointer_->setPosition(kPark);
    pointer_->setRotation(0);
}

void Kitchen_View_ButterApply::CHeck_Paint_Sound() { spreadGate_->reopen(); }

void Kitchen_View_ButterApply::set_touch_on() {
    if (panel_) panel_->SettingShow();
    TouchOn();
}

void Kitchen_View_ButterApply::Next_View() {
    eng::RefPtr<eng::Scene> next = Kitchen_View_FruitCollect::scene();
    if (!next) {
        eng::log::error("Kitchen_View_ButterApply: the fruit scene could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Touches

void Kitchen_View_ButterApply::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // Only a knife at rest can be picked up. A loaded knife needs no new grab, since
    // onTouchesMoved brings it to the finger wherever the touch began.
    if (knife_->getOpacity() != AtRest || !knife_->getBoundingBox().containsPoint(touchPoint_)) return;
    if (hint_) hint_->HideHint();
    pointer_->setPosition(at(kPointerAt));
    // The arrow above the butter sinks 50 layout units and rises 50 again in each one-second
    // round, so it does not drift.
    eng::RefPtr<eng::MoveBy> bob = eng::MoveBy::create(0.5f, layout::point(0, -50));
    pointer_->runAction(
        eng::RepeatForever::create(eng::Sequence::create({bob.get(), eng::MoveBy::create(0.5f, layout::point(0, 50)).get()}).get())
            .get());
    knife_->setOpacity(Held);
    knife_->setRotation(-90);
    playEffect("tap button.mp3");
}

void Kitchen_View_ButterApply::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    if (knife_->getOpacity() == Held) {
        if (panel_) panel_->SettingHide();
        moveKnife(touchPoint_);
        // The butter hangs 215 layout units below the finger, so the scoop happens with the finger
        // about that far above the scoop point, not on the butter itself.
        if (butterOnKnife_->getBoundingBox().containsPoint(scoopPoint_->getPosition())) scoop();
    }
    // The state is read again on purpose: if scoop has just loaded the knife, this same move
    // already goes on to spread.
    if (knife_->getOpacity() != Loaded) return;
    if (panel_) panel_->SettingHide();
    if (hint_) hint_->HideHint();
    moveKnife(touchPoint_);
    // spread must come before countCheckPoint, because the stroke brings the eraser under the
    // finger and the count tests the eraser's box at its new place.
    spread(touches.front());
    countCheckPoint();
    if (pointsCounted_ == kPoints) spreadDone();
}

void Kitchen_View_ButterApply::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!storeTouch(touches)) return;
    // Lifting the finger does not cost the butter: the knife stays loaded and keeps its place, and
    // the marks counted so far stand.
    if (knife_->getOpacity() == Loaded) {
        if (panel_) panel_->SettingShow();
        return;
    }
    if (knife_->getOpacity() != Held) return;
    if (panel_) panel_->SettingShow();
    Hide_Indication();
    spreadGate_->stop();
    // The knife still reads as Held during its 0.2 s way back and turns AtRest only at the end of
    // the sequence. Touches stay off for 0.3 s so that no move can drag it off in between.
    TouchOff();
    scheduleOnce("set_touch_on", [this](float) { set_touch_on(); }, 0.3);
    knife_->runAction(eng::Sequence::create({eng::Spawn::create({eng::MoveTo::create(0.2f, at(kKnifeRest)).get(),
                                                                 eng::RotateTo::create(0, 0).get()})
                                                 .get(),
                                             eng::FadeTo::create(0, AtRest).get()})
                          .get());
}

void Kitchen_View_ButterApply::moveKnife(eng::Vec2 finger) {
    // With a layout scale of 1, a finger at y 500 puts the knife at 380 and the butter at 285,
    // which leaves the tip visible below the hand.
    knife_->setPosition(finger - at(kKnifeBelowFinger));
    butterOnKnife_->setPosition(finger - at(kButterBelowFinger));
}

// Happens once in a scene, since no step leads from Loaded back to Held.
void Kitchen_View_ButterApply::scoop() {
    Hide_Indication();
    for (int k = 1; k <= 2; ++k) sliceArrows_[k]->setVisible(true);
    if (hint_) hint_->TwoWayHintAnimation(0, 423, 219, 898, 256, -1, 1);
    playEffect("spoon scoop in butter.mp3");
    butterOnKnife_->setVisible(true);
    butter_->setTexture("KV_Butter_Butter-Cut.png");
    knife_->setOpacity(Loaded);
    playEffect("THAT'S RIGHT .mp3");
}

void Kitchen_View_ButterApply::spread(eng::Touch* touch) {
    // The brush ends each stroke under the finger, also on a move that did not travel.
    stampsDrawn_ += canvas_->stroke(touch, -kEraserBelowFinger);
    // Erasing goes on anywhere on the canvas, but the sound and the hiding of the arrows wait
    // until the brush box touches one of the two slices.
    const eng::Rect eraserBox = eraser_->getBoundingBox();
    if (!eraserBox.intersectsRect(slices_[1]->getBoundingBox()) && !eraserBox.intersectsRect(slices_[2]->getBoundingBox()))
        return;
    // The gate cuts each spread sound when it reopens, 0.7 s after it started.
    spreadGate_->play();
    for (int k = 1; k <= 2; ++k) sliceArrows_[k]->setVisible(false);
}

void Kitchen_View_ButterApply::countCheckPoint() {
    const CoverageMarks::Rule rule{.needs = 255, .becomes = 254};
    // A mark counts while it is at 255 and then drops to 254, so rubbing the same place again adds
    // nothing. A negative result means no new mark was met, and the total stays as it was.
    if (marks_->countFirst(eraser_->getBoundingBox(), rule) >= 0) pointsCounted_ = marks_->counted();
}

void Kitchen_View_ButterApply::spreadDone() {
    spreadGate_->stop();
    if (panel_) panel_->SettingShow();
    // Eighteen marks do not cover every spot, so the plain bread still left between them is wiped
    // here and both slices end up fully buttered.
    canvas_->clearAll();
    fillProgress();
    if (particles_) particles_->ResetParticle(false, at(659, 247), 0);
    fillProgress();
    // Touches go off because the knife stays Loaded until its 0.2 s move home is over; another
    // move in that time would find all 18 marks counted and finish the scene again.
    TouchOff();
    butterOnKnife_->setVisible(false);
    knife_->runAction(eng::Sequence::create({eng::Spawn::create({eng::MoveTo::create(0.2f, at(kKnifeRest)).get(),
                                                                 eng::RotateTo::create(0, 0).get()})
                                                 .get(),
                                             eng::FadeTo::create(0, Finished).get()})
                          .get());
    // One second leaves time for the knife to get home and turn Finished, a state in which the
    // touch handlers leave it alone.
    scheduleOnce("Next_View", [this](float) { Next_View(); }, 1.0);
    if (hint_) hint_->HideHint();
}

void Kitchen_View_ButterApply::fillProgress() {
    ++fillCalls_;
    if (panel_) panel_->FillProgress();
}
