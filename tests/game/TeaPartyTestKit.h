#pragma once
// The tea party on the harness: builds the scene over the title screen and carries the table
// things the way a child does (finger down on a thing, a move onto where it goes, up).
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/CakeCuttingView.h"
#include "game/levels/tea_party/CakeEatingView.h"
#include "game/levels/tea_party/Drinking_CoffieView.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/menus/Reward_screen.h"
#include "game/menus/SettingPanel.h"
#include "game/levels/tea_party/TeaPartyZoomView.h"
#include "game/shell/Globals.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"
#include "tests/game/ShellTestKit.h"

namespace teatest {

struct PartyFixture : ::testing::Test {
    eng::Harness h{shelltest::options()};
    TeaParty* v = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        build();
    }

    void build() {
        eng::RefPtr<eng::Scene> scene = TeaParty::scene();
        ASSERT_TRUE(scene) << "the tea party did not build (assets missing?)";
        eng::Director::get().replaceScene(scene.get());
        h.frame();
        h.frame();
        v = dynamic_cast<TeaParty*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
        h.audio()->clear();
    }

    size_t played(const std::string& file) const { return shelltest::timesPlayed(h, file); }

    void down(eng::Vec2 p) {
        h.down(p);
        h.frame();
    }
    void moveTo(eng::Vec2 p) {
        h.move(p);
        h.frame();
    }
    void up(eng::Vec2 p) {
        h.up(p);
        h.frame();
    }
    // Down on `from`, one move onto `to` (a longer path could pass over another place the
    // thing fits), up there.
    void carry(eng::Vec2 from, eng::Vec2 to) {
        down(from);
        moveTo(to);
        up(to);
    }

    // Stage 1: the top saucer each time, onto marks 3, 1, 2 (or the order given).
    void laySaucers(std::initializer_list<int> marks = {3, 1, 2}) {
        for (int j : marks) {
            const int top = v->topSaucer() + 1;
            carry(v->traySaucer(top)->getPosition(), v->saucerMark(j)->getPosition());
        }
        h.advance(1);
    }
    // Stage 2: tray cup i onto cup mark i.
    void layCups() {
        for (int i = 1; i <= 3; ++i) carry(v->trayCup(i)->getPosition(), v->cupMarkPlace(i));
        h.advance(1);
    }
    // The close-up of kind T lying open on the party, or null.
    template <class T>
    T* closeUp() const {
        for (const auto& child : v->getChildren())
            if (auto* c = dynamic_cast<T*>(child.get())) return c;
        return nullptr;
    }
    static eng::Vec2 centre(eng::Node* n) {
        const eng::Rect box = n->getBoundingBox();
        return {box.midX(), box.midY()};
    }

