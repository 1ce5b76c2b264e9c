#pragma once
// Takes the soak where it wants to be, the way a child gets there: back to the level map,
// into a level from its area on the map, on to the neighbouring level with the panel's next
// and previous buttons. When the game does not let it (a popup that will not close, a scene
// that holds on), it starts the game again as a closed app starts, and counts that.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Harness;
}

namespace pwhost {

class Monkey;

class SoakGuide {
public:
    SoakGuide(eng::Harness& harness, Monkey& monkey) : h_(harness), monkey_(monkey) {}

    // True once the level map runs, settled (no transition).
    bool toLevelMap();
    // The title screen, by way of the map and its back key.
    bool toTitle();
    // From the map into the level of that choice (1..5, the map's own numbering); true once a
    // level scene runs with the level's identifier.
    bool openLevel(int choice);
    // The running level identifier (Running_View), 0 outside the levels.
    int runningView() const;
    // Taps the panel's next or previous button when it shows; true when another level came.
    bool walk(bool next);
    // Taps a picture that a child can see; false when none shows it.
    bool tapPicture(const std::string& picture);
    // The scene's class, empty during a transition.
    std::string settledScene() const;

    int restarts() const { return restarts_; }

    static constexpr char kMapScene[] = "LevelScreen";
    static constexpr char kTitleScene[] = "MainScreen";
    static constexpr char kPlayPicture[] = "Mainscreen_Play.png";
    static constexpr char kGearPicture[] = "setting_setting.png";
    static constexpr char kMenuPicture[] = "setting_menu.png";
    static constexpr char kNextPicture[] = "setting_next.png";
    static constexpr char kPrevPicture[] = "setting_prev.png";

private:
    void settle(double seconds);
    bool restart();

    eng::Harness& h_;
    Monkey& monkey_;
    int restarts_ = 0;
};

}  // namespace pwhost
