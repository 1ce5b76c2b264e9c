#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/base/Geometry.h"
#include "host/desktop/HostCommand.h"

namespace pwhost {

// Turns the mouse and a touch screen into fingers. The left button is finger 0. For pinch and
// turn, a press with Ctrl held (or with the right button) adds finger 1, which mirrors finger 0
// about the centre of the gesture: the pointer's position when Ctrl went down, or the press
// point when Ctrl was not held. Both fingers land and lift together. Touch-screen fingers map
// to the lowest finger numbers not in use.
//
// Points arrive in frame pixels (top-left origin) and leave as design points.
class PointerMapper {
public:
    using ToDesign = std::function<eng::Vec2(eng::Vec2)>;
    using Sink = std::function<void(HostCommand)>;
    enum class Button { Left, Right, Other };

    PointerMapper(ToDesign toDesign, Sink sink);

    void mouseDown(Button button, eng::Vec2 view, bool ctrl);
    void mouseMove(eng::Vec2 view);
    void mouseUp(Button button, eng::Vec2 view);
    void ctrlDown();
    void ctrlUp();

    void fingerDown(int64_t key, eng::Vec2 view);
    void fingerMove(int64_t key, eng::Vec2 view);
    void fingerUp(int64_t key, eng::Vec2 view);

    // Lifts every finger where it is (the window lost focus mid-gesture).
    void releaseAll();
    bool anyDown() const { return mouse_.has_value() || !touch_.empty(); }

private:
    struct MouseGesture {
        Button button;
        bool mirror;
        eng::Vec2 centre, at;  // design points
    };
    std::vector<eng::DesignFinger> mouseFingers() const;
    int freeId() const;

    ToDesign toDesign_;
    Sink sink_;
    eng::Vec2 hover_;
    std::optional<eng::Vec2> anchor_;
    std::optional<MouseGesture> mouse_;
    std::map<int64_t, eng::DesignFinger> touch_;
};

}  // namespace pwhost
