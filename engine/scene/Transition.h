#pragma once
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace eng {

// A timed change from the running scene to another. Both scenes run (timers and actions go
// on) for the whole length; no touch or back key reaches either. The running scene while it
// lasts is the transition itself.
//
// Both kinds pass through black at half time, the old scene before it, the new one after.
// A plain fade darkens the whole screen evenly. A round fade closes a round opening on the
// screen's centre (black all around it) and opens it again on the new scene.
class Transition : public Scene {
public:
    enum class Kind { RoundFade, Fade };
    [[nodiscard]] static RefPtr<Transition> create(Kind kind, float seconds, RefPtr<Scene> incoming);
    [[nodiscard]] static RefPtr<Transition> roundFade(float seconds, RefPtr<Scene> incoming) { return create(Kind::RoundFade, seconds, incoming); }
    [[nodiscard]] static RefPtr<Transition> fade(float seconds, RefPtr<Scene> incoming) { return create(Kind::Fade, seconds, incoming); }

    Kind kind() const { return kind_; }
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    double progress() const { return duration_ > 0 ? elapsed_ / duration_ : 1.0; }

    // Director use: start with the scene that was running, advance, finish.
    void begin(Scene* outgoing);
    // Returns true once the transition has run its length.
    bool advance(float dt);
    void draw(DrawList& out, const AffineTransform& toTarget) override;
    void onEnter() override;

private:
    // `dark` runs 0 (scene in full) .. 1 (black), rising to half time and falling after it.
    // The veil is one picture of the window's size drawn unscaled: a small picture stretched
    // over the screen would be filtered into a soft, lighter rim at the screen's edges.
    void paintVeil(int width, int height, double radius);


    Kind kind_ = Kind::RoundFade;
    double duration_ = 1;
    double elapsed_ = 0;
    RefPtr<Scene> in_, out_;
    RefPtr<Texture> veil_;
    double veilRadius_ = -1;  // the opening the veil's pixels show; < 0 while none is painted
};

}  // namespace eng
