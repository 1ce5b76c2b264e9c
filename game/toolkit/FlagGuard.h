#pragma once
// A program-wide flag that a node raises while it is on screen (Reward_On while the reward
// popup shows, isCameraOpen while the camera overlay is open). The node keeps the guard as a
// member: the flag is lowered when the node hands it back with release(), or at the latest
// when the node goes, however it goes, so a flag can never outlive its owner.
//
//   FlagGuard rewardOn_{Reward_On};     // member, lowered by default
//   rewardOn_.raise();                  // in init()
//   rewardOn_.release();                // when the popup is dismissed
#include <string>

class FlagGuard {
public:
    // `name` is for the log line written when the flag is lowered by the guard's destruction.
    explicit FlagGuard(bool& flag, std::string name = {}) : flag_(&flag), name_(std::move(name)) {}
    ~FlagGuard();
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

    // Sets the flag and holds it.
    void raise();
    // Lowers the flag if this guard holds it; a second release does nothing, so a newer
    // holder's flag is never lowered by an older one that already handed it back.
    void release();
    bool holds() const { return held_; }

private:
    bool* flag_;
    std::string name_;
    bool held_ = false;
};
