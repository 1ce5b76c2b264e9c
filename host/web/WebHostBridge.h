#pragma once
#include <string>

#include "host/desktop/DesktopHostBridge.h"

namespace eng {
class NativeBridge;
}

namespace pwhost {

// The host's side of the native calls in a browser: as on the desktop (each request logged,
// the host's state kept, shown here as the page's title), except that a picture given to the
// share sheet or the gallery is offered to the player as a download.
class WebHostBridge {
public:
    // Registers every host method the library calls. The bridge must outlive the registrations.
    void install(eng::NativeBridge& bridge);

    const DesktopHostBridge::State& state() const { return desktop_.state(); }
    std::string title() const { return desktop_.title(); }

private:
    // Hands a picture the game just wrote in its writable directory to the browser as a file to
    // save; false (logged) when there is no such picture.
    bool offer(const std::string& name, const std::string& saveAs) const;

    // The desktop's folders are never written: the two picture methods are replaced.
    DesktopHostBridge desktop_{"/nowhere"};
};

}  // namespace pwhost
