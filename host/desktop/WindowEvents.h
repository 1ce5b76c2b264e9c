#pragma once
#include <SDL.h>

namespace pwhost {

// What one window event asks of the desktop loop, apart from pointers (PointerMapper's job).
enum class WindowAction {
    None,
    Quit,
    Back,          // the game's back key
    Background,    // the app leaves the screen: fingers lifted, the game told
    Foreground,
    BannerShown,   // the host's banner appears: the scene is squeezed above it
    BannerHidden,  // the banner goes: the scene gets its room back
    CtrlDown,      // the second pretend finger of a mouse pinch
    CtrlUp,
    ToggleFullscreen,  // F11 or Alt+Enter: the desktop's full screen and back
    Screenshot,        // F12: the frame saved into the data folder
};

// The loop's own state the mapping reads and moves on.
struct WindowState {
    bool backgrounded = false;
    bool banner = false;
};

// Pure: no SDL call, nothing but `state` changes. A second focus loss while away, or a
// restore while showing, asks nothing; held keys' repeats do nothing.
WindowAction windowAction(const SDL_Event& e, WindowState& state);

}  // namespace pwhost
