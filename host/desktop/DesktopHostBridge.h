#pragma once
#include <string>

namespace eng {
class NativeBridge;
}

namespace pwhost {

// The host app's side of the native calls, for a desktop window: each request is logged on
// one line, the host's visible state is kept for the window title, and pictures handed to the
// share sheet or the gallery are copied into folders under `picturesRoot`. The back key at the
// game's root (the title screen asks for the activity, leaving the decision to the host) is
// answered as a phone answers it there: the app closes, which for the desktop is the window.
class DesktopHostBridge {
public:
    struct State {
        bool moreButton = false;
        bool homeScreen = false;
        std::string language = "-";
        bool multiTouch = false;
        bool operator==(const State&) const = default;
    };

    explicit DesktopHostBridge(std::string picturesRoot);

    // Registers every host method the library calls. The bridge must outlive the registrations.
    void install(eng::NativeBridge& bridge);

    const State& state() const { return state_; }
    // Times the game handed the host its back key at the root; the window closes on the first.
    int leaveRequests() const { return leaveRequests_; }
    std::string title() const;
    std::string sharedDir() const;
    std::string galleryDir() const;

private:
    // Copies a picture the game just wrote into its writable directory; "" on failure (logged).
    std::string copyPicture(const std::string& name, const std::string& folder, bool keepOld) const;

    std::string root_;
    State state_;
    int leaveRequests_ = 0;
};

}  // namespace pwhost
