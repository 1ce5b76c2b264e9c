/*
 * Turns one SDL event into one action for the desktop loop, with the help of two flags the caller
 * keeps between calls. Window events move the background flag, and key presses and releases share
 * a helper that also flips the banner flag. An event with no mapping gives None.
 */
#include "host/desktop/WindowEvents.h"

namespace pwhost {

namespace {

WindowAction keyAction(const SDL_KeyboardEvent& k, bool down, WindowState& state) {
    const SDL_Keycode key = k.keysym.sym;
    // Ctrl stands before the filter below, which drops releases, because letting go of it must be
    // reported too.
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) return down ? WindowAction::CtrlDown : WindowAction::CtrlUp;
    if (!down || k.repeat) return WindowAction::None;
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) return WindowAction::Back;
    // Ctrl+Q leaves as closing the window does.
    if (key == SDLK_q && (k.keysym.mod & KMOD_CTRL) != 0) return WindowAction::Quit;
    if (key == SDLK_F11) return WindowAction::ToggleFullscreen;
    // Enter counts only with Alt held; alone it ends in None.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT) != 0) return WindowAction::ToggleFullscreen;
    if (key == SDLK_F12) return WindowAction::Screenshot;
    if (key == SDLK_F2) {
        state.banner = !state.banner;
        return state.banner ? WindowAction::BannerShown : WindowAction::BannerHidden;
    }
    return WindowAction::None;
}

}  // namespace

WindowAction windowAction(const SDL_Event& e, WindowState& state) {
    switch (e.type) {
    case SDL_QUIT: return WindowAction::Quit;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimizing a window can bring both a focus loss and a minimize event. The flag lets
            // only the first through, and coming back works the same way.
            if (state.backgrounded) return WindowAction::None;
            state.backgrounded = true;
            return WindowAction::Background;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (!state.backgrounded) return WindowAction::None;
            state.backgrounded = false;
            return WindowAction::Foreground;
        default: return WindowAction::None;
        }
    case SDL_KEYDOWN: return keyAction(e.key, true, state);
    case SDL_KEYUP: return keyAction(e.key, false, state);
    default: return WindowAction::None;
    }
}

}  // namespace pwhost
