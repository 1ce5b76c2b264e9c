#pragma once
#include <string>

namespace eng {
class NativeBridge;
}

namespace pwhost {

// The host app's side of the native calls, for a desktop window: each request is logged on
// one line, the host's visible state is kept for the window title, and pictures handed to the
// share sheet or the gallery are copied into folders under `picturesRoot`.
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
    std::string title() const;
    std::string sharedDir() const;
    std::string galleryDir() const;

private:
    // Copies a picture the game just wrote into its writable directory; "" on failure (logged).
    std::string copyPicture(const std::string& name, const std::string& folder, bool keepOld) const;

    std::string root_;
    State state_;
};

}  // namespace pwhost
