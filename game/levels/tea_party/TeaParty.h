#pragma once
// The tea party: three girls on a carpet in the garden, a tray of saucers and cups, a jug and
// a cake. The child lays the table, the tea is poured and served, the girls drink, the cake is
// cut, laid and served, the girls eat, and the table is cleared.
//
// Jobs by file: the build in TeaPartyBuild.cpp; the sun, clouds, girls' animations and trees
// in TeaPartyAmbient.cpp; picking items up in TeaPartyPicks.cpp; moving and dropping them in
// TeaPartyDrops.cpp; releasing them away from a target in TeaPartyReleases.cpp; the close-ups
// and the way out in TeaParty.cpp.
//
// Close-ups. CallZoomView, CallDrinkingView, CallCakeView and CallEatingView each ask their
// maker in TeaPartySubViews.h for the close-up layer and add it on top of this layer (z 5000,
// at the origin). A close-up finds this layer as the child with tag kLayerTag of the running
// scene (or as its own parent) and, when its activity is over, reports in three steps: it
// clears teaPourLoad; it tells this layer what it finished (the tea close-up
// setTeaServed(), the drinking view CallCakeView(), the cutting view setCakeCut(), the eating
// view setEatingDone()); it removes itself from its parent. A close-up whose maker gives
// nothing is skipped: a log line, the same report made at once, and the party goes on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class Layer;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class HintAnimation;
class SkeletonNode;
class SkeletonSprite;

class TeaParty : public LevelScene {
public:
    TeaParty();
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<TeaParty> create();
    bool init() override;

    // Close-ups and the way out.
    void CallZoomView();
    void CallDrinkingView();
    void CallCakeView();
    void CallEatingView();
    void FinalViewCall();

    // What the close-ups report.
    void setTeaServed(bool on) { teaServed_ = on; }
    void setCakeCut(bool on) { cakeCut_ = on; }
    void setEatingDone(bool on) { eatingDone_ = on; }

    // Sparkle, sound, a star and a cheer for a thing put in its place.
    void PlayParticle(eng::Node* node);

    // Ambient animations.
    void SunAnimation();
    void CloudAction(eng::Node* cloud);
    void Random_Animation();
    float getAnimationDuration(const std::string& name) const;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // What can be in the hand.
    enum class Item { None, TraySaucer, TrayCup, Jug, TeaCup, CakePiece, CakeSaucer, Clearing };

    // State, for the close-ups, the scenario checks and the tests.
    int topSaucer() const { return topSaucer_; }
    Item itemInHand() const { return item_; }
    int itemIndex() const { return itemIndex_; }
    bool cupsEnabled() const { return cupsEnabled_; }
    bool jugEnabled() const { return jugEnabled_; }
    bool jugPlaced() const { return jugPlaced_; }
    bool teaServed() const { return teaServed_; }
    bool cakeCut() const { return cakeCut_; }
    bool slicesAllLaid() const { return slicesAllLaid_; }
    bool eatingDone() const { return eatingDone_; }
    bool finalCalled() const { return finalCalled_; }
    // Close-ups skipped because they could not be made, in the order they were asked for.
    const std::vector<std::string>& skippedViews() const { return skipped_; }

    // Pieces; indices 1..3, null otherwise.
    SkeletonNode* girl(int n) const { return at(girls_, n); }
    SkeletonSprite* girlCup(int n) const { return at(girlCups_, n); }
    SkeletonSprite* girlPlate(int n) const { return at(girlPlates_, n); }
    eng::Sprite* saucerMark(int i) const { return at(saucerMarks_, i); }
    eng::Sprite* slice(int i) const { return at(slices_, i); }
    eng::Sprite* cupMark(int i) const { return at(cupMarks_, i); }
    eng::Sprite* traySaucer(int i) const { return at(traySaucers_, i); }
    eng::Sprite* trayCup(int i) const { return at(trayCups_, i); }
    eng::Sprite* cakePiece(int i) const { return at(cakePieces_, i); }
    eng::Sprite* saucerSpot(int i) const { return at(saucerSpots_, i); }
    eng::Sprite* cupSpot(int i) const { return at(cupSpots_, i); }
    eng::Sprite* plateSpot() const { return plateSpot_.get(); }
    eng::Sprite* jug() const { return jug_.get(); }
    eng::Sprite* jugShadow() const { return jugShadow_.get(); }
    eng::Sprite* jugMark() const { return jugMark_.get(); }
    eng::Sprite* cakePlate() const { return cakePlate_.get(); }
    eng::Sprite* wholeCake() const { return wholeCake_.get(); }
    eng::Sprite* leftTree() const { return trees_[0].get(); }
    eng::Sprite* rightTree() const { return trees_[1].get(); }
    eng::Sprite* cloud(int i) const { return at(clouds_, i); }
    SkeletonNode* sun() const { return sun_.get(); }
    HintAnimation* hint() const { return hint_.get(); }
    eng::ParticleSystem* completionParticle() const { return completion_.get(); }
    // Where cup mark i, saucer mark i stand (their places at the end of the build).
    eng::Vec2 cupMarkPlace(int i) const { return cupMarkPlace_[i]; }
    eng::Vec2 saucerMarkPlace(int i) const { return saucerMarkPlace_[i]; }
    // Girl n's cup or plate sprite, in this layer's space.
    eng::Vec2 girlCupInLayer(int n) const;
    eng::Vec2 girlPlateInLayer(int n) const;
    static eng::Vec2 servePoint(int n);

