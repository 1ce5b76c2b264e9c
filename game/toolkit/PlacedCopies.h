#pragma once
// Copies of things a child puts on a scene (the lunch box, the desk): added at a point, picked
// by a touch, dragged with one finger inside a band of heights, scaled and turned with two
// fingers within limits, and taken away through close marks that the delete button reveals.
//
// How a scene uses it:
//   auto copies = PlacedCopies::create(options);       // null (logged) on bad limits
//   layer->addChild(copies, 2);                        // at the layer's origin: it shares its space;
//                                                      // z 2 keeps the copies over panels at z 0 and 1
//   ... in clickOnObject:  copies->add("KV_DV_bigOjects_3.png", layout::point(693, 253));
//   ... touch begin:       if (copies->touchBegan(touches, touchPoint_, order)) return;
//   ... touch move:        copies->touchMoved(touches, touchPoint_);
//   ... touch end:         copies->touchEnded();
// The copies, their close marks and the delete button are the piece's children; the sparkle of
// a new copy goes on the piece's parent (z 10000), so it shows over the scene's panels.
// Multi-touch is asked of the host while the piece is on the running scene (see Options).
// The lunch box: Order::DeleteFirst, band 230..520 (placed by POSY), no drag offset. The desk:
// Order::SelectFirst, band 230..480, drag offset (0, 50), raiseOnRelease and logSelection.
// Copies taken away leave the screen ((15000, 1221)) and are never walked again: every walk
// goes over the copies on the table only, newest first where the newest must win.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class PlacedCopies : public eng::Node {
public:
    struct Options {
        // Scale limits of a pinch, in the copy's own scale (the lunch box and the desk use 0.6
        // and 1.5 times the layout scale).
        float minScale = 0.6f;
        float maxScale = 1.5f;
        // A finger moves a copy only while its y lies in [bandLow, bandHigh] (inclusive).
        float bandLow = 230;
        float bandHigh = 480;
        // Added to the finger where a one-finger drag puts the copy.
        eng::Vec2 dragOffset{0, 0};
        // Where the delete button stands (already placed) and the scale it comes back to.
        eng::Vec2 deleteButtonAt{800, 620};
        float deleteButtonScale = 1;
        int deleteButtonZ = 15;
        int copyZ = 1;
        int draggedZ = 2;
        // Whether a copy also takes the dragged z when the finger lifts (the desk).
        bool raiseOnRelease = false;
        // Whether selecting writes "Objects_Move_Tag=%d" to the debug log (the desk).
        bool logSelection = false;
        // Multi-touch is switched on when the piece enters the running scene; with this set it
        // is switched off again when the piece leaves it.
        bool releaseMultiTouchOnExit = true;
    };

    // Which of the two begin steps comes first: the lunch box clears and reveals the close
    // marks before it picks a copy; the desk picks a copy first and stops there.
    enum class Order { DeleteFirst, SelectFirst };

    [[nodiscard]] static eng::RefPtr<PlacedCopies> create(const Options& options);
    bool init(const Options& options);

    // A copy of `picture`, scaled by POSX / POSY, at `at` with the next tag, its close mark at
    // its top-right corner plus `markOffset`; a sparkle and its sound at `at`; the delete
    // button comes back 0.8 s later. Never null (a missing picture gives an empty copy).
    eng::RefPtr<eng::Sprite> add(const std::string& picture, eng::Vec2 at, eng::Vec2 markOffset = {0, 0});

    // Touch begin: the two-finger start, then the close marks / delete button and the copy
    // under `finger` in the given order. True when a copy was picked (the scene stops there).
    // `finger` is in the piece's (its parent's) space.
    bool touchBegan(const std::vector<eng::Touch*>& touches, eng::Vec2 finger, Order order);
    // The separate begin steps, for a scene that needs something between them.
    bool pinchBegan(const std::vector<eng::Touch*>& touches);  // a copy is held and two touches came
    bool deleteTouch(eng::Vec2 finger);                        // true when on the delete button
    int selectAt(eng::Vec2 finger);                            // the picked copy's tag, 0 for none
    // Touch move: pinch and turn with two touches, drag with one; more than two are ignored.
    void touchMoved(const std::vector<eng::Touch*>& touches, eng::Vec2 finger);
    void touchEnded();

    void ShowCloseButton();
    void HideCloseButton();
    void changeDeleteBtn();
    // The close mark's button: takes its copy off the table.
    void close_Clicked(eng::Node* item);
    // Runs every frame once the first copy exists: an empty table shrinks the delete button away.
    void scheduleRemove();

    // The share hides the delete button and the close marks, and afterwards shows the button
    // again and the marks when they were shown.
    void setControlsVisible(bool visible);

    int selectedTag() const { return selected_; }
    int touchMode() const { return touchMode_; }
    // 1 normal, 2 close marks shown.
    int deleteMode() const { return deleteMode_; }
    int copiesOnTable() const { return static_cast<int>(onTable_.size()); }
    int nextTag() const { return nextTag_; }
    // The copy on the table with that tag, or null.
    eng::Sprite* copy(int tag) const;
    // A copy's close mark (its menu, tag 1), or null.
    eng::Node* closeMark(int tag) const;
    eng::Sprite* deleteButton() const { return deleteButton_.get(); }
    const Options& options() const { return options_; }

    void onEnter() override;
    void onExit() override;

    static constexpr eng::Vec2 kTakenAway{15000, 1221};
    static constexpr int kCloseMarkTag = 1;
    static constexpr int kCloseMarkZ = 100;
    static constexpr int kSparkleZ = 10000;
    static constexpr char kSparkle[] = "Tool_Completion_Particle.plist";
    static constexpr char kSparkleSound[] = "sparkle for sticker.mp3";
    static constexpr char kPickSound[] = "other button.mp3";
    static constexpr char kCloseSound[] = "tap button.mp3";
    static constexpr char kDeletePicture[] = "setting_Delete.png";
    static constexpr char kClosePicture[] = "close.png";

private:
    struct Placed {
        eng::RefPtr<eng::Sprite> sprite;
        int tag;
    };
    eng::Sprite* selectedCopy() const { return copy(selected_); }
    eng::Vec2 local(eng::Vec2 designPoint) const;
    bool inBand(float y) const { return y >= options_.bandLow && y <= options_.bandHigh; }
    void setMarksVisible(bool visible);
    void turnTo(eng::Sprite* c, eng::Vec2 first, eng::Vec2 second) const;
    void sparkle(eng::Vec2 at);

    Options options_;
    std::vector<Placed> onTable_;  // in the order of their tags
    eng::RefPtr<eng::Sprite> deleteButton_;
    int selected_ = 0;
    int touchMode_ = 1;
    int deleteMode_ = 1;
    int nextTag_ = 1;
    bool shrinking_ = false;  // the empty table's shrink has started
};
