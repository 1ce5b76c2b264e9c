#pragma once
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace eng {

// A timed change from the running scene to another. Both scenes run (timers and actions go
// on) for the whole length; no touch or back key reaches either. The running scene while it
// lasts is the transition itself.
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
    Kind kind_ = Kind::RoundFade;
    double duration_ = 1;
    double elapsed_ = 0;
    RefPtr<Scene> in_, out_;
    RefPtr<Texture> veil_;
};

}  // namespace eng
