/*
 * Checks how single SDL events turn into the actions the window loop carries out. Small builders
 * make key, window and quit events, and windowAction takes each one together with a WindowState
 * that it reads and updates. That state makes the answer depend on earlier events: the banner key
 * alternates between showing and hiding, and leaving or coming back counts only when it changes
 * whether the app is in the background. Events must therefore be fed in order to one state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/WindowEvents.h"

using pwhost::WindowAction;
using pwhost::WindowState;

namespace {

// The modifiers stay zero from the empty initialiser, so this is the key pressed alone.
SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Always a press, with the modifier carried in the key event itself; no separate event for the
// modifier key is needed.
SDL_Event withMod(SDL_Keycode sym, Uint16 mod, bool repeat = false) {
    SDL_Event e = key(sym, true, repeat);
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event ctrlKey(SDL_Keycode sym) { return withMod(sym, KMOD_LCTRL); }
SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // SDL stores the window event's id in a single byte, hence the cast.
    e.window.event = static_cast<Uint8>(id);
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

using A = WindowAction;

TEST(WindowEvents, EachEventAsksTheLoopForItsCommand) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;  // from a fresh state
        // One action for each event, in the same order. An ignored event still needs its A::None,
        // because the comparison at the end also checks the length.
        std::vector<WindowAction> actions;
    };
    const Case cases[] = {
        {"Escape is the back key", {key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, false)}, {A::Back, A::None}},
        {"Backspace is the back key", {key(SDLK_BACKSPACE, true)}, {A::Back}},
        {"the device back key", {key(SDLK_AC_BACK, true)}, {A::Back}},
        {"a held key's repeats do nothing", {key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, true, true)}, {A::Back, A::None}},
        {"F2 shows the banner, then hides it", {key(SDLK_F2, true), key(SDLK_F2, false), key(SDLK_F2, true)},
         {A::BannerShown, A::None, A::BannerHidden}},
        {"other keys do nothing", {key(SDLK_a, true), key(SDLK_RETURN, true)}, {A::None, A::None}},
        {"F11 toggles full screen, on its press only", {key(SDLK_F11, true), key(SDLK_F11, false), key(SDLK_F11, true)},
         {A::ToggleFullscreen, A::None, A::ToggleFullscreen}},
        {"Alt+Enter toggles full screen, from either Alt and the keypad's Enter too",
         {withMod(SDLK_RETURN, KMOD_LALT), withMod(SDLK_RETURN, KMOD_RALT), withMod(SDLK_KP_ENTER, KMOD_LALT)},
         {A::ToggleFullscreen, A::ToggleFullscreen, A::ToggleFullscreen}},
        {"Enter alone or with Ctrl does nothing", {key(SDLK_KP_ENTER, true), withMod(SDLK_RETURN, KMOD_LCTRL)},
         {A::None, A::None}},
        {"a held Alt+Enter toggles once", {withMod(SDLK_RETURN, KMOD_LALT), withMod(SDLK_RETURN, KMOD_LALT, true)},
         {A::ToggleFullscreen, A::None}},
        {"F12 takes a screenshot per press, not per repeat", {key(SDLK_F12, true), key(SDLK_F12, true, true), key(SDLK_F12, true)},
         {A::Screenshot, A::None, A::Screenshot}},
        {"Ctrl+Q quits, Q alone does nothing", {key(SDLK_q, true), ctrlKey(SDLK_q)}, {A::None, A::Quit}},
        {"either Ctrl holds the pinch finger", {key(SDLK_LCTRL, true), key(SDLK_LCTRL, false), key(SDLK_RCTRL, true)},
         {A::CtrlDown, A::CtrlUp, A::CtrlDown}},
        {"focus loss sends the app away once, focus brings it back once",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED),
          window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {A::Background, A::None, A::Foreground, A::None}},
        {"minimise then restore", {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
         {A::Background, A::Foreground}},
        {"minimised after losing focus stays one departure",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
         {A::Background, A::None, A::Foreground}},
        {"coming back while showing asks nothing", {window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {A::None, A::None}},
        {"other window events do nothing", {window(SDL_WINDOWEVENT_MOVED), window(SDL_WINDOWEVENT_RESIZED)}, {A::None, A::None}},
        {"closing the window quits", {quit()}, {A::Quit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case, showing and without a banner, so nothing carries over from
        // the case before.
        WindowState state;
        std::vector<WindowAction> got;
        // The state is updated by the call. With two focus losses in a row, the first gives
        // Background and marks the app as away, so the second gives None.
        for (const SDL_Event& e : c.events) got.push_back(pwhost::windowAction(e, state));
        EXPECT_EQ(got, c.actions);
    }
}

// Looks at the state itself rather than the returned actions, which are dropped here.
TEST(WindowEvents, TheStateFollowsTheBannerAndTheApp) {
    WindowState state;
    pwhost::windowAction(key(SDLK_F2, true), state);
    EXPECT_TRUE(state.banner);
    pwhost::windowAction(window(SDL_WINDOWEVENT_MINIMIZED), state);
    EXPECT_TRUE(state.backgrounded);
    pwhost::windowAction(window(SDL_WINDOWEVENT_RESTORED), state);
    EXPECT_FALSE(state.backgrounded);
    // Going to the background and back leaves the banner as it was: the two flags are independent.
    EXPECT_TRUE(state.banner);
}

}  // namespace
