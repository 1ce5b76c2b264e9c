// The tea party's frame: the factory pair, the touch handlers' gate, the close-ups with the
// way each one is skipped while it cannot be made, the way out, and the shared small steps.
#include "game/levels/tea_party/TeaParty.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaPartySubViews.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

TeaParty::TeaParty() : LevelScene(DressupKind::None) {
    setKeyBackForm(KeyBackForm::Standard);
    setTapSound(kTapButton);
}

// The tag is set here and not in create(), so a party made by create() alone is not found by tag;
// its close-ups then reach it as their parent.
eng::RefPtr<eng::Scene> TeaParty::scene() {
    eng::RefPtr<TeaParty> layer = create();
    if (layer) layer->setTag(kLayerTag);
    return view::sceneWith(layer);
}

eng::RefPtr<TeaParty> TeaParty::create() { return view::build<TeaParty>(); }

// Entry 0 is a filler so that girls count from 1. Girl 2 gives (459, 476) passed through
// layout::point; a number outside 1..3 gives the zero vector.
eng::Vec2 TeaParty::servePoint(int n) {
    static constexpr eng::Vec2 kServe[4] = {{}, {202, 318}, {459, 476}, {905, 349}};
    return n >= 1 && n <= 3 ? layout::point(kServe[n].x, kServe[n].y) : eng::Vec2{};
}

// ---------------------------------------------------------------------------------------------
// Touches: while a close-up is open (or about to open) this layer takes nothing.

void TeaParty::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // The flag is tested before storeTouch, so a blocked touch leaves the stored touch point as it
    // was. The drops set the flag one second before a close-up appears, which keeps the table
    // still during that gap.
    if (teaPourLoad || !storeTouch(touches)) return;
    if (item_ != Item::None) return;  // one thing in the hand at a time
    // Items come before trees: a touch that picks something up does not shake a tree behind it.
    if (pick()) return;
    tapTree();
}

void TeaParty::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (teaPourLoad || !storeTouch(touches)) return;
    moveItem();
}

void TeaParty::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    // Nothing is left hanging in the hand when the flag blocks this call: the drops that set it
    // have emptied the hand first.
    if (teaPourLoad || !storeTouch(touches)) return;
    releaseItem();
}

void TeaParty::onKeyBackClicked() {
    leaveByBackKey(&LevelScreen::scene, BackGate::Tested, [] { teaPourLoad = false; });
}

// ---------------------------------------------------------------------------------------------
// Close-ups

bool TeaParty::openSubView(eng::RefPtr<eng::Layer> view, const char* name) {
    if (!view) {
        eng::log::info(std::string("TeaParty: ") + name + " is not available; its stage is skipped");
        skipped_.emplace_back(name);
        return false;
    }
    view->setPosition(0, 0);
    addChild(view.get(), kSubViewZ);
    return true;
}

// Runs one second after the jug lands. The table is put in order whether or not the close-up
// opens, so it is ready underneath when the child comes back: the jug stands at home again and the
// marks have become the cups of tea to be served.
void TeaParty::CallZoomView() {
    const bool opened = openSubView(teaparty::makeZoomView(), "TeaPartyZoomView");
    jugMark_->setVisible(false);
    // Actions are stopped before the move, since one still running would pull the jug away from
    // its home again. The jug must also be shown, because layDown ends by hiding it.
    jug_->stopAllActions();
    jug_->setPosition(layout::point(kJugHome.x, kJugHome.y));
    jug_->setVisible(true);
    jugShadow_->setVisible(true);
    if (item_ == Item::Jug) item_ = Item::None;
    for (int i = 1; i <= 3; ++i) cupMarks_[i]->setTexture("cupfilled.png");
    hintFromTo({cupMarkPlace_[1].x, cupMarkPlace_[1].y - 50}, layout::point(173, 311));
    if (opened) return;
    teaPourLoad = false;
    setTeaServed(true);
    playEffect("LET'S SERVE THE TEA TO EVERY 1.mp3");
}

// The girls' cups change to the picture that the tray cups had before the tea was poured. Without
// a close-up the next stage starts at once from here, the same call the drinking view would make.
void TeaParty::CallDrinkingView() {
    const bool opened = openSubView(teaparty::makeDrinkingView(), "Drinking_CoffieView");
    for (int n = 1; n <= 3; ++n) girlCups_[n]->setTexture("cupfull.png");
    if (opened) return;
    teaPourLoad = false;
    CallCakeView();
}

