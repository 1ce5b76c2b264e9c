#pragma once
#include <SDL.h>

namespace pwhost {

class PointerMapper;
class WindowFit;

// Hands one SDL mouse or touch-screen event to the mapper at the point of the launch size it
// lies over. A press on a bar beside the picture touches nothing (the pointer only moves
// there); a finger or button already down that slides onto a bar stays on the picture's edge,
// as a finger at a screen's border does. Mouse events SDL makes up from touches are ignored:
// the fingers come on their own. Returns whether the event was a pointer's.
bool routePointer(const SDL_Event& e, const WindowFit& fit, PointerMapper& mapper);

}  // namespace pwhost