    static constexpr int kLayerTag = 121314;
    static constexpr int kHintTag = 1111;
    static constexpr int kSubViewZ = 5000;
    static constexpr int kHandZ = 50;
    static constexpr eng::Vec2 kJugHome{608, 449};
    static constexpr eng::Vec2 kTrayHint{122, 70};

private:
    template <class T, size_t N>
    static T* at(const std::array<eng::RefPtr<T>, N>& a, int i) {
        return i >= 1 && i < static_cast<int>(N) ? a[static_cast<size_t>(i)].get() : nullptr;
    }

    // Build (TeaPartyBuild.cpp).
    bool buildBackdrop();
    bool buildTable();
    bool buildGirls();
    void buildMarksAndTray();
    eng::RefPtr<eng::Sprite> picture(const std::string& file, double x, double y, int z = 0);
    eng::RefPtr<eng::Sprite> hiddenSpot(const std::string& file, double x, double y);

    // Trees (TeaPartyAmbient.cpp).
    bool tapTree();

    // Picks (TeaPartyPicks.cpp).
    bool pick();
    bool pickClearing();
    bool pickTableItem();
    void startPick(eng::Sprite* sprite, Item kind, int index, bool storeZ);
    void bump(eng::Sprite* sprite, float up, float down);

    // Drops (TeaPartyDrops.cpp).
    void moveItem();
    void dropTraySaucer();
    void dropTrayCup();
    void dropJug();
    void dropTeaCup();
    void dropCakePiece();
    void dropCakeSaucer();
    void dropClearing();
    void layDown(eng::Sprite* sprite, eng::Vec2 on);
    void fill(eng::Sprite* mark);
    void leaveHand();

    // Releases (TeaPartyReleases.cpp).
    void releaseItem();
    void goHome(eng::Sprite* sprite, bool eased, int z);

    // Hints after each step.
    void hintFromTo(eng::Vec2 from, eng::Vec2 to);
    void hintNextSaucer();
    void hintNextCup();
    void hintNextTeaCup();
    void hintNextPiece(bool fromHome);
    void hintNextCakeSaucer();
    // Clearing item k (1..7): the sprite that carries it, the girl's sprite it stands for,
    // its tray spot.
    eng::Sprite* clearingCarrier(int k) const;
    SkeletonSprite* clearingGirlSprite(int k) const;
    eng::Sprite* clearingSpot(int k) const;
    eng::Vec2 clearingPlaceInLayer(int k) const;

    // Close-up plumbing (TeaParty.cpp).
    bool openSubView(eng::RefPtr<eng::Layer> view, const char* name);
    void stopCupMark(int j);
    eng::Vec2 toGirl(int n, eng::Vec2 layerPoint) const;
    eng::Vec2 fromGirl(int n, eng::Vec2 girlPoint) const;

    // Pieces.
    eng::RefPtr<SkeletonNode> sun_;
    std::array<eng::RefPtr<eng::Sprite>, 4> clouds_{};
    std::array<eng::RefPtr<eng::Sprite>, 2> trees_{};
    std::array<eng::RefPtr<eng::ParticleSystem>, 2> leaves_;
    eng::RefPtr<eng::Sprite> jug_, jugShadow_, cakePlate_, wholeCake_, jugMark_, plateSpot_;
    std::array<eng::RefPtr<SkeletonNode>, 4> girls_;
    std::array<eng::RefPtr<SkeletonSprite>, 4> girlCups_, girlPlates_;
    std::array<eng::RefPtr<eng::Sprite>, 4> saucerMarks_{}, slices_{}, cupMarks_{};
    std::array<eng::RefPtr<eng::Sprite>, 4> traySaucers_{}, trayCups_{}, cakePieces_{};
    std::array<eng::RefPtr<eng::Sprite>, 4> saucerSpots_{}, cupSpots_{};
    eng::RefPtr<eng::ParticleSystem> completion_;
    eng::RefPtr<HintAnimation> hint_;

    // Places taken at the end of the build.
    std::array<eng::Vec2, 4> saucerHome_{}, cupHome_{}, pieceHome_{}, saucerMarkPlace_{}, cupMarkPlace_{};
    std::array<eng::Vec2, 2> treePlace_{};

    // The item in the hand.
    Item item_ = Item::None;
    int itemIndex_ = 0;
    eng::Vec2 offset_, home_;
    int oldZ_ = 0;

    // Stages.
    int topSaucer_ = 2;
    bool cupsEnabled_ = false;
    bool jugEnabled_ = false;
    bool jugPlaced_ = false;
    bool teaServed_ = false;
    bool cakeCut_ = false;
    bool slicesAllLaid_ = false;
    bool eatingDone_ = false;
    bool finalCalled_ = false;
    uint32_t cheerId_ = 0;
    std::vector<std::string> skipped_;
};