    // The tea close-up played through: the kettle over each cup with its spout marker (250 left
    // of and 90 below the finger) on the tea, then the spoon's corner on each tea.
    void pourCup(TeaPartyZoomView* z, int i) {
        const eng::Vec2 tea = centre(z->sideTea(i));
        down(centre(z->kettle()));
        moveTo({tea.x + 250, tea.y + 90});
        up({tea.x + 250, tea.y + 90});
    }
    void stirCup(TeaPartyZoomView* z, int i) {
        down(centre(z->spoon()));
        moveTo(centre(z->topTea(i)));
        up(centre(z->topTea(i)));
    }
    void playZoom() {
        TeaPartyZoomView* z = closeUp<TeaPartyZoomView>();
        ASSERT_NE(z, nullptr) << "the tea close-up is not open";
        for (int i = 1; i <= 3; ++i) {
            pourCup(z, i);
            h.advance(3);
        }
        h.advance(0.5);
        ASSERT_EQ(z->part(), TeaPartyZoomView::Part::Stirring);
        for (int i = 1; i <= 3; ++i) {
            stirCup(z, i);
            h.advance(2.2);
        }
        h.advance(1);
        ASSERT_EQ(closeUp<TeaPartyZoomView>(), nullptr) << "the tea close-up did not leave";
    }
    // Stage 3 with its close-up played through.
    void placeJug() {
        carry(v->jug()->getPosition(), v->jugMark()->getPosition());
        h.advance(1.2);
        playZoom();
    }
    // The drinking close-up played through: once the cups have slid in, a tap on each.
    void tap(eng::Vec2 p) {
        down(p);
        up(p);
    }
    void playDrinking() {
        Drinking_CoffieView* d = closeUp<Drinking_CoffieView>();
        ASSERT_NE(d, nullptr) << "the drinking close-up is not open";
        h.advance(3.1);
        tap(centre(d->cup(0)));
        tap(centre(d->cup(1)));
        h.advance(6.2);
        ASSERT_EQ(closeUp<Drinking_CoffieView>(), nullptr) << "the drinking close-up did not leave";
    }
    // The cake cutting played through: the knife's tip (180 left of the finger, then for the
    // second cut 50 left and 170 above) over each checkpoint of a line in turn.
    static eng::Vec2 fingerFor(CakeCuttingView* c, int checkpoint) {
        const eng::Vec2 p = c->checkpoint(checkpoint)->getPosition();
        return checkpoint <= 5 ? eng::Vec2{p.x + 180, p.y} : eng::Vec2{p.x + 50, p.y - 170};
    }
    void cutAlong(CakeCuttingView* c, int from, int to) {
        down(centre(c->knife()));
        for (int i = from; i <= to; ++i) moveTo(fingerFor(c, i));
        up(fingerFor(c, to));
    }
    void playCutting() {
        CakeCuttingView* c = closeUp<CakeCuttingView>();
        ASSERT_NE(c, nullptr) << "the cake cutting is not open";
        h.advance(3.1);  // the knife has come in
        cutAlong(c, 1, 5);
        h.advance(1.1);
        cutAlong(c, 6, 10);
        h.advance(4.2);
        ASSERT_EQ(closeUp<CakeCuttingView>(), nullptr) << "the cake cutting did not leave";
    }
    // Stage 4: tea cup i to girl i, and the drinking and cutting close-ups played through.
    void serveTea() {
        for (int i = 1; i <= 3; ++i) carry(v->cupMarkPlace(i), v->girlCupInLayer(i));
        h.advance(1.2);
        playDrinking();
        playCutting();
    }
    // Stage 5: piece i onto saucer mark i.
    void laySlices() {
        for (int i = 1; i <= 3; ++i) carry(v->cakePiece(i)->getPosition(), v->saucerMarkPlace(i));
        h.advance(1);
    }
    // Stage 6: cake saucer i to girl i.
    // The eating close-up: the spoon's tip works 100 left of and 100 below the finger.
    static eng::Vec2 fingerOver(eng::Sprite* target) {
        const eng::Vec2 c = centre(target);
        return {c.x + 100, c.y + 100};
    }
    void feedBite(CakeEatingView* e) {
        down(centre(e->spoon()));
        moveTo(fingerOver(e->cakeArea()));
        moveTo(fingerOver(e->mouth()));
        up(fingerOver(e->mouth()));
    }
    void playEating() {
        CakeEatingView* e = closeUp<CakeEatingView>();
        ASSERT_NE(e, nullptr) << "the eating close-up is not open";
        h.advance(3.1);  // the spoon has come in
        for (int n = 1; n <= CakeEatingView::kBites; ++n) {
            closeReward();
            feedBite(e);
            h.advance(2.1);
        }
        h.advance(1);
        ASSERT_EQ(closeUp<CakeEatingView>(), nullptr) << "the eating close-up did not leave";
    }
    // Stage 6: cake saucer i to girl i, and the eating close-up played through.
    void serveCake() {
        for (int i = 1; i <= 3; ++i) carry(v->saucerMarkPlace(i), v->girlPlateInLayer(i));
        h.advance(1.2);
        playEating();
    }
    void upToClearing() {
        laySaucers();
        layCups();
        placeJug();
        serveTea();
        laySlices();
        serveCake();
    }
    // Clearing item k: where it is picked up and its tray spot.
    eng::Vec2 clearingAt(int k) const {
        if (k == 1) return v->cakePlate()->getPosition();
        return k <= 4 ? v->girlPlateInLayer(k - 1) : v->girlCupInLayer(k - 4);
    }
    eng::Sprite* clearingSpot(int k) const {
        if (k == 1) return v->plateSpot();
        return k <= 4 ? v->saucerSpot(k - 1) : v->cupSpot(k - 4);
    }
    // The star bar fills up during the level: the sticker popup that covers the party is
    // closed with its button, as a child would.
    void closeReward() {
        for (const auto& child : v->panel()->getChildren())
            if (dynamic_cast<Reward_screen*>(child.get())) {
                tap(Reward_screen::kClosePlace);
                h.advance(1);
                return;
            }
    }
    void clearItem(int k) {
        closeReward();
        carry(clearingAt(k), clearingSpot(k)->getPosition());
        h.advance(0.7);
    }
};

}  // namespace teatest
