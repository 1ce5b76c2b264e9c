#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class DrawList;
class Scene;

// One scheduled callback of a node. Keys name the callback ("TouchOn"): scheduling a key that
// is already pending replaces it, so a key never has two timers.
struct Timer {
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;   // seconds between calls after the first
    double delay = 0;      // seconds before the first call
    uint64_t repeat = 0;   // extra calls after the first; kForever for endless
    double elapsed = 0;
    uint64_t fired = 0;
    uint64_t born = 0;     // frame pass it was made in; it first runs in a later pass
    bool dead = false;
    static constexpr uint64_t kForever = UINT64_MAX;
};

struct ActionEntry {
    RefPtr<Action> action;
    uint64_t born = 0;
    bool dead = false;
};

class Node : public Ref {
public:
    Node();
    ~Node() override;
    [[nodiscard]] static RefPtr<Node> create();

    // Class name for logs and scenario checks ("MainScreen"): the dynamic type, demangled,
    // without namespaces.
    std::string className() const;

    // Transform state.
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }
    // Layers and scenes keep their bottom-left corner at their position; the anchor is only
    // the pivot for scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Appearance. Opacity is stored exactly as set: no cascade changes the stored value.
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // Tree.
    // The parent shares ownership of its children; a raw pointer converts for a node that is
    // already owned elsewhere.
    void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int z);
    void addChild(RefPtr<Node> child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    // A reordered child counts as the newest among its equal z.
    void reorderChild(Node* child, int z);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    uint64_t arrivalOrder() const { return arrival_; }
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Children in drawing order (z, then arrival). Cached; valid until the children change.
    const std::vector<Node*>& sortedChildren() const;

    // Coordinates.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Box of the content rect in the parent's space.
    virtual Rect getBoundingBox() const;

    // Actions. "Runs an action" is getNumberOfRunningActions() > 0.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduling by key.
    void schedule(const std::string& key, std::function<void(float)> fn, double interval = 0,
                  uint64_t repeat = Timer::kForever, double delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, double delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Life in the running scene. Timers and actions of a node that is not running stand still.
    virtual void onEnter();
    virtual void onExit();
    virtual void onEnterTransitionDidFinish() {}
    bool isRunning() const { return running_; }
    // Stops actions (through their stop()) and cancels timers, children included.
    virtual void cleanup();
    void pauseSelf() { paused_ = true; }
    void resumeSelf() { paused_ = false; }
    bool isPaused() const { return paused_ || !running_; }

    // Drawing: visit the subtree in z order into a draw list. `toTarget` maps the parent's
    // space to the target's design space.
    void visit(DrawList& out, const AffineTransform& parentToTarget);
    virtual void draw(DrawList& out, const AffineTransform& toTarget) { (void)out; (void)toTarget; }

    // Engine-internal bookkeeping used by the scheduler and the action manager.
    std::vector<ActionEntry>& actionEntries() { return actions_; }
    std::vector<Timer>& timers() { return timers_; }
    bool wantsUpdate() const { return wantsUpdate_; }
    uint64_t updateBorn() const { return updateBorn_; }
    void compactActions();
    void compactTimers();

protected:
    virtual void onChildrenChanged() {}

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int z_ = 0;
    uint64_t arrival_ = 0;
    std::string name_;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    mutable std::vector<Node*> sorted_;
    mutable bool sortDirty_ = true;

    bool running_ = false;
    bool paused_ = false;
    std::vector<ActionEntry> actions_;
    std::vector<Timer> timers_;
    bool wantsUpdate_ = false;
    uint64_t updateBorn_ = 0;
};

}  // namespace eng
