/*
 * Translates SDL mouse and touch-screen events into calls on the mapper, with the window fit
 * turning window positions into view points. It keeps no state: whether a button or finger is held
 * is the mapper's knowledge. Only presses are checked for lying inside the picture; moves and
 * lifts are passed on from anywhere, so a gesture can still end over a bar.
 */
#include "host/desktop/PointerRouting.h"

#include "host/desktop/PointerMapper.h"
#include "host/desktop/WindowFit.h"

namespace pwhost {

namespace {

PointerMapper::Button buttonOf(uint8_t b) {
    if (b == SDL_BUTTON_LEFT) return PointerMapper::Button::Left;
    if (b == SDL_BUTTON_RIGHT) return PointerMapper::Button::Right;
    return PointerMapper::Button::Other;
}

// Finger positions are fractions of the window.
WindowFit::Mapped ofFinger(const SDL_TouchFingerEvent& f, const WindowFit& fit) {
    // In a window 1024 wide, x = 0.5 becomes 512.
    return fit.toView({f.x * fit.window().width, f.y * fit.window().height});
}

}  // namespace

bool routePointer(const SDL_Event& e, const WindowFit& fit, PointerMapper& mapper) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const WindowFit::Mapped m = fit.toView({float(e.button.x), float(e.button.y)});
        // Ctrl is read from the keyboard state at the time of routing, and either Ctrl key counts.
        if (m.inside) mapper.mouseDown(buttonOf(e.button.button), m.view, (SDL_GetModState() & KMOD_CTRL) != 0);
        else mapper.mouseMove(m.view);
        return true;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID)
            mapper.mouseUp(buttonOf(e.button.button), fit.toView({float(e.button.x), float(e.button.y)}).view);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) mapper.mouseMove(fit.toView({float(e.motion.x), float(e.motion.y)}).view);
        return true;
    case SDL_FINGERDOWN:
        // A finger that lands on a bar is unknown to the mapper, so its later motion and lift do
        // nothing.
        if (const WindowFit::Mapped m = ofFinger(e.tfinger, fit); m.inside) mapper.fingerDown(e.tfinger.fingerId, m.view);
        return true;
    case SDL_FINGERMOTION: mapper.fingerMove(e.tfinger.fingerId, ofFinger(e.tfinger, fit).view); return true;
    case SDL_FINGERUP: mapper.fingerUp(e.tfinger.fingerId, ofFinger(e.tfinger, fit).view); return true;
    default: return false;
    }
}

}  // namespace pwhost
