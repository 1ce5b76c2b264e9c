#include "game/toolkit/ImageChange.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

eng::RefPtr<ImageChange> ImageChange::create(const std::string& fileName, float duration) {
    eng::RefPtr<ImageChange> action = eng::make<ImageChange>();
    if (!action->init(fileName, duration)) return nullptr;
    return action;
}

bool ImageChange::init(const std::string& fileName, float duration) {
    if (!init(fileName)) return false;
    setDuration(duration > 0 ? duration : 0);
    return true;
}

bool ImageChange::init(const std::string& fileName) {
    if (fileName.empty()) {
        eng::log::error("ImageChange: no picture name given");
        return false;
    }
    fileName_ = fileName;
    return true;
}

void ImageChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (!target) return;
    // A separate action on the target, so that the swap still happens when a sequence moves
    // past this step, and so that stopping the target's actions cancels it.
    eng::RefPtr<eng::Animate> frame = eng::Animate::create({fileName_}, kFrameTime);
    eng::RefPtr<eng::Sequence> swap =
        eng::Sequence::create({eng::DelayTime::create(float(getDuration())).get(), frame.get()});
    target->runAction(swap.get());
}

eng::RefPtr<eng::Action> ImageChange::clone() const { return create(fileName_, float(getDuration())); }
