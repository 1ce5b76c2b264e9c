#pragma once
#include <string>
#include <vector>

#include "engine/testing/SessionRecorder.h"

namespace pwhost {

// Something the window asks of the game. Touches and the back key are delivered with a frame;
// the others act at once, between frames, as they do in a scenario run.
struct HostCommand {
    enum class Kind { Touches, Back, Background, Foreground, Inbound };
    Kind kind = Kind::Touches;
    // Touches: the events queued together before one frame (two fingers landing at once are
    // two events, as on a real screen).
    std::vector<eng::DesignTouchEvent> touches;
    // Inbound: the library's native method and its argument.
    std::string name, arg;

    bool withFrame() const { return kind == Kind::Touches || kind == Kind::Back; }

    static HostCommand touch(eng::TouchPhase phase, std::vector<eng::DesignFinger> fingers) {
        HostCommand c;
        c.touches.push_back({phase, std::move(fingers)});
        return c;
    }
    static HostCommand of(Kind kind) {
        HostCommand c;
        c.kind = kind;
        return c;
    }
    static HostCommand inbound(std::string name, std::string arg) {
        HostCommand c;
        c.kind = Kind::Inbound;
        c.name = std::move(name);
        c.arg = std::move(arg);
        return c;
    }
};

}  // namespace pwhost
