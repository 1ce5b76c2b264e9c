#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace eng {

RefPtr<Transition> Transition::create(Kind kind, float seconds, RefPtr<Scene> incoming) {
    if (!incoming) return nullptr;
    auto t = make<Transition>();
    t->kind_ = kind;
    t->duration_ = std::max(0.0f, seconds);
    t->in_ = incoming;
    return t;
}

void Transition::begin(Scene* outgoing) { out_ = outgoing; }

void Transition::onEnter() {
    Node::onEnter();
    in_->onEnter();
}

bool Transition::advance(float dt) {
    elapsed_ += dt;
    return elapsed_ + 1e-6 >= duration_;
}

void Transition::draw(DrawList& out, const AffineTransform& toTarget) {
    // First half: the old scene darkens; second half: the new one comes out of the dark.
    // The look is drawn by the renderer from progress(); the scenes draw as they are.
    double p = progress();
    Scene* shown = p < 0.5 ? out_.get() : in_.get();
    if (shown) shown->visit(out, toTarget);
    double dark = p < 0.5 ? p * 2 : (1 - p) * 2;
    if (dark <= 0) return;
    if (!veil_) {
        Image img;
        img.width = img.height = 1;
        img.pixels = {0xFF000000u};
        veil_ = make<Texture>("transition-veil", std::move(img));
    }
    Size win = getContentSize();
    DrawQuad q;
    q.texture = veil_.get();
    q.rect = Rect(0, 0, 1, 1);
    q.transform = toTarget * AffineTransform::scaling(win.width, win.height);
    q.opacity = static_cast<uint8_t>(std::clamp(dark, 0.0, 1.0) * 255);
    out.addQuad(q);
}

}  // namespace eng
