/*
 * Declares actions that change a node gradually as update() receives a time fraction. The By
 * actions store a change and the To actions a goal; what they need to know about the node is
 * captured in startWithTarget(), so that must run before update(). clone() builds a fresh action
 * from the creation arguments and leaves the captured state behind, which lets a copy start from a
 * different place. Where reverse() is overridden it negates the change, swaps the ends, or returns
 * null when the way back is unknown.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

// Position actions are stackable: each step adds the node's outside displacement since its
// last step to the start point, so simultaneous moves and jumps add up.
class MoveBy : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<MoveBy> create(float d, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), delta_); }
    // The opposite move is relative too: it starts wherever the node is by then, not at this
    // action's end point.
    RefPtr<Action> reverse() const override { return create(float(duration_), -delta_); }

protected:
    // start_ moves along with outside displacement, and previous_ is the position this action last
    // wrote. Both are overwritten at each start.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    [[nodiscard]] static RefPtr<MoveTo> create(float d, Vec2 end);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), end_); }
    // Where the node came from is unknown before the action starts, so there is no reverse to
    // build. The override hides MoveBy's version, and callers must be ready for null.
    RefPtr<Action> reverse() const override { return nullptr; }

private:
    // from_ keeps the starting point as first read, so update() can tell whether start_ has been
    // shifted since. end_ is what clones are made from, as delta_ depends on the node.
    Vec2 end_, from_;
};

// pos = start + delta*t + (0, height*4f(1-f)) with f = frac(t*jumps).
class JumpBy : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<JumpBy> create(float d, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), delta_, height_, jumps_); }
    // Only the travel is negated; the height stays, so the way back hops upward as well.
    RefPtr<Action> reverse() const override { return create(float(duration_), -delta_, height_, jumps_); }

protected:
    Vec2 delta_, start_, previous_;
    // Peak of each hop above the straight line between start and end, not above the ground at the
    // start.
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    [[nodiscard]] static RefPtr<JumpTo> create(float d, Vec2 end, float height, int jumps);
    void startWithTarget(Node* t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), end_, height_, jumps_); }
    // As with MoveTo, the point to return to is not known in advance.
    RefPtr<Action> reverse() const override { return nullptr; }

private:
    // Used to work out delta_ afresh at every start, so running the action again from elsewhere
    // still aims here.
    Vec2 end_;
};

// Ends exactly on the target scale.
class ScaleTo : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    [[nodiscard]] static RefPtr<ScaleTo> create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), endX_, endY_); }

private:
    // The start pair is read from the node at each start; the two axes are scaled independently.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Turns the short way round.
class RotateTo : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<RotateTo> create(float d, float angle);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), end_); }

private:
    // end_ stays as given, unfolded, so a clone can work out its own shortest turn from its own
    // starting angle. diff_ holds the folded turn, in [-180, 180].
    float start_ = 0, diff_ = 0, end_ = 0;
};

class RotateBy : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<RotateBy> create(float d, float angle);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), angle_); }
    // Undoes the turn exactly, including whole turns, because the angle is never reduced.
    RefPtr<Action> reverse() const override { return create(float(duration_), -angle_); }

private:
    float start_ = 0, angle_ = 0;
};

// Fades start from the current opacity and end exactly on their target.
class FadeTo : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<FadeTo> create(float d, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), to_); }

protected:
    // from_ is replaced by the node's opacity at each start, so its default never shows; to_ is
    // set once, on creation.
    uint8_t from_ = 255, to_ = 255;
};

// A FadeTo with the goal fixed at 255. A node that is already opaque shows no change, as the fade
// starts from its current opacity.
class FadeIn : public FadeTo {
public:
    [[nodiscard]] static RefPtr<FadeIn> create(float d);
    RefPtr<Action> clone() const override { return create(float(duration_)); }
};

class FadeOut : public FadeTo {
public:
    [[nodiscard]] static RefPtr<FadeOut> create(float d);
    // Overridden so the copy is again a FadeOut and not a plain FadeTo.
    RefPtr<Action> clone() const override { return create(float(duration_)); }
};

// Toggles visibility `times` times over its length; puts the original state back when it stops.
class Blink : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<Blink> create(float d, int times);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    RefPtr<Action> clone() const override { return create(float(duration_), times_); }

private:
    int times_ = 1;
    // Read from the node at each start. Starting a second Blink while a first has the node hidden
    // would record hidden as the state to restore.
    bool original_ = true;
};

class DelayTime : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<DelayTime> create(float d);
    // Nothing to change on the node: the action only takes up time, for instance between two steps
    // of a sequence.
    void update(double) override {}
    RefPtr<Action> clone() const override { return create(float(duration_)); }
    RefPtr<Action> reverse() const override { return create(float(duration_)); }
};

// Shows whole picture files one after another (no sprite sheets). Never puts the first picture
// back at the end.
class Animate : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<Animate> create(const std::vector<std::string>& files, float delayPerFrame, int loops = 1);
    void startWithTarget(Node* t) override;
    void update(double t) override;
    RefPtr<Action> clone() const override;

private:
    // Runs parallel to files_, one entry per file and in the same order. Holding references keeps
    // the textures alive while the action exists.
    std::vector<RefPtr<Texture>> frames_;
    // Kept for clone(), which goes through create() and asks the texture cache for each file
    // again.
    std::vector<std::string> files_;
    float perFrame_ = 0.1f;
    int loops_ = 1;
    // Index of the last picture chosen, so the sprite is touched only when the index changes; -1
    // means none yet.
    int shown_ = -1;
};

// Drives a progress display's percentage.
class ProgressFromTo : public ActionInterval {
public:
    [[nodiscard]] static RefPtr<ProgressFromTo> create(float d, float from, float to);
    void update(double t) override;
    RefPtr<Action> clone() const override { return create(float(duration_), from_, to_); }
    // Swapping the ends gives an exact reverse, since neither depends on the target.
    RefPtr<Action> reverse() const override { return create(float(duration_), to_, from_); }

private:
    float from_ = 0, to_ = 100;
};

}  // namespace eng
