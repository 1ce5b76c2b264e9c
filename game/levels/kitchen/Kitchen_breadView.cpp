/*
 * Builds the sandwich scene and holds the operations its steps share. Each step keeps its pieces,
 * their resting places, its filled spots and its drag flag in steps_; land writes a finished drag
 * into that state and gives the voice, sparkle and progress that go with it, while bringToRest
 * lays a step's pieces out. Render_Visit paints the assembled sandwich onto the canvas for the
 * sauce step, and View_Done moves on to the lunch box.
 */
#include "game/levels/kitchen/Kitchen_breadView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/kitchen/Kitchen_View_Decorate.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/demoClass.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SoundGate.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// RandomVocal picks with a remainder of 7, so that number must change together with this list.
constexpr const char* kCheers[7] = {"WOW .mp3",
                                    "FANTASTIC .mp3",
                                    "SUPER .mp3",
                                    "THAT'S GREAT .mp3",
                                    "YOU DOING FINE WELL DONE .mp3",
                                    "SUPER JOB .mp3",
                                    "YUMMY .mp3"};

}  // namespace

Kitchen_breadView::Kitchen_breadView() : LevelScene(DressupKind::None) { setKeyBackForm(KeyBackForm::Standard); }

Kitchen_breadView::~Kitchen_breadView() = default;

eng::RefPtr<eng::Scene> Kitchen_breadView::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_breadView> Kitchen_breadView::create() { return view::build<Kitchen_breadView>(); }

bool Kitchen_breadView::init() {
    LevelSetup setup;
    setup.screenName = kScreenName;
    setup.panelZ = 100;
    setup.particlesZ = 100;
    setup.offset = ScreenOffset::Standard;
    if (!beginLevel(setup)) return false;
    TouchActiveDelay(0);
    // Comes before fitSmallScreens and finishLevel; if the pieces cannot be built, init fails and
    // neither of them runs.
    if (!buildPieces()) return false;
    fitSmallScreens();
    demoClass::VEXOPromotion_ShowHomeScreenPopup(false);
    finishLevel();
    return true;
}

void Kitchen_breadView::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Tested); }

// Pepper has two spots kept in peppered_, the other steps four in steps_. An index outside the
// range simply counts as not filled, so filled(Pepper, 2) is false.
bool Kitchen_breadView::filled(Step s, int k) const {
    if (s == Pepper) return (k == 0 || k == 1) && peppered_[k];
    return k >= 0 && k < 4 && steps_[s].filled[k];
}

// Returns null for an index the step does not have, which is why land and Render_Visit test the
// result.
eng::Sprite* Kitchen_breadView::piece(Step s, int i) const {
    const auto& pieces = steps_[s].pieces;
    return i >= 0 && i < static_cast<int>(pieces.size()) ? pieces[i].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Operations

void Kitchen_breadView::RandomVocal() { playVoice(kCheers[eng::Director::get().random().next32() % 7]); }

void Kitchen_breadView::playVoice(const char* file) { playEffect(file); }

void Kitchen_breadView::Render_Visit() {
    // The canvas shows the finished sandwich over the sauce pictures; the squeeze erases it.
    std::vector<eng::Node*> drawn{slices_[0].get(), slices_[1].get(), butter_[0].get(), butter_[1].get()};
    for (int i : {0, 1}) drawn.push_back(piece(Lettuce, i));
    for (Step s : {Tomato, Onion})
        for (int i : {2, 3, 0, 1}) drawn.push_back(piece(s, i));
    drawn.push_back(garnish_[1].get());
    drawn.push_back(garnish_[0].get());
    canvas_->begin();
    for (eng::Node* n : drawn)
        if (n) canvas_->visit(n);
    canvas_->end();
    ++canvasDrawings_;
    // After a second's wait the bottle appears at its rest in one jump, since the move takes no
    // time.
    bottle_->runAction(eng::Sequence::create({eng::DelayTime::create(1).get(),
                                              eng::MoveTo::create(0, layout::point(kBottleRest.x, kBottleRest.y)).get()})
                           .get());
    handHint(792, 136, 392, 308);
}

void Kitchen_breadView::particle_reset() {
    if (pepperParticles_) pepperParticles_->resetSystem();
}

void Kitchen_breadView::Particle_stop() {
    if (pepperParticles_) pepperParticles_->stopSystem();
}

void Kitchen_breadView::soce_Sound_call() {
    if (sauceSound_) sauceSound_->reopen();
}

void Kitchen_breadView::View_Done() {
    eng::RefPtr<eng::Scene> next = Kitchen_View_Decorate::scene();
    if (!next) {
        eng::log::error("Kitchen_breadView: the lunch-box scene could not be built; staying");
        return;
    }
    eng::Director::get().replaceScene(next.get());
}

// ---------------------------------------------------------------------------------------------
// Landings and hints

void Kitchen_breadView::handHint(float fromX, float fromY, float toX, float toY) {
    // Both ends are given in design coordinates and converted here, so callers must not pass
    // points that are already scaled.
    if (hint_)
        hint_->OneWayHintAnimation(1, layout::x(fromX), layout::y(fromY), layout::x(toX), layout::y(toY), 1000000, 1);
}

void Kitchen_breadView::hideArrows(int count) {
    // Hides from the first arrow on, so a count of 2 hides arrows 0 and 1. Counts above 4 are cut
    // to the four arrows there are.
    for (int i = 0; i < count && i < 4; ++i)
        if (arrows_[i]) arrows_[i]->HideRoundHint();
}

// pieceIndex says which piece was dragged and target which spot it fills; the two need not be
// equal.
void Kitchen_breadView::land(Step s, int pieceIndex, int target, const Landing& row, int arrowsToHide) {
    StepState& step = steps_[s];
    eng::Sprite* p = piece(s, pieceIndex);
    if (!p) return;
    if (row.settingShow) settingShow();
    hideArrows(arrowsToHide);
    // A null voice asks for a random cheer, an empty one for silence, and anything else is played
    // as a file name.
    if (!row.voice) RandomVocal();
    else if (*row.voice) playVoice(row.voice);
    step.filled[target] = true;
    // The lift that ends this drag is lost while touches are off: the drag ends here.
    step.dragging = false;
    // Stopping comes first, or a move still running could carry the piece away from its spot. The
    // jump has no distance, so the piece hops 50 up and lands exactly where it was set.
    p->stopAllActions();
    p->setPosition(layout::point(row.at.x, row.at.y));
    p->runAction(eng::JumpBy::create(0.5f, {0, 0}, 50, 1).get());
    p->setTag(kPlacedTag);
    // Tomato and onion pieces go to depth 1 once placed; the other steps' pieces keep the depth
    // they had.
    if (s == Tomato || s == Onion) reorderChild(p, 1);
    fillProgress();
    if (particles_) particles_->ResetParticle(false, p->getPosition(), 0);
    p->setOpacity(kPlaced);
    TouchActiveDelay(1);
}

void Kitchen_breadView::bringToRest(Step s) {
    StepState& step = steps_[s];
    // Moves every piece of the step, placed ones included, and needs a rest entry for each of
    // them.
    for (size_t i = 0; i < step.pieces.size(); ++i)
        step.pieces[i]->setPosition(layout::point(step.rest[i].x, step.rest[i].y));
}
