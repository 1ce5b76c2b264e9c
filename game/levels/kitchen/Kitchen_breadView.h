#pragma once
// The Kitchen's fifth scene: the child builds two sandwiches on two buttered slices, in seven
// steps that always come in this order: a lettuce leaf on each slice, four tomato slices, four
// onion rings, pepper shaken over each slice, sauce squeezed over both (painted through an
// erase canvas), a cheese slice on each and a top slice on each. Then the lunch-box scene.
//
// Every piece is dragged from a rest point on the right onto a free target. A draggable
// piece's tag is its state: its number (1-based within its kind) while held, 0 at rest, 100
// once placed; a placed piece also stands at opacity 244 instead of 255.
//
// The build lives in Kitchen_breadViewBuild.cpp, the touches and the steps' drops in
// Kitchen_breadViewTouches.cpp, the pepper and the sauce in Kitchen_breadViewSauce.cpp; this
// file's .cpp holds the factory, the landings and the timed operations.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class CoverageMarks;
class EraseCanvas;
class HintAnimation;
class SoundGate;

class Kitchen_breadView : public LevelScene {
public:
    Kitchen_breadView();
    ~Kitchen_breadView() override;
    [[nodiscard]] static eng::RefPtr<eng::Scene> scene();
    [[nodiscard]] static eng::RefPtr<Kitchen_breadView> create();
    bool init() override;

    // The seven steps, in the order of play.
    enum Step { Lettuce = 0, Tomato, Onion, Pepper, Sauce, Cheese, TopSlice, kSteps };

    void RandomVocal();
    void Render_Visit();
    void particle_reset();
    void Particle_stop();
    void soce_Sound_call();
    void View_Done();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // State, for the scenario checks and the tests.
    bool dragging(Step s) const { return steps_[s].dragging; }
    bool finished(Step s) const { return steps_[s].finished; }
    // Whether target k (0-based: slices 0 and 1, spots 0 to 3) holds the step's piece; for the
    // pepper, whether slice k is peppered.
    bool filled(Step s, int k) const;
    bool sauceFinished() const { return sauceFinished_; }
    // The pieces of a draggable kind, 0-based (lettuce, tomatoes, onions, cheese, top slices).
    eng::Sprite* piece(Step s, int i) const;
    int pieceCount(Step s) const { return static_cast<int>(steps_[s].pieces.size()); }
    eng::Sprite* shaker() const { return shaker_.get(); }
    eng::Sprite* bottle() const { return bottle_.get(); }
    eng::Sprite* slice(int k) const { return k == 0 || k == 1 ? slices_[k].get() : nullptr; }
    eng::Sprite* garnish(int k) const { return k == 0 || k == 1 ? garnish_[k].get() : nullptr; }
    eng::Sprite* saucePicture(int k) const { return k == 0 || k == 1 ? saucePictures_[k].get() : nullptr; }
    eng::Sprite* sliceMarker(int k) const { return k == 0 || k == 1 ? sliceMarkers_[k].get() : nullptr; }
    eng::Sprite* spotMarker(int k) const { return k >= 0 && k < 4 ? spotMarkers_[k].get() : nullptr; }
    eng::Sprite* eraser() const { return eraser_.get(); }
    EraseCanvas* canvas() const { return canvas_.get(); }
    CoverageMarks* sauceMarkers() const { return sauceMarks_.get(); }
    SoundGate* sauceSound() const { return sauceSound_.get(); }
    eng::ParticleSystem* pepperParticles() const { return pepperParticles_.get(); }
    HintAnimation* hint() const { return hint_.get(); }
    // Arrow hints A to D as 0 to 3.
    HintAnimation* arrow(int i) const { return i >= 0 && i < 4 ? arrows_[i].get() : nullptr; }
    // How often the sandwich was drawn into the canvas.
    int canvasDrawings() const { return canvasDrawings_; }

    static constexpr int kAtRestTag = 0;
    static constexpr int kPlacedTag = 100;
    static constexpr uint8_t kFree = 255;
    static constexpr uint8_t kPlaced = 244;
    static constexpr int kSauceMarks = 21;
    static constexpr eng::Vec2 kPark{10000, 10000};
    static constexpr eng::Vec2 kShakerRest{739, 120};
    static constexpr eng::Vec2 kBottleRest{805, 181};
    static constexpr char kScreenName[] = "kicthenbreadview";

private:
    struct StepState {
        std::vector<eng::RefPtr<eng::Sprite>> pieces;
        std::vector<eng::Vec2> rest;  // design points, by piece
        std::array<bool, 4> filled{};
        bool dragging = false;
        bool finished = false;
    };
    // One row of the landing table.
    struct Landing {
        eng::Vec2 at;       // design point
        const char* voice;  // nullptr: RandomVocal; "": none
        bool settingShow;
    };

    // Build (Kitchen_breadViewBuild.cpp).
    bool buildPieces();
    void buildSandwich();
    void buildToppings();
    void buildSauce();
    void buildMarkers();
    void fitSmallScreens();

    // Touches (Kitchen_breadViewTouches.cpp).
    bool pickUp(Step s, eng::Vec2 finger);
    void showArrowsFor(Step s);
    void moveSliceKind(Step s, eng::Vec2 offset, eng::Vec2 exchangeAt, bool exchange);
    void moveSpotKind(Step s);
    void releasePiece(Step s, int arrowsToHide);
    eng::Sprite* held(Step s) const;
    void afterLettuce();
    void afterTomato();
    void afterOnion();
    void afterCheese();
    void afterTopSlice();

    // Pepper and sauce (Kitchen_breadViewSauce.cpp).
    void movePepper(eng::Vec2 finger);
    void pepperSlice(int k);
    void afterPepper();
    void moveSauce(eng::Touch* touch);
    void afterSauce();
    void releaseSauce();

    // Landings and hints (Kitchen_breadView.cpp).
    void land(Step s, int pieceIndex, int target, const Landing& row, int arrowsToHide);
    void hideArrows(int count);
    void handHint(float fromX, float fromY, float toX, float toY);
    void bringToRest(Step s);
    void playVoice(const char* file);

    std::array<StepState, kSteps> steps_{};
    std::array<bool, 2> peppered_{};
    bool sauceFinished_ = false;
    int canvasDrawings_ = 0;

    eng::RefPtr<HintAnimation> hint_;
    std::array<eng::RefPtr<HintAnimation>, 4> arrows_;
    std::array<eng::RefPtr<eng::Sprite>, 2> slices_{}, butter_{}, garnish_{}, saucePictures_{}, sliceMarkers_{},
        pepperTargets_{};
    std::array<eng::RefPtr<eng::Sprite>, 4> spotMarkers_{};
    eng::RefPtr<eng::Sprite> shaker_, bottle_, eraser_;
    eng::RefPtr<eng::ParticleSystem> pepperParticles_;
    eng::RefPtr<EraseCanvas> canvas_;
    eng::RefPtr<CoverageMarks> sauceMarks_;
    eng::RefPtr<SoundGate> sauceSound_;
};
