#pragma once
// The tea close-up: the child tips the kettle over each of three cups in a side view, then in
// a top view stirs each cup's sugar in with a spoon. After the third stir the tea is served on
// the party below and the close-up leaves.
//
// Jobs by file: the build and the hand-over in TeaPartyZoomView.cpp; pouring and stirring
// touches in TeaPartyZoomViewTouches.cpp.
#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaCloseUp.h"

namespace eng {
class Layer;
class Touch;
}  // namespace eng
class HintAnimation;

class TeaPartyZoomView : public TeaCloseUp {
public:
    TeaPartyZoomView();
    [[nodiscard]] static eng::RefPtr<TeaPartyZoomView> create();
    bool init() override;

    // Shows or hides cup `cup`'s (1..3) stirring spoon and sugar; shown, the spoon goes again
    // after 1.5 s and the sugar melts away over 1.8 s.
    void isSugarvisible(bool visible, int cup);
    void secondPart();
    void completeView();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    enum class Part { Pouring, Stirring };

    // State, for the scenario checks and the tests.
    Part part() const { return part_; }
    bool kettleHeld() const { return kettleHeld_; }
    bool spoonHeld() const { return spoonHeld_; }
    int filledCups() const { return filled_; }
    int stirredCups() const { return stirred_; }
    // Whether cup i (1..3) is done in the part running now.
    bool cupDone(int i) const;

    // Pieces; cups 1..3, null otherwise.
    eng::Layer* sideView() const { return side_.get(); }
    eng::Layer* topView() const { return top_.get(); }
    eng::Sprite* kettle() const { return kettle_.get(); }
    eng::Sprite* kettleShadow() const { return kettleShadow_.get(); }
    eng::Sprite* stream() const { return stream_.get(); }
    eng::Sprite* spoutMarker() const { return spout_.get(); }
    eng::Sprite* spoon() const { return spoon_.get(); }
    eng::Sprite* spoonShadow() const { return spoonShadow_.get(); }
    eng::Sprite* sideTea(int i) const { return valid(i) ? sideCups_[i].tea.get() : nullptr; }
    eng::Sprite* sideFront(int i) const { return valid(i) ? sideCups_[i].front.get() : nullptr; }
    eng::Sprite* topTea(int i) const { return valid(i) ? topCups_[i].tea.get() : nullptr; }
    eng::Sprite* stirSpoon(int i) const { return valid(i) ? topCups_[i].stirSpoon.get() : nullptr; }
    eng::Sprite* sugar(int i, int k) const {
        return valid(i) && k >= 1 && k <= 3 ? topCups_[i].sugar[k].get() : nullptr;
    }
    HintAnimation* pourHint() const { return pourHint_.get(); }
    HintAnimation* stirHint() const { return stirHint_.get(); }
    // The round hint over cup i in the part running now.
    HintAnimation* roundHint(int i) const { return valid(i) ? roundHints_[i].get() : nullptr; }

    static constexpr eng::Vec2 kKettleHome{833, 500};
    static constexpr eng::Vec2 kSpoonHome{940, 382};
    static constexpr eng::Vec2 kMarkerPark{10000, 10000};
    static constexpr int kDoneTag = 111;
    static constexpr float kPourPause = 2.8f;

private:
    struct Cup {
        eng::RefPtr<eng::Sprite> saucer, cup, tea, front, stirSpoon;
        std::array<eng::RefPtr<eng::Sprite>, 4> sugar;
    };
    static bool valid(int i) { return i >= 1 && i <= 3; }

    // Build (TeaPartyZoomView.cpp).
    void buildTopView();
    void buildSideView();
    void newRoundHints();

    // Touches (TeaPartyZoomViewTouches.cpp).
    void pickKettle();
    void moveKettle();
    void pour(int i);
    void releaseKettle();
    void pickSpoon();
    void moveSpoon();
    void stir(int i);
    void releaseSpoon();
    void showRoundHints(Part part);
    void hideRoundHints();
    void markDone(int i);

    eng::RefPtr<eng::Layer> side_, top_;
    eng::RefPtr<eng::Sprite> kettle_, kettleShadow_, stream_, spout_, spoon_, spoonShadow_;
    std::array<Cup, 4> sideCups_, topCups_;
    // Held directly: the pouring and stirring hint layers share a tag, so a lookup by tag
    // would find the wrong one.
    eng::RefPtr<HintAnimation> pourHint_, stirHint_;
    std::array<eng::RefPtr<HintAnimation>, 4> roundHints_;

    Part part_ = Part::Pouring;
    bool kettleHeld_ = false;
    bool spoonHeld_ = false;
    int filled_ = 0;
    int stirred_ = 0;
};