void TeaParty::CallCakeView() {
    const bool opened = openSubView(teaparty::makeCakeCuttingView(), "CakeCuttingView");
    // Cleared first and set again only by the report, so the cake does not count as cut while the
    // cutting view is open. The pieces and the whole cake swap places now, behind that view.
    cakeCut_ = false;
    for (int i = 1; i <= 3; ++i) {
        cakePieces_[i]->setVisible(true);
        saucerMarks_[i]->setOpacity(255);
    }
    wholeCake_->setVisible(false);
    const eng::Vec2 piece = cakePieces_[1]->getPosition();
    hintFromTo({piece.x, piece.y - 50}, saucerMarkPlace_[1]);
    if (opened) return;
    teaPourLoad = false;
    playEffect("SERVE THE CAKE TO EVERY 1.mp3");
    setCakeCut(true);
}

void TeaParty::CallEatingView() {
    const bool opened = openSubView(teaparty::makeCakeEatingView(), "CakeEatingView");
    for (int n = 1; n <= 3; ++n) {
        girlPlates_[n]->setTexture("RakabiWithOutCake.png");
        for (SkeletonSprite* s : {girlCups_[n].get(), girlPlates_[n].get()}) {
            s->setVisible(true);
            // 254 looks like full opacity but differs from the 255 that dropClearing gives the
            // next item in turn, so the value also tells how far the clearing has come. Raising it
            // here would lose that order.
            s->setOpacity(254);
        }
    }
    const eng::Vec2 plate = cakePlate_->getPosition();
    const eng::Vec2 spot = plateSpot_->getPosition();
    hintFromTo({plate.x, plate.y - 50}, {spot.x, spot.y - 50});
    if (opened) return;
    teaPourLoad = false;
    setEatingDone(true);
}

void TeaParty::FinalViewCall() {
    eng::RefPtr<eng::Scene> ending = teaparty::makeEndingScene();
    if (!ending) {
        // The level has nowhere further to go by itself: the child leaves through the panel.
        eng::log::info("TeaParty: TeaPartyEnding is not available; the party stays with the next level offered");
        skipped_.emplace_back("TeaPartyEnding");
        if (panel_) panel_->NextButton_Highlight();
        return;
    }
    eng::Director::get().replaceScene(ending.get());
}

// ---------------------------------------------------------------------------------------------
// Shared small steps

void TeaParty::PlayParticle(eng::Node* node) {
    if (completion_ && node) {
        completion_->setPosition(node->getPosition());
        completion_->resetSystem();
    }
    playEffect("particle 2.mp3");
    fillProgress();
    static constexpr const char* kCheers[4] = {"SUPER JOB .mp3", "THAT'S RIGHT .mp3", "GREAT WORK .mp3", "WOW .mp3"};
    eng::AudioEngine& audio = eng::Director::get().audio();
    // The previous cheer is cut off first, so that two things placed quickly do not talk over each
    // other. A draw of 7 leaves 7 % 4 = 3, which is "WOW .mp3".
    audio.stopEffect(cheerId_);
    cheerId_ = audio.playEffect(kCheers[eng::Director::get().random().next32() % 4], false);
}

// The old hint is hidden before the new one starts, so callers can simply ask for the next hint
// without ending the last. Without a hint node the call does nothing.
void TeaParty::hintFromTo(eng::Vec2 from, eng::Vec2 to) {
    if (!hint_) return;
    hint_->HideHint();
    hint_->OneWayHintAnimation(0.2f, from.x, from.y, to.x, to.y, 100000, 1);
}

void TeaParty::stopCupMark(int j) {
    // A hop cut short would leave the mark up to 150 points above its place.
    cupMarks_[j]->stopAllActions();
    cupMarks_[j]->setPosition(cupMarkPlace_[j]);
}

// Goes through world space, so the girl's place, scale and mirroring are all taken into account;
// fromGirl is the way back.
eng::Vec2 TeaParty::toGirl(int n, eng::Vec2 layerPoint) const {
    return girls_[n]->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

eng::Vec2 TeaParty::fromGirl(int n, eng::Vec2 girlPoint) const {
    return convertToNodeSpace(girls_[n]->convertToWorldSpace(girlPoint));
}

// The cup's position is in the girl's space and follows her bone, so it is converted on each call
// and not stored. A number outside 1..3 gives the zero vector, which is a real point and no error
// sign.
eng::Vec2 TeaParty::girlCupInLayer(int n) const {
    return n >= 1 && n <= 3 ? fromGirl(n, girlCups_[n]->getPosition()) : eng::Vec2{};
}

eng::Vec2 TeaParty::girlPlateInLayer(int n) const {
    return n >= 1 && n <= 3 ? fromGirl(n, girlPlates_[n]->getPosition()) : eng::Vec2{};
}
